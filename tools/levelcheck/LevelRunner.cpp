/*
 * Drives a list of levels through the running game as a small state machine, advanced once per
 * input call: Menu, then Loading and Driving for each job, then Done. startNext prepares the
 * carried record, clock and random seed and asks for the scene; the Loading phase waits for the
 * car and starts the autopilot; the Driving phase measures and watches for an end. Both ways a
 * level can end, in success or failure, go through record, which reports the result and calls
 * startNext again. The counters are reset when driving begins, so they belong to one level at a
 * time.
 */
#include "LevelRunner.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/AppControl.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/traffic/TrafficCar.h"
#include "engine/traffic/TrafficNetwork.h"
#include "engine/vehicle/CarAudioMath.h"
#include "engine/vehicle/VehicleController.h"
#include "game/autopilot/AutopilotDriver.h"
#include "game/shared/GameMode.h"
#include "game/flow/InstantiateManager.h"
#include "game/shared/PersistentData.h"

namespace levelcheck {

namespace {
constexpr int kDrivingScene = 1;
}  // namespace

// The autopilot is held by reference and must outlive the runner.
LevelRunner::LevelRunner(std::vector<LevelJob> jobs, game::AutopilotDriver& autopilot, double timeoutSeconds,
                         bool trace, std::uint64_t seed, std::function<void(const LevelResult&)> onResult)
    : jobs_(std::move(jobs)),
      seed_(seed),
      autopilot_(autopilot),
      timeoutSeconds_(timeoutSeconds),
      trace_(trace),
      onResult_(std::move(onResult)) {}

void LevelRunner::input(engine::Runtime& runtime) {
    // Counted before the switch, so the first call in a new phase sees 1. Code that enters a phase
    // sets the counter to 0.
    ++framesInPhase_;
    switch (phase_) {
        // startNext writes into the carried record, so the run waits here until that record
        // exists.
        case Phase::Menu:
            // The menu makes the carried record; give it a frame to start.
            if (framesInPhase_ > 1 && game::PersistentData::instance.get()) startNext(runtime);
            return;
        case Phase::Loading: {
            const game::InstantiateManager* setUp = game::InstantiateManager::instance.get();
            if (runtime.activeScene() != kDrivingScene || !setUp || !setUp->car.get()) {
                // The limit is counted in frames, not game seconds: a level whose car has not
                // appeared by the 601st frame is recorded as failed, and the run goes on with the
                // next one.
                if (framesInPhase_ > 600) record(runtime, false, "the driving scene did not load");
                return;
            }
            // Let the scene's components start before the autopilot looks at them.
            if (framesInPhase_ < 3) return;
            // A failed start also goes through record, still in the Loading phase, so the level is
            // reported with no driving time.
            engine::Result<> started = autopilot_.Start();
            if (!started) {
                record(runtime, false, started.error());
                return;
            }
            phase_ = Phase::Driving;
            framesInPhase_ = 0;
            skiddingFrames_ = 0;
            overlapFrames_ = 0;
            overlapping_ = false;
            // The handle belongs to the previous level's scene; clearing it makes watchTraffic
            // look up the network of this one.
            traffic_.reset();
            skidRatio_ = 0.0f;
            // Both clocks start together, so the first trace line comes no sooner than half a game
            // second into the drive.
            startedAt_ = lastTrace_ = runtime.time().time;
            return;
        }
        case Phase::Driving: {
            // The trace comes before followSkid, so the skid value it prints is the one from the
            // frame before.
            if (trace_) traceCar(runtime);
            followSkid(runtime);
            watchTraffic(runtime);
            // Follow is asked before the time limit is tested, so a level that finishes in the
            // very frame the limit passes still counts as finished.
            const game::AutopilotDriver::Status status = autopilot_.Follow();
            if (status.progress == game::Autopilot::Progress::Finished) {
                record(runtime, true, status.message);
            } else if (status.progress == game::Autopilot::Progress::Failed) {
                record(runtime, false, status.message);
            } else if (runtime.time().time - startedAt_ > timeoutSeconds_) {
                autopilot_.Stop();
                record(runtime, false, "timeout");
            }
            return;
        }
        case Phase::Done:
            return;
    }
}

void LevelRunner::startNext(engine::Runtime& runtime) {
    // This is also the way out for an empty job list: the first call from the menu asks for the
    // quit straight away.
    if (next_ >= jobs_.size()) {
        phase_ = Phase::Done;
        if (auto* control = runtime.service<engine::AppControl>()) control->requestQuit(0);
        return;
    }
    current_ = jobs_[next_++];
    game::PersistentData* carried = game::PersistentData::instance.get();
    if (current_.mode == Mode::Career) {
        game::GameMode::gameType = game::GameMode::GameType::Career;
        carried->selectedCareerLevel = current_.number;
        // As if the player had just reached this level, so its bonus is paid.
        carried->unlockedCareer = current_.number;
    } else if (current_.mode == Mode::Drift) {
        game::GameMode::gameType = game::GameMode::GameType::Drift;
    } else {
        game::GameMode::gameType = game::GameMode::GameType::Checkpoint;
        carried->selectedCheckpointLevel = current_.number;
        carried->unlockedCheckpoint = current_.number;
    }
    // Taken after the level is chosen and before its scene loads; record subtracts it to get the
    // coins this level paid.
    coinsBefore_ = carried->playerCoin;
    // Every level starts as if the game had just begun: game time 0 (the traffic lights run on
    // it) and the run's seed mixed with the level, so `--level N` replays what a whole run saw.
    runtime.time().time = 0.0;
    // The sum is formed in 64 bits and cut to 32. With seed 1, career level 5 gives 1000003 + 0 +
    // 5 = 1000008 and checkpoint level 5 gives 1000003 + 1009 + 5 = 1001017. The mode's enumerator
    // value goes in, so reordering Mode changes what a given seed replays.
    runtime.random().seed(static_cast<std::uint32_t>(seed_ * 1000003u + static_cast<std::uint32_t>(current_.mode) * 1009u +
                                                     static_cast<std::uint32_t>(current_.number)));
    runtime.loadScene(kDrivingScene);
    phase_ = Phase::Loading;
    framesInPhase_ = 0;
}

// Closes the current level and moves on. phase_, current_ and the counters must still be those of
// the level that ended, so the result is filled in before startNext overwrites them. Callers
// should return straight afterwards, since the runner is then already loading the next level or
// done.
void LevelRunner::record(engine::Runtime& runtime, bool success, std::string reason) {
    LevelResult result;
    result.job = current_;
    result.success = success;
    result.reason = std::move(reason);
    // startedAt_ is set only when driving begins; in the Loading phase it would still be an
    // earlier level's time, hence 0.
    result.gameSeconds = phase_ == Phase::Driving ? runtime.time().time - startedAt_ : 0.0;
    if (const game::PersistentData* carried = game::PersistentData::instance.get())
        result.score = carried->playerCoin - coinsBefore_;
    // framesInPhase_ counts the driving frames here: 90 skidding frames out of 600 give 0.15. The
    // test above zero guards the division.
    if (phase_ == Phase::Driving && framesInPhase_ > 0)
        result.skiddingShare = static_cast<double>(skiddingFrames_) / framesInPhase_;
    result.trafficOverlapFrames = phase_ == Phase::Driving ? overlapFrames_ : 0;
    if (onResult_) onResult_(result);
    // Runs on each path, including levels where the autopilot did not start, so Stop has to cope
    // with that.
    autopilot_.Stop();
    startNext(runtime);
}

// Needs one call per driving frame, because the ratio builds on its last value and on the frame's
// deltaTime.
void LevelRunner::followSkid(engine::Runtime& runtime) {
    // The car audio's smoothed skid sum, worked out the same way from the wheels, since the
    // drift counter's threshold is on that value.
    const game::InstantiateManager* setUp = game::InstantiateManager::instance.get();
    const engine::VehicleController* controller = setUp ? setUp->currentCar.get() : nullptr;
    const engine::Vehicle* vehicle = controller ? controller->vehicle() : nullptr;
    if (!vehicle) return;
    std::array<float, engine::Vehicle::kWheelCount> sliding{};
    for (int i = 0; i < engine::Vehicle::kWheelCount; ++i) {
        const engine::WheelState& wheel = vehicle->wheel(i);
        // A wheel in the air counts as not sliding, whatever speed it last had.
        sliding[static_cast<std::size_t>(i)] = wheel.inContact ? wheel.slidingMps : 0.0f;
    }
    skidRatio_ = engine::approachSkid(skidRatio_, engine::skidTarget(sliding), runtime.time().deltaTime);
    if (skidRatio_ > 0.7f) ++skiddingFrames_;
}

void LevelRunner::watchTraffic(engine::Runtime& runtime) {
    // The roads' own list of the cars driving on them: a search of the scene every frame would
    // cost more than the watching.
    if (!traffic_) traffic_ = engine::Handle<engine::TrafficNetwork>(runtime.findComponent<engine::TrafficNetwork>());
    const engine::TrafficNetwork* network = traffic_.get();
    if (!network) return;
    // Cars that are gone or disabled are left out, so only those really on the road are compared.
    std::vector<const engine::TrafficCar*> cars;
    for (const engine::Handle<engine::TrafficCar>& handle : network->cars())
        if (const engine::TrafficCar* car = handle.get(); car && car->isActiveAndEnabled()) cars.push_back(car);
    bool any = false;
    // Starting j at i + 1 tests each pair once: four cars make six tests.
    for (std::size_t i = 0; i < cars.size(); ++i) {
        for (std::size_t j = i + 1; j < cars.size(); ++j) {
            if (!engine::overlaps(cars[i]->footprint(), cars[j]->footprint())) continue;
            any = true;
            // One line when a pair first meets, not one a frame.
            if (trace_ && !overlapping_) {
                // overlapping_ still holds the previous frame's answer inside these loops, so all
                // pairs found in the first overlapping frame are printed.
                const auto describe = [](const engine::TrafficCar& c) {
                    char text[160];
                    const glm::vec3 p = c.transform().position();
                    std::snprintf(text, sizeof text, "lane %d at %.1f m, (%.1f, %.1f), speed %.2f, hold %d", c.lane,
                                  c.distanceMeters, p.x, p.z, c.speedMps(), static_cast<int>(c.hold()));
                    return std::string(text);
                };
                std::printf("  %s %d t=%.2f traffic overlap: %s | %s\n", modeName(current_.mode), current_.number,
                            runtime.time().time - startedAt_, describe(*cars[i]).c_str(), describe(*cars[j]).c_str());
            }
        }
    }
    // Counts frames, not pairs: three overlapping pairs in one frame still add 1.
    if (any) ++overlapFrames_;
    overlapping_ = any;
}

// Prints the car's state at most once per half game second, with the nearest traffic car and what
// the automation state says about autopilot and rules.
void LevelRunner::traceCar(engine::Runtime& runtime) {
    const double now = runtime.time().time;
    if (now - lastTrace_ < 0.5) return;
    lastTrace_ = now;
    const game::InstantiateManager* setUp = game::InstantiateManager::instance.get();
    const engine::Object* car = setUp ? setUp->car.get() : nullptr;
    const engine::VehicleController* controller = setUp ? setUp->currentCar.get() : nullptr;
    if (!car || !controller) return;
    const glm::vec3 p = car->transform().position();
    const nlohmann::ordered_json state = runtime.automation().state();
    // operator[] on a const JSON object requires the key to exist, so contains is asked first. A
    // missing part prints as "null".
    const nlohmann::ordered_json autopilot = state.contains("autopilot") ? state["autopilot"] : nlohmann::ordered_json();
    const glm::vec3 f = car->transform().forward();
    // A negative distance means no car has been seen yet, so the first one is taken whatever its
    // distance.
    float nearestTrafficM = -1.0f;
    const engine::TrafficCar* nearest = nullptr;
    for (const engine::TrafficCar* other : runtime.findComponents<engine::TrafficCar>()) {
        const float d = glm::distance(other->transform().position(), p);
        if (nearestTrafficM < 0.0f || d < nearestTrafficM) {
            nearestTrafficM = d;
            nearest = other;
        }
    }
    char traffic[160] = "none";
    if (nearest) {
        const glm::vec3 at = nearest->transform().position();
        const glm::vec3 heading = nearest->transform().forward();
        std::snprintf(traffic, sizeof traffic, "%.1f m at (%.1f, %.1f) heading %.0f lane %d speed %.2f hold %d",
                      nearestTrafficM, at.x, at.z, std::atan2(heading.x, heading.z) * 57.29578f, nearest->lane,
                      nearest->speedMps(), static_cast<int>(nearest->hold()));
    }
    const nlohmann::ordered_json rules = state.contains("rules") ? state["rules"] : nlohmann::ordered_json();
    // Headings come from atan2(x, z) turned into degrees: 0 looks along +z, 90 along +x.
    std::printf("  %s %d t=%.2f at (%.1f, %.1f) heading %.0f speed %.2f steer %.1f deg skid %.2f traffic %s %s %s\n",
                modeName(current_.mode), current_.number, now - startedAt_, p.x, p.z, std::atan2(f.x, f.z) * 57.29578f,
                controller->forwardSpeed(), controller->steerAngle(), skidRatio_, traffic, autopilot.dump().c_str(),
                rules.dump().c_str());
}

}  // namespace levelcheck
