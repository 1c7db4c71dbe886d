#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Handle.h"

namespace engine {

class Object;

// Where the objects that move in physics steps were at the start and at the end of the last
// step, so that the picture can show them part of the way between the two.
//
// The simulation moves bodies 50 times a second and frames come at their own rate; drawn
// where the last step left them, a car at a steady speed would stand still in every sixth
// frame of a 60 Hz screen. Drawn at the blend of its last two step poses by how far the frame
// has run into the next step (Time::stepBlend), it moves the same distance every frame, one
// step behind the simulation. Only the picture reads these poses: the transforms keep the
// simulation's own.
//
// An object is drawn as it stands when it was moved since the last step ended (a reset or a
// placement by per-frame code): blending across such a jump would draw it half-way there.
class MotionHistory {
public:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // From the next step on, the object's poses are kept. Tracking twice is tracking once.
    void track(Object& object);
    bool tracked(const Object& object) const;
    std::size_t trackedCount() const;

    // Around each physics step, in the runtime's step loop.
    void beginStep();
    void endStep();

    // The world pose and matrix the picture shows at `blend` (0: the start of the last step, 1:
    // its end). A tracked object is drawn at the blend of its two step poses; what lies below
    // one (a wheel under a car) is carried along with its nearest tracked parent; anything
    // else, or an object that has not been through a step yet or was moved since, is drawn
    // where it stands.
    Pose drawnPose(const Object& object, float blend) const;
    glm::mat4 drawnMatrix(const Object& object, float blend) const;

private:
    struct Entry {
        Handle<Object> object;
        Pose start, end;
        bool begun = false;    // was tracked when a step began
        bool stepped = false;  // has been through a step's end since it was tracked
    };
    // A step that carries an object further than 5 m (250 m/s) or turns it by more than 60
    // degrees is a jump, not a motion, and is not blended across.
    static constexpr float kJumpMeters = 5.0f;
    static constexpr float kJumpCosHalfAngle = 0.8660254f;  // cos(30 degrees)
    const Entry* find(const Object& object) const;
    // The entry of the object or of its nearest tracked parent, which is `holder`.
    const Entry* carrier(const Object& object, const Object*& holder) const;
    static Pose blended(const Entry& entry, const Pose& live, float blend);

    std::vector<Entry> entries_;
};

}  // namespace engine
