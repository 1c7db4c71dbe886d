/*
 * Stores two world poses for each tracked object, read at beginStep and endStep, and works out
 * from them where to draw it. drawnPose and drawnMatrix find the nearest tracked object at or
 * above the one asked for, blend its two poses and apply the same shift and turn to what hangs
 * below it. Transforms are read, not written. The two step calls must surround each physics step,
 * because a live pose that differs from the stored end pose switches blending off.
 */
#include "engine/core/MotionHistory.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"

namespace engine {

namespace {

MotionHistory::Pose livePose(const Object& object) {
    const Transform::Pose pose = object.transform().worldPose();
    return {pose.position, pose.rotation};
}

bool samePose(const MotionHistory::Pose& a, const MotionHistory::Pose& b) {
    return a.position == b.position && a.rotation == b.rotation;
}

glm::mat4 poseMatrix(const MotionHistory::Pose& pose) {
    return glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation);
}

}  // namespace

void MotionHistory::track(Object& object) {
    if (object.motionTracked_ || object.isDestroyed()) return;
    object.motionTracked_ = true;
    entries_.push_back({Handle<Object>(object), {}, {}, false});
}

bool MotionHistory::tracked(const Object& object) const { return find(object) != nullptr; }

std::size_t MotionHistory::trackedCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return bool(e.object); }));
}

const MotionHistory::Entry* MotionHistory::find(const Object& object) const {
    // The flag spares untracked objects the linear search, which carrier would otherwise repeat
    // for each parent on the way up.
    if (!object.motionTracked_) return nullptr;
    for (const Entry& entry : entries_) {
        if (entry.object.get() == &object) return &entry;
    }
    return nullptr;
}

void MotionHistory::beginStep() {
    // Dropping dead handles first lets the loop below dereference without a check. endStep still
    // needs its own, since an object may be destroyed during the step.
    std::erase_if(entries_, [](const Entry& e) { return !e.object; });
    for (Entry& entry : entries_) {
        entry.start = livePose(*entry.object.get());
        entry.begun = true;
    }
}

void MotionHistory::endStep() {
    for (Entry& entry : entries_) {
        Object* object = entry.object.get();
        if (!object) continue;
        entry.end = livePose(*object);
        // Tracked during the step (a traffic car spawned by a fixed update), or carried further
        // in one step than anything drives (a reset, a placement): nothing to blend from.
        const bool jumped = glm::distance(entry.start.position, entry.end.position) > kJumpMeters ||
                            std::abs(glm::dot(entry.start.rotation, entry.end.rotation)) < kJumpCosHalfAngle;
        // With start equal to end, any blend gives the end pose. An entry that was not begun still
        // holds a default or older start. The dot product above is the cosine of half the turn,
        // and its absolute value is taken because q and -q are the same rotation.
        if (!entry.begun || jumped) entry.start = entry.end;
        entry.stepped = true;
    }
}

MotionHistory::Pose MotionHistory::blended(const Entry& entry, const Pose& live, float blend) {
    // The comparison is exact: the transform must still give the very pose endStep read.
    if (!entry.stepped || !samePose(live, entry.end)) return live;
    const float t = std::clamp(blend, 0.0f, 1.0f);
    // From x = 2 to x = 3, a blend of 0.25 draws the object at x = 2.25.
    return {glm::mix(entry.start.position, entry.end.position, t), glm::slerp(entry.start.rotation, entry.end.rotation, t)};
}

// The search starts at the object itself, and `carrierObject` is set just when an entry is found.
const MotionHistory::Entry* MotionHistory::carrier(const Object& object, const Object*& carrierObject) const {
    for (const Object* o = &object; o; o = o->parent()) {
        if (const Entry* entry = find(*o)) {
            carrierObject = o;
            return entry;
        }
    }
    return nullptr;
}

MotionHistory::Pose MotionHistory::drawnPose(const Object& object, float blend) const {
    const Pose live = livePose(object);
    const Object* holder = nullptr;
    const Entry* entry = carrier(object, holder);
    if (!entry) return live;
    const Pose holderLive = holder == &object ? live : livePose(*holder);
    const Pose holderDrawn = blended(*entry, holderLive, blend);
    if (holder == &object) return holderDrawn;
    // The rotation that takes the holder from its live to its drawn orientation; the offset from
    // the holder is turned by it too. With no turn, a holder live at x = 3 and drawn at 2.25 moves
    // a child from x = 4 to 3.25.
    const glm::quat turn = holderDrawn.rotation * glm::inverse(holderLive.rotation);
    return {holderDrawn.position + turn * (live.position - holderLive.position), turn * live.rotation};
}

glm::mat4 MotionHistory::drawnMatrix(const Object& object, float blend) const {
    const glm::mat4& world = object.transform().worldMatrix();
    const Object* holder = nullptr;
    const Entry* entry = carrier(object, holder);
    if (!entry) return world;
    const Pose live = livePose(*holder);
    const Pose drawn = blended(*entry, live, blend);
    if (samePose(live, drawn)) return world;
    // Read from the right: undo the holder's live pose, then apply its drawn one. Both matrices
    // hold only translation and rotation, so the scale already in `world` is kept.
    return poseMatrix(drawn) * glm::inverse(poseMatrix(live)) * world;
}

}  // namespace engine
