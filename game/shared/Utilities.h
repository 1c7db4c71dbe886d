#pragma once

#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class Object;
class RectTransform;
}  // namespace engine

namespace game {

// The menus' small motion operations. Each tween runs on game time in the runtime's tween
// driver; without one (a bare test runtime) the move lands at once, completion included, so
// callers never depend on a driver being present. Positions are anchored x in canvas units.
struct Utilities {
    static constexpr float kMoveSeconds = 0.4f;
    static constexpr float kLinearSeconds = 0.5f;

    // 0.4 s, in-out-back.
    static void MoveX(engine::RectTransform& rect, float x);
    // As MoveX, then the rectangle's object is deactivated.
    static void MoveXOut(engine::RectTransform& rect, float x);
    // Activates the object, then 0.5 s out-quint (not linear, whatever the name says).
    static void MoveXLinear(engine::RectTransform& rect, float x);
    // 0.5 s out-quint, then the object is deactivated.
    static void MoveXLinearOut(engine::RectTransform& rect, float x);
    // Activates the object, then 0.4 s in-quart.
    static void MoveXEase(engine::RectTransform& rect, float x);
    // Local scale to (x, y, 1), 0.4 s, in-back.
    static void ScaleObject(engine::Object& object, float x, float y);
    static void UnScale(const std::vector<engine::Handle<engine::Object>>& objects);

    // Deactivates array1[i] then array2[i] for every i of array1; a short array2 stops the walk.
    static void HideObjects(const std::vector<engine::Handle<engine::Object>>& array1,
                            const std::vector<engine::Handle<engine::Object>>& array2);
    // Brings rects[a] in and slides the other ones of the first three out to 1000.
    static void HideOtherButtons(int a, const std::vector<engine::Handle<engine::RectTransform>>& rects);
    // Slides out whichever of the first three are active in the hierarchy.
    static void HideButtonsForBack(const std::vector<engine::Handle<engine::RectTransform>>& rects);
};

}  // namespace game
