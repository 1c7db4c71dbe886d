#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Frames the showroom car for the menu camera it sits on. The menu turns the camera's yaw as
// the garage opens (to garageYawDegrees) and back; as it turns, this slides the camera sideways
// so that the car lands in the middle of the screen area the garage's panels leave free, at
// whatever shape the screen has. Each garage tab has its own short move (a view), eased in.
// It owns the camera's position; the menu owns its rotation.
class ShowroomCamera : public engine::Component {
public:
    glm::vec3 target{0.0f, 0.6f, 0.0f};  // the point of the car to frame, world metres
    float garageYawDegrees = -15.0f;      // the yaw the garage turns the camera to
    float freeAreaX = 0.67f;              // the free area's middle across the screen, 0 left .. 1 right
    float freeAreaY = 0.45f;              // and up it, 0 bottom .. 1 top
    // Offsets from the camera's own place in its frame (x right, y up, z forward), metres:
    // 0 the garage as it opens, 1 rims, 2 paint, 3 upgrades. In the garage the framing then
    // slides the camera to keep the car in place, so a view is in effect its distance.
    std::vector<glm::vec3> views{{0.0f, 0.0f, 0.0f}};
    float moveSeconds = 0.6f;

    // Eases over to view `index`; one it does not have is view 0.
    void ShowView(int index);
    int view() const { return view_; }
    // How far the camera is turned into the garage: 0 facing the hall, 1 at the garage's yaw.
    float garageTurn() const;

    static void Register(engine::TypeRegistry& types);

protected:
    void awake() override;
    // After every update, so it sees this frame's yaw and the tab's move.
    void lateUpdate() override;

private:
    glm::vec3 place() const;

    glm::vec3 home_{0.0f};     // where the scene put the camera
    glm::vec3 offset_{0.0f};   // the view's offset now, eased
    int view_ = 0;
    engine::TweenId move_{};
};

}  // namespace game
