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
    HostResult click(const std::string& path) override;
    HostResult press(const std::string& path) override;
    HostResult release(const std::string& path) override;
    HostResult pointer(PointerPhase phase, double xPixels, double yPixels) override;
    HostResult key(const std::string& name, bool down) override;
    HostResult tilt(double x, double y, double z) override;
    HostValue get(const std::string& path, const FieldRef& field) override;
    HostLines tree(const std::string& path) override;
    HostResult screenshot(const std::string& file) override;
    HostResult startAutopilot() override;
    AutopilotStatus autopilotStatus() override;
    void stopAutopilot() override;
    HostValue text(const std::string& key) override;
    HostResult language(const std::string& name) override;
    void quit() override;
    double frameTimeSeconds() override;
    double gameFrameSeconds() override;

private:
    Runtime& runtime_;
    Input& input_;
    AppControl& control_;
};

}  // namespace engine
