#pragma once

#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/app/Expression.h"

namespace engine {

// One typed step per script line. Times are seconds of frame time (the fixed 1/60 s in
// headless runs), so a paused game (time scale 0) still lets `wait 1s` and timeouts run out.
struct WaitFramesStep { long long frames = 0; };
struct WaitSecondsStep { double seconds = 0; };
struct UntilStep {
    Expression condition;
    std::string conditionText;  // as written, for the timeout message
    double timeoutSeconds = 0;
};
struct ClickStep { std::string path; };
struct PressStep { std::string path; };
struct ReleaseStep { std::string path; };

enum class PointerPhase { Down, Drag, Up };
struct PointerStep {
    PointerPhase phase = PointerPhase::Down;
    double xPixels = 0;
    double yPixels = 0;
};
struct KeyStep {
    std::string name;  // an SDL key name: "W", "Space", "Left Ctrl"
    bool down = true;
};
struct TiltStep { double x = 0, y = 0, z = 0; };

// "Component.field": the component's type name and the field, which may itself be dotted.
struct FieldRef {
    std::string component;
    std::string field;

    std::string text() const { return component + "." + field; }
};
struct GetStep {
    std::string path;
    FieldRef field;
};
struct ExpectStep {
    std::string path;
    FieldRef field;
    nlohmann::json value;  // a number, a string or a boolean
};
struct StateStep {};
struct TreeStep { std::string path; };  // empty: the whole scene
struct ScreenshotStep { std::string file; };
struct AutopilotStep { double timeoutSeconds = 0; };
struct TextStep { std::string key; };
struct LanguageStep { std::string name; };
struct QuitStep {};

using ScriptStep = std::variant<WaitFramesStep, WaitSecondsStep, UntilStep, ClickStep, PressStep, ReleaseStep,
                                PointerStep, KeyStep, TiltStep, GetStep, ExpectStep, StateStep, TreeStep,
                                ScreenshotStep, AutopilotStep, TextStep, LanguageStep, QuitStep>;

struct ScriptLine {
    int lineNumber = 0;  // from 1, as an editor shows it
    ScriptStep step;
};

}  // namespace engine
