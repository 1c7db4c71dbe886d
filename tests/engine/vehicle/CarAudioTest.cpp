/*
 * Runs the CarAudio component on a driven car and checks what reaches the audio device. The
 * fixture builds a runtime with physics and a null audio backend, then a ground box and a car
 * carrying a VehicleController and a CarAudio. Tests set inputs on the controller, advance the
 * runtime frame by frame, and read the revs, pitch and volumes back from the component and the
 * played clips from the device. The last test builds its own runtime without an audio system, to
 * show that the values do not depend on one.
 */
#include "engine/vehicle/CarAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {
namespace {

// The stock car on flat ground with its sounds, over the real content's clips and a null
// audio device that records what is played.
class CarAudioTest : public ::testing::Test {
protected:
    static AudioSystemDef nullDevice() {
        AudioSystemDef def;
        def.device.backend = AudioBackend::Null;
        return def;
    }
    void SetUp() override {
        log.setQuiet(true);
        // Warnings are collected so that a test can require a run without them, such as one about
        // a clip that fails to load.
        log.setCapture([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) warnings.emplace_back(line);
        });
        RuntimeConfig config;
        config.contentDir = PARKLINE_CONTENT_DIR;
        config.buildScenes = {"none.json"};
        runtime = std::make_unique<Runtime>(config, log);
        runtime->addSystem(std::make_unique<PhysicsSystem>());
        audio = &runtime->addSystem(
            std::make_unique<AudioSystem>(*runtime, nullDevice()));
        Object& ground = runtime->createObject("Ground");
        ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
        ground.addComponent<Collider>().size = {2000.0f, 1.0f, 2000.0f};
        Object& car = runtime->createObject("Car");
        car.transform().localPosition = {0.0f, 0.8f, 0.0f};
        controller = &car.addComponent<VehicleController>();
        sound = &car.addComponent<CarAudio>();
    }
    void seconds(float s) {
        // Adding 0.5 before the cast rounds to the nearest frame count, so a quotient just under a
        // whole number does not lose a frame: 1 s gives 50.5, cut to 50.
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) runtime->frame(0.02f);
    }

    // Members are destroyed in reverse order, so the log and the list its capture writes to both
    // outlive the runtime.
    Log log;
    std::vector<std::string> warnings;
    std::unique_ptr<Runtime> runtime;
    AudioSystem* audio = nullptr;
    VehicleController* controller = nullptr;
    CarAudio* sound = nullptr;
};

TEST_F(CarAudioTest, EngineLoopPitchRisesWithTheRevs) {
    seconds(1.0f);
    const auto& played = audio->device().played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "engine_hum");
    EXPECT_TRUE(played[0].loop);
    EXPECT_EQ(played[1].clip, "tyre_skid");
    EXPECT_FLOAT_EQ(played[1].volume, 0.0f) << "the skid waits, silent";
    EXPECT_EQ(audio->device().mixer().playingCount(), 2);
    EXPECT_NEAR(sound->enginePitch(), sound->idlePitch, 0.02f) << "idling";
    const float idleRpm = sound->engineSpeed();

    controller->setThrottleInput(1.0f);
    // Through the gears the revs go up and down; whichever frame has the higher revs has the
    // higher pitch.
    std::vector<std::pair<float, float>> samples;  // rpm, pitch
    // 250 frames of 0.02 s are 5 s at full throttle, enough to pass through gear changes.
    for (int i = 0; i < 250; ++i) {
        runtime->frame(0.02f);
        EXPECT_FLOAT_EQ(sound->engineSpeed(), controller->engineRpm());
        samples.emplace_back(sound->engineSpeed(), sound->enginePitch());
    }
    // Pairs sort by rpm first, which drops the order in time and leaves one curve of pitch against
    // revs.
    std::sort(samples.begin(), samples.end());
    EXPECT_GT(samples.back().first - samples.front().first, 2000.0f);
    for (std::size_t i = 1; i < samples.size(); ++i) {
        // Neighbours within 1 rpm are skipped, as their pitches may be too close to tell apart in
        // floats.
        if (samples[i].first > samples[i - 1].first + 1.0f) {
            EXPECT_GT(samples[i].second, samples[i - 1].second);
        }
    }
    EXPECT_GT(sound->engineSpeed(), idleRpm + 1000.0f);
    EXPECT_GT(sound->enginePitch(), sound->idlePitch + 0.2f);
    EXPECT_LE(sound->enginePitch(), sound->redlinePitch);
    EXPECT_FLOAT_EQ(sound->engineVolumeNow(), sound->engineVolume) << "full throttle, full hum";
    EXPECT_EQ(played.size(), 2u) << "pitch changes act on the playing loop, never restart it";
    EXPECT_TRUE(warnings.empty());
}

TEST_F(CarAudioTest, SkidRatioRisesInAHandbrakeTurnAndTheLoopsStopWithTheCar) {
    controller->setThrottleInput(1.0f);
    // The frame limit, 30 s of simulated time, keeps the loop from running for ever if the car
    // stays below 20 m/s.
    for (int i = 0; i < 1500 && controller->forwardSpeed() < 20.0f; ++i) runtime->frame(0.02f);
    EXPECT_LT(sound->skidRatio(), 0.2f) << "straight-line driving barely skids";
    controller->setThrottleInput(0.0f);
    controller->setSteerInput(1.0f);
    controller->setHandbrakeInput(1.0f);
    // The skid level varies through the turn, so the highest value seen is the one compared.
    float most = 0.0f;
    for (int i = 0; i < 60; ++i) {
        runtime->frame(0.02f);
        most = std::max(most, sound->skidRatio());
        EXPECT_LE(sound->skidVolumeNow(), sound->skidVolume);
    }
    EXPECT_GT(most, 0.7f);
    // No frame runs after this, so the loops have to stop during the deactivation itself.
    controller->object().setActive(false);
    EXPECT_EQ(audio->device().mixer().playingCount(), 0);
}

TEST_F(CarAudioTest, WithoutAnAudioSystemTheValuesStillMove) {
    RuntimeConfig config;
    // This runtime gets physics but no AudioSystem. The fixture's own runtime is not advanced
    // here.
    config.buildScenes = {"none.json"};
    Runtime quiet(config, log);
    quiet.addSystem(std::make_unique<PhysicsSystem>());
    Object& ground = quiet.createObject("Ground");
    ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
    ground.addComponent<Collider>().size = {400.0f, 1.0f, 400.0f};
    Object& car = quiet.createObject("Car");
    car.transform().localPosition = {0.0f, 0.8f, 0.0f};
    auto& drive = car.addComponent<VehicleController>();
    auto& hum = car.addComponent<CarAudio>();
    drive.setThrottleInput(1.0f);
    for (int i = 0; i < 50; ++i) quiet.frame(0.02f);
    EXPECT_GT(hum.engineSpeed(), 1500.0f);
    EXPECT_GT(hum.enginePitch(), hum.idlePitch);
}

}  // namespace
}  // namespace engine
