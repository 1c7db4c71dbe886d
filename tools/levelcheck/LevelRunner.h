#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CheckOptions.h"
#include "engine/core/Handle.h"
#include "engine/core/System.h"

namespace engine {
class TrafficNetwork;
}

namespace game {
class AutopilotDriver;
}

namespace levelcheck {

// What one level came to.
struct LevelResult {
    LevelJob job;
    bool success = false;
    std::string reason;  // "crash", "red light", "off road", "time up", "timeout", or what failed
    double gameSeconds = 0.0;
    int score = 0;       // coins the level paid
    double skiddingShare = 0.0;  // of the driving frames with a skid ratio above 0.7
    int trafficOverlapFrames = 0;  // frames in which two traffic cars' footprints overlapped
};

// Plays the levels one after another in the running game: at the start of a frame it sets the
// mode and level in the carried record, winds game time back to 0, reseeds and loads the
// driving scene, starts the autopilot once
// the level is built, and when the level ends records how, then goes on with the next level.
// After the last one it asks the application to quit.
class LevelRunner : public engine::System {
public:
    LevelRunner(std::vector<LevelJob> jobs, game::AutopilotDriver& autopilot, double timeoutSeconds, bool trace,
                std::uint64_t seed, std::function<void(const LevelResult&)> onResult);

    void input(engine::Runtime& runtime) override;

    bool done() const { return phase_ == Phase::Done; }

private:
    enum class Phase { Menu, Loading, Driving, Done };

    void startNext(engine::Runtime& runtime);
    void record(engine::Runtime& runtime, bool success, std::string reason);
    void followSkid(engine::Runtime& runtime);
    void traceCar(engine::Runtime& runtime);
    // Counts the frame when any two traffic cars stand in each other; with --trace, says which.
    void watchTraffic(engine::Runtime& runtime);

    std::vector<LevelJob> jobs_;
    std::uint64_t seed_;
    game::AutopilotDriver& autopilot_;
    double timeoutSeconds_;
    bool trace_;
    std::function<void(const LevelResult&)> onResult_;
    Phase phase_ = Phase::Menu;
    std::size_t next_ = 0;
    LevelJob current_;
    double startedAt_ = 0.0;
    double lastTrace_ = 0.0;
    int coinsBefore_ = 0;
    int framesInPhase_ = 0;
    int skiddingFrames_ = 0;
    engine::Handle<engine::TrafficNetwork> traffic_;  // of the level being played
    int overlapFrames_ = 0;
    bool overlapping_ = false;
    float skidRatio_ = 0.0f;
};

}  // namespace levelcheck
