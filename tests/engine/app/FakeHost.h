#pragma once

#include "engine/app/AutomationHost.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine::fakes {

// A scripted stand-in for the game: its state is a function of the frame number, and every
// request it receives is recorded as "frame N: what", so a test sees what happened and when.
class FakeHost : public AutomationHost {
public:
    int frame = 0;
    double frameSeconds = 1.0 / 60.0;
    double timeScale = 1.0;  // game time runs at frameSeconds * timeScale
    std::function<nlohmann::json(int frame)> stateAt = [](int f) {
        return nlohmann::json{{"frame", f}, {"scene", f >= 3 ? 1 : 0}, {"coins", 100}, {"gameType", "Drift"}};
    };
    std::map<std::string, nlohmann::json> fields{
        {"Canvas/Coins Text.text", "100"},
        {"Car Rigidbody.mass", 0.100000001490116},
        {"Car Rigidbody.speed", 12},
    };
    int autopilotFinishFrame = -1;  // -1: never
    int autopilotFailFrame = -1;
    std::vector<std::string> calls;

    void runFrame() { ++frame; }

    nlohmann::ordered_json state() override { return stateAt(frame); }
    ObjectActivity activity(const std::string& path) override {
        if (path == "Canvas/Panel") return frame >= 2 ? ObjectActivity::Active : ObjectActivity::Inactive;
        if (path == "Canvas/Loading") return frame >= 4 ? ObjectActivity::Missing : ObjectActivity::Active;
        return ObjectActivity::Missing;
    }
    HostResult click(const std::string& path) override { return onObject("click", path); }
    HostResult press(const std::string& path) override { return onObject("press", path); }
    HostResult release(const std::string& path) override { return onObject("release", path); }
    HostResult pointer(PointerPhase phase, double x, double y) override {
        const char* names[] = {"down", "drag", "up"};
        record("pointer " + std::string(names[int(phase)]) + " " + number(x) + " " + number(y));
        return {};
    }
    HostResult key(const std::string& name, bool down) override {
        if (name == "Bogus") return HostResult::failure("unknown key Bogus");
        record("key " + name + (down ? " down" : " up"));
        return {};
    }
    HostResult tilt(double x, double y, double z) override {
        record("tilt " + number(x) + " " + number(y) + " " + number(z));
        return {};
    }
    HostValue get(const std::string& path, const FieldRef& field) override {
        auto it = fields.find(path + " " + field.text());
        if (it == fields.end()) return {.value = nullptr, .error = "no field " + field.text() + " on " + path};
        return {.value = it->second, .error = ""};
    }
    HostLines tree(const std::string& path) override {
        if (path.empty()) return {.lines = {R"({"path":"Canvas"})", R"({"path":"Canvas/Play"})"}, .error = ""};
        if (path == "Canvas") return {.lines = {R"({"path":"Canvas"})", R"({"path":"Canvas/Play"})"}, .error = ""};
        return {.lines = {}, .error = "no object " + path};
    }
    HostResult screenshot(const std::string& file) override {
        record("screenshot " + file);
        return {};
    }
    HostResult startAutopilot() override {
        record("autopilot start");
        return {};
    }
    AutopilotStatus autopilotStatus() override {
        if (frame == autopilotFailFrame) return {.progress = AutopilotProgress::Failed, .message = "car crashed"};
        if (frame == autopilotFinishFrame) return {.progress = AutopilotProgress::Finished, .message = ""};
        return {};
    }
    void stopAutopilot() override { record("autopilot stop"); }
    HostValue text(const std::string& key) override {
        if (key == "MENU_PLAY") return {.value = "Play", .error = ""};
        if (key == "BROKEN") return {.value = "\xff\xfe", .error = ""};
        return {.value = nullptr, .error = "no text " + key};
    }
    HostResult language(const std::string& name) override {
        if (name == "Klingon") return HostResult::failure("no language Klingon");
        record("language " + name);
        return {};
    }
    void quit() override { record("quit"); }
    double frameTimeSeconds() override { return frameSeconds; }
    double gameFrameSeconds() override { return frameSeconds * timeScale; }

private:
    HostResult onObject(const std::string& what, const std::string& path) {
        if (path == "Canvas/Missing") return HostResult::failure("no object " + path);
        record(what + " " + path);
        return {};
    }
    void record(const std::string& what) { calls.push_back("frame " + std::to_string(frame) + ": " + what); }
    static std::string number(double value) { return nlohmann::json(value).dump(); }
};

}  // namespace engine::fakes
