/*
 * Takes the place of a running game for code that talks to AutomationHost. A test sets the public
 * members and calls runFrame to move time on. Clicks, keys, pointer moves, tilts, screenshots and
 * quit add a line to one shared log, while state, activity, get and tree only answer and leave no
 * line. A request that fails returns before it is logged, so the log shows just what was accepted.
 */
#pragma once

#include "engine/app/AutomationHost.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine::fakes {

// A scripted stand-in for the running game: its state is a function of the frame number, and every
// request it receives is recorded as "frame N: what", so a test sees what happened and when.
class FakeHost : public AutomationHost {
public:
    int frame = 0;
    double frameSeconds = 1.0 / 60.0;
    double timeScale = 1.0;  // game time runs at frameSeconds * timeScale
    // The scene turns from 0 to 1 at frame 3, so a script waiting for scene == 1 goes on at frame
    // 3. A test may assign another function to get another state.
    std::function<nlohmann::json(int frame)> stateAt = [](int f) {
        return nlohmann::json{{"frame", f}, {"scene", f >= 3 ? 1 : 0}, {"coins", 100}, {"gameType", "Drift"}};
    };
    // The key is the object's path, a space and the field's text, exactly as get joins them. The
    // mass is 0.1 after a trip through a 32-bit float, which gives comparisons with a tolerance
    // something to prove.
    std::map<std::string, nlohmann::json> fields{
        {"Canvas/Coins Text.text", "100"},
        {"Car Rigidbody.mass", 0.100000001490116},
        {"Car Rigidbody.speed", 12},
    };
    std::vector<std::string> calls;

    void runFrame() { ++frame; }

    nlohmann::ordered_json state() override { return stateAt(frame); }
    // Canvas/Loading goes straight from Active to Missing at frame 4 and is never Inactive, so a
    // wait for "inactive" ends only if a missing object satisfies it.
    ObjectActivity activity(const std::string& path) override {
        if (path == "Canvas/Panel") return frame >= 2 ? ObjectActivity::Active : ObjectActivity::Inactive;
        if (path == "Canvas/Loading") return frame >= 4 ? ObjectActivity::Missing : ObjectActivity::Active;
        return ObjectActivity::Missing;
    }
    Result<> click(const std::string& path) override { return onObject("click", path); }
    Result<> press(const std::string& path) override { return onObject("press", path); }
    Result<> release(const std::string& path) override { return onObject("release", path); }
    Result<> pointer(PointerPhase phase, double x, double y) override {
        // Indexed by the enum's numeric value, so these names must stay in the order of the
        // PointerPhase values.
        const char* names[] = {"down", "drag", "up"};
        record("pointer " + std::string(names[int(phase)]) + " " + number(x) + " " + number(y));
        return {};
    }
    Result<> key(const std::string& name, bool down) override {
        if (name == "Bogus") return fail("unknown key Bogus");
        record("key " + name + (down ? " down" : " up"));
        return {};
    }
    Result<> tilt(double x, double y, double z) override {
        record("tilt " + number(x) + " " + number(y) + " " + number(z));
        return {};
    }
    Result<nlohmann::json> get(const std::string& path, const FieldRef& field) override {
        auto it = fields.find(path + " " + field.text());
        if (it == fields.end()) return fail("no field " + field.text() + " on " + path);
        return it->second;
    }
    Result<std::vector<std::string>> tree(const std::string& path) override {
        if (path.empty() || path == "Canvas")
            return std::vector<std::string>{R"({"path":"Canvas"})", R"({"path":"Canvas/Play"})"};
        return fail("no object " + path);
    }
    Result<> screenshot(const std::string& file) override {
        record("screenshot " + file);
        return {};
    }
    void quit() override { record("quit"); }
    double frameTimeSeconds() override { return frameSeconds; }
    // Stands still when timeScale is 0, while frameTimeSeconds goes on. This lets a test pause the
    // game and still see timeouts run out.
    double gameFrameSeconds() override { return frameSeconds * timeScale; }

    // Also for the steps of a pretend game, so their calls line up with the host's.
    void record(const std::string& what) { calls.push_back("frame " + std::to_string(frame) + ": " + what); }
    // JSON output keeps a decimal on whole doubles and prints others in short form, so 10 is
    // logged as "10.0" and 20.5 as "20.5". Expected logs must be written the same way.
    static std::string number(double value) { return nlohmann::json(value).dump(); }

private:
    // Shared by click, press and release. Canvas/Missing is the one path that fails; other paths
    // succeed without being checked against the tree.
    Result<> onObject(const std::string& what, const std::string& path) {
        if (path == "Canvas/Missing") return fail("no object " + path);
        record(what + " " + path);
        return {};
    }
};

}  // namespace engine::fakes
