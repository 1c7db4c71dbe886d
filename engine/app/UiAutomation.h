#pragma once

#include <functional>
#include <string>

#include "engine/app/ScriptStep.h"
#include "engine/core/Result.h"

namespace engine {

// The automation steps that go through the user interface and the renderer. The application
// fills it from the UI and render modules and provides it to the runtime as a service.
struct UiAutomation {
    std::function<Result<>(const std::string& path)> click;
    std::function<Result<>(const std::string& path)> press;
    std::function<Result<>(const std::string& path)> release;
    std::function<Result<>(PointerPhase phase, double xPixels, double yPixels)> pointer;
    std::function<Result<>(const std::string& file)> screenshot;
};

}  // namespace engine
