/*
 * Runs value animations that setters and completion actions may start or cancel while an update is
 * under way. Cancelling only marks a tween as finished, and one started during an update waits in
 * a second list, so the list being walked neither shrinks nor grows. At the end of the update the
 * finished ones are erased and the waiting ones join, to take their first step in the next update.
 * Lookups and counts cover both lists and skip finished tweens.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

TweenId TweenSystem::tween(float from, float to, std::function<void(float)> setter, const TweenDef& def) {
    // Without a setter no tween is made, and the empty id returned is one that cancel() and
    // isActive() answer with false.
    if (!setter) return {};
    // The number travels in x, so one list and one step function serve both kinds.
    return add(glm::vec3(from, 0.0f, 0.0f), glm::vec3(to, 0.0f, 0.0f),
               [setter = std::move(setter)](glm::vec3 v) { setter(v.x); }, def);
}

TweenId TweenSystem::tween(glm::vec3 from, glm::vec3 to, std::function<void(glm::vec3)> setter,
                           const TweenDef& def) {
    if (!setter) return {};
    return add(from, to, std::move(setter), def);
}

TweenId TweenSystem::add(glm::vec3 from, glm::vec3 to, std::function<void(glm::vec3)> apply,
                         const TweenDef& def) {
    Tween t;
    t.id = TweenId{nextId_++};
    t.from = from;
    t.to = to;
    t.apply = std::move(apply);
    t.def = def;
    // Written as a negated test so that NaN also becomes 0. Such a tween sets its final value in
    // the first update after its delay.
    if (!(t.def.durationSeconds > 0.0f) || !std::isfinite(t.def.durationSeconds)) t.def.durationSeconds = 0.0f;
    if (!(t.def.delaySeconds > 0.0f) || !std::isfinite(t.def.delaySeconds)) t.def.delaySeconds = 0.0f;
    if (t.def.plays == 0 || t.def.plays < kTweenForever) t.def.plays = 1;
    // A zero-length tween cannot loop forever: it would never yield.
    if (t.def.durationSeconds == 0.0f && t.def.plays == kTweenForever) t.def.plays = 1;
    // Taken before the move below. During an update the tween must not go to tweens_: growing it
    // could move the very Tween that step() is working on.
    const TweenId id = t.id;
    (updating_ ? started_ : tweens_).push_back(std::move(t));
    return id;
}

// The pointer holds only until the list next changes size.
TweenSystem::Tween* TweenSystem::find(std::vector<Tween>& list, TweenId id) {
    for (Tween& t : list) {
        if (t.id == id && !t.finished) return &t;
    }
    return nullptr;
}

bool TweenSystem::cancel(TweenId id) {
    if (!id) return false;
    Tween* t = find(tweens_, id);
    if (!t) t = find(started_, id);
    if (!t) return false;
    t->finished = true;
    return true;
}

void TweenSystem::cancelAll() {
    for (Tween& t : tweens_) t.finished = true;
    for (Tween& t : started_) t.finished = true;
}

int TweenSystem::cancelGroup(std::uint64_t group) {
    // 0 means no group, so it must not stop all the ungrouped tweens.
    if (group == 0) return 0;
    int cancelled = 0;
    for (auto* list : {&tweens_, &started_}) {
        for (Tween& t : *list) {
            if (t.finished || t.def.group != group) continue;
            t.finished = true;
            ++cancelled;
        }
    }
    return cancelled;
}

bool TweenSystem::isActive(TweenId id) const {
    auto running = [id](const Tween& t) { return t.id == id && !t.finished; };
    return id && (std::any_of(tweens_.begin(), tweens_.end(), running) ||
                  std::any_of(started_.begin(), started_.end(), running));
}

size_t TweenSystem::activeCount() const {
    auto live = [](const std::vector<Tween>& list) {
        return static_cast<size_t>(std::count_if(list.begin(), list.end(), [](const Tween& t) { return !t.finished; }));
    };
    return live(tweens_) + live(started_);
}

// Advances one tween, sets its value and returns true when the last play is over. A zero, negative
// or non-finite time adds nothing, but the value is still set once the delay has passed.
bool TweenSystem::step(Tween& tween, float dtSeconds) {
    const TweenDef& def = tween.def;
    if (dtSeconds > 0.0f && std::isfinite(dtSeconds)) tween.elapsedSeconds += dtSeconds;
    float playSeconds = tween.elapsedSeconds - def.delaySeconds;
    if (playSeconds < 0.0f) return false;

    bool done = false;
    long playIndex = 0;  // from 0
    float progress = 1.0f;
    if (def.durationSeconds == 0.0f) {
        done = true;
        playIndex = def.plays - 1;
    } else {
        const double plays = playSeconds / static_cast<double>(def.durationSeconds);
        // Progress stays at 1 and the last play decides the end: two back-and-forth plays end with
        // index 1, backwards, so the final value is `from`.
        if (def.plays != kTweenForever && plays >= def.plays) {
            done = true;
            playIndex = def.plays - 1;
        } else {
            // With 1 s plays, 2.25 s gives index 2 and progress 0.25.
            playIndex = static_cast<long>(std::floor(plays));
            progress = static_cast<float>(plays - static_cast<double>(playIndex));
            if (def.plays == kTweenForever) {
                // Keep the clock small so float precision does not wear away after hours.
                const float period = def.loop == TweenLoop::BackAndForth ? 2.0f * def.durationSeconds
                                                                          : def.durationSeconds;
                // Removes whole periods only. Back and forth with 1 s plays, 5.25 s becomes 1.25
                // s, which is still a quarter into a backward play. The delay stays in the elapsed
                // time, so it is not waited again.
                const float excess = playSeconds - std::fmod(playSeconds, period);
                tween.elapsedSeconds -= excess;
                playIndex %= 2;
            }
        }
    }
    const bool backwards = def.loop == TweenLoop::BackAndForth && playIndex % 2 == 1;
    const float eased = ease(def.curve, progress);
    // Mirrors the value, not the time, so an in curve starts slowly in both directions.
    const float k = backwards ? 1.0f - eased : eased;
    // k may leave [0, 1] on back and elastic curves, so setters can receive values beyond both
    // ends.
    tween.apply(tween.from + (tween.to - tween.from) * k);
    return done;
}

void TweenSystem::update(float scaledDtSeconds, float unscaledDtSeconds) {
    updating_ = true;
    // Index loop: completion actions may append to started_, never to tweens_.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].finished) continue;
        if (tweens_[i].def.alive && !tweens_[i].def.alive()) {
            tweens_[i].finished = true;
            continue;
        }
        const float dt = tweens_[i].def.clock == TweenClock::Game ? scaledDtSeconds : unscaledDtSeconds;
        const bool completed = step(tweens_[i], dt);
        // The setter may have cancelled this very tween: then it ends here, without completion.
        if (!completed || tweens_[i].finished) continue;
        // Marked before the action runs, so inside it the tween already counts as over.
        tweens_[i].finished = true;
        if (tweens_[i].def.onComplete) {
            // Moved into a local so that the action outlives any change to the tween while it
            // runs.
            auto onComplete = std::move(tweens_[i].def.onComplete);
            onComplete();
        }
    }
    updating_ = false;
    std::erase_if(tweens_, [](const Tween& t) { return t.finished; });
    for (Tween& t : started_) {
        // Tweens cancelled in the same update that started them are dropped without a single step.
        if (!t.finished) tweens_.push_back(std::move(t));
    }
    started_.clear();
}

}  // namespace engine
