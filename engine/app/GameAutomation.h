#pragma once

#include <functional>
#include <string>

#include "engine/app/AutomationHost.h"

namespace engine {

// The automation steps only the game can answer (its texts, its autopilot). The game provides
// one to the runtime as a service; a step whose hook is missing fails with a clear message.
struct GameAutomation {
    std::function<HostValue(const std::string& key)> text;
    std::function<HostResult(const std::string& name)> language;
    std::function<HostResult()> startAutopilot;
    std::function<AutopilotStatus()> autopilotStatus;
    std::function<void()> stopAutopilot;
};

}  // namespace engine
