#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class Object;
class RectTransform;
class Transform;
struct Material;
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

    // ---- the garage's helpers
    struct Paint {
        std::uint8_t r, g, b;
    };
    // The showroom's eight paints by colour index: white, orange, sky blue, red, lime, pink,
    // purple, dark grey.
    static constexpr std::array<Paint, 8> kPaints{{{255, 255, 255}, {255, 150, 0}, {0, 180, 255}, {255, 0, 0},
                                                    {150, 255, 0}, {255, 0, 130}, {150, 0, 150}, {70, 70, 70}}};
    static constexpr int kSlots = 8;  // rims and colours alike
    // Where the selection marker stands over rim or colour `index` (0..7): -175 + 50 x index.
    static constexpr float MarkerX(int index) { return -175.0f + 50.0f * static_cast<float>(index); }

    // Hides every copy of both arrays, shows copy `a` of each and puts the rear one where `rwt`
    // is and the front one where `fwt` is (world position and rotation), with their local scales.
    // An `a` past either array shows nothing.
    static void SetTyreTransform(int a, const std::vector<engine::Handle<engine::Object>>& wheelsR,
                                 const std::vector<engine::Handle<engine::Object>>& wheelsF, const engine::Transform& rwt,
                                 const engine::Transform& fwt);
    // Slides the rim marker (rects[3]) over rim `a`; a outside 0..7 does nothing.
    static void SelectRim(int a, const std::vector<engine::Handle<engine::RectTransform>>& rects);
    // Paints `mat` with colour `a` (when there is a material) and slides the colour marker
    // (rects[4]) over it; a outside 0..7 does nothing.
    static void SelectColor(int a, engine::Material* mat, const std::vector<engine::Handle<engine::RectTransform>>& rects);
    // The main colour of `material` becomes the 8-bit colour (r, g, b), fully opaque.
    static void SetColor(engine::Material& material, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // What an upgrade adds to a feature value: a tenth of it, in single precision.
    static float CalculateUpgrade(float current) { return current / 100.0f * 10.0f; }
};

}  // namespace game
