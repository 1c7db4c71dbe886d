#pragma once

#include "engine/app/AutomationHost.h"

namespace engine {

class Runtime;
class Input;
class AppControl;

// The automation host over the running game: reads the state line and the object tree from
// the runtime, feeds keys and tilt through the same input paths as real devices.
class RuntimeAutomationHost : public AutomationHost {
public:
    RuntimeAutomationHost(Runtime& runtime, Input& input, AppControl& control)
        : runtime_(runtime), input_(input), control_(control) {}

    nlohmann::ordered_json state() override;
    ObjectActivity activity(const std::string& path) override;
    Result<> click(const std::string& path) override;
    Result<> press(const std::string& path) override;
    Result<> release(const std::string& path) override;
    Result<> pointer(PointerPhase phase, double xPixels, double yPixels) override;
    Result<> key(const std::string& name, bool down) override;
    Result<> tilt(double x, double y, double z) override;
    Result<nlohmann::json> get(const std::string& path, const FieldRef& field) override;
    Result<std::vector<std::string>> tree(const std::string& path) override;
    Result<> screenshot(const std::string& file) override;
    void quit() override;
    double frameTimeSeconds() override;
    double gameFrameSeconds() override;

private:
    Runtime& runtime_;
    Input& input_;
    AppControl& control_;
};

}  // namespace engine
