#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/tween/TweenDef.h"

namespace engine {

// Names one tween. Ids are never reused, so a stale id simply finds nothing. Zero is null.
struct TweenId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

// Tweens of plain values through setter callbacks; knows nothing of objects or components.
// A target that can be destroyed is guarded by TweenDef::alive, never by keeping a pointer
// the system would have to trust.
//
// Re-entrancy: setters and completion actions may start and cancel tweens, including the
// one running. A tween started during update() takes its first step in the next update().
class TweenSystem {
public:
    TweenId tween(float from, float to, std::function<void(float)> setter, const TweenDef& def = {});
    TweenId tween(glm::vec3 from, glm::vec3 to, std::function<void(glm::vec3)> setter,
                  const TweenDef& def = {});

    // True when the tween was still running; its completion action does not run.
    bool cancel(TweenId id);
    void cancelAll();
    // Cancels every running tween of a non-zero group, completions unrun; returns how many.
    int cancelGroup(std::uint64_t group);
    bool isActive(TweenId id) const;
    size_t activeCount() const;

    // scaledDtSeconds drives game-clock tweens, unscaledDtSeconds the unscaled ones.
    void update(float scaledDtSeconds, float unscaledDtSeconds);

private:
    struct Tween {
        TweenId id;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        std::function<void(glm::vec3)> apply;
        TweenDef def;
        float elapsedSeconds = 0.0f;  // counts the delay too
        bool finished = false;
    };

    TweenId add(glm::vec3 from, glm::vec3 to, std::function<void(glm::vec3)> apply, const TweenDef& def);
    // Advances one tween; returns true when it has just completed (completion still to run).
    static bool step(Tween& tween, float dtSeconds);
    static Tween* find(std::vector<Tween>& list, TweenId id);

    std::vector<Tween> tweens_;
    std::vector<Tween> started_;  // begun during update(), joined after it
    uint64_t nextId_ = 1;
    bool updating_ = false;
};

}  // namespace engine
