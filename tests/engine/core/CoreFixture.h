/*
 * Gives core tests a runtime whose activity can be read back as a list of strings. The fixture
 * owns the events vector and lends it to the runtime as a service; Recorder components look it up
 * there and append to it. A test writes its scene files, calls start, steps with frame, then reads
 * the events with take or takeLifecycle. Warnings from the log are collected separately.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "tests/support/TestFolder.h"

namespace engine::testing {

// Records every hook into the runtime's "events" service, as "name.hook".
class Recorder : public Component {
public:
    int counter = 0;
    std::string label;

    // Looked up by type on each call and dereferenced unchecked, so it relies on start having
    // provided the vector.
    std::vector<std::string>& events() { return *runtime().service<std::vector<std::string>>(); }
    void note(const std::string& hook) { events().push_back(name() + "." + hook); }

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void fixedUpdate() override { note("fixed"); }
    // Adds the other object's name, so a door entered by a car reads "door.enter:car".
    void onTriggerEnter(Object& other) override { note("enter:" + other.name); }
    void onTriggerExit(Object& other) override { note("exit:" + other.name); }
    void onContactBegin(Object& other) override { note("contact:" + other.name); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void Ping() { note("Ping"); }
    void Answer(const std::string& text) { note("Answer(" + text + ")"); }
};

// A runtime over a temporary content folder that tests write scene files into.
class CoreTest : public ::testing::Test {
protected:
    // Must stay declared before content, which is initialised from it.
    testsupport::TestFolder folder;
    std::filesystem::path content = folder.path();
    Log log;
    std::vector<std::string> events;
    std::vector<std::string> warnings;
    std::unique_ptr<Runtime> runtime;

    void SetUp() override {
        std::filesystem::create_directories(content / "scenes");
        log.setQuiet(true);
        log.setCapture([this](LogLevel level, std::string_view text) {
            // Lower levels are dropped, so a test can require that warnings is empty.
            if (level >= LogLevel::Warning) warnings.emplace_back(text);
        });
    }
    void TearDown() override {
        // The runtime goes first, while the log and events it was given still exist; hooks that
        // run as it shuts down can still write to them.
        runtime.reset();
    }
    void write(const std::string& relative, const std::string& text) {
        // Creates missing parent folders, so a test may name a nested path directly.
        std::filesystem::create_directories((content / relative).parent_path());
        std::ofstream(content / relative) << text;
    }
    // Starts the runtime with the given scene files as build indexes 0, 1, ...
    Runtime& start(std::vector<std::string> scenes = {}) {
        RuntimeConfig config;
        config.contentDir = content;
        config.buildScenes = std::move(scenes);
        // A fixed seed keeps runs repeatable.
        config.seed = 7;
        runtime = std::make_unique<Runtime>(config, log);
        runtime->provide(&events);
        // The names given here are the ones the type registry knows Recorder and its members by. A
        // new field or method on Recorder must be added to this chain to be reachable by name.
        runtime->types()
            .component<Recorder>("Recorder")
            .field("counter", &Recorder::counter)
            .field("label", &Recorder::label)
            .operation("Ping", &Recorder::Ping)
            .message("Answer", &Recorder::Answer);
        return *runtime;
    }
    void frame(int count = 1) {
        // Each step passes the same 1/60 of a second, whatever the real time.
        for (int i = 0; i < count; ++i) runtime->frame(1.0f / 60.0f);
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        // Swapping empties the shared vector, so each call returns only what happened since the
        // last one.
        out.swap(events);
        return out;
    }
    // Events without the per-frame hooks, to read lifecycle order.
    std::vector<std::string> takeLifecycle() {
        std::vector<std::string> out;
        // This goes through take, so the per-frame events it skips are gone as well and cannot be
        // read afterwards.
        for (auto& e : take()) {
            if (e.ends_with(".update") || e.ends_with(".late") || e.ends_with(".fixed")) continue;
            out.push_back(e);
        }
        return out;
    }
};

}  // namespace engine::testing
