#pragma once

#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/app/Expression.h"
#include "engine/core/Automation.h"

namespace engine {

// One typed step per script line. `wait Ns` counts game time (it does not run out while the
// game is paused: wait in frames then); timeouts count frame time (the fixed 1/60 s in headless
// runs), so a paused game still lets a timeout run out.
struct WaitFramesStep {
    long long frames = 0;

    bool operator==(const WaitFramesStep&) const = default;
};
struct WaitSecondsStep {
    double seconds = 0;

    bool operator==(const WaitSecondsStep&) const = default;
};
struct UntilStep {
    Expression condition;
    std::string conditionText;  // as written, for the timeout message
    double timeoutSeconds = 0;

    bool operator==(const UntilStep&) const = default;
};
struct ClickStep {
    std::string path;

    bool operator==(const ClickStep&) const = default;
};
struct PressStep {
    std::string path;

    bool operator==(const PressStep&) const = default;
};
struct ReleaseStep {
    std::string path;

    bool operator==(const ReleaseStep&) const = default;
};

enum class PointerPhase { Down, Drag, Up };
struct PointerStep {
    PointerPhase phase = PointerPhase::Down;
    double xPixels = 0;
    double yPixels = 0;

    bool operator==(const PointerStep&) const = default;
};
struct KeyStep {
    std::string name;  // an SDL key name: "W", "Space", "Left Ctrl"
    bool down = true;

    bool operator==(const KeyStep&) const = default;
};
struct TiltStep {
    double x = 0, y = 0, z = 0;

    bool operator==(const TiltStep&) const = default;
};

// "Component.field": the component's type name and the field, which may itself be dotted.
struct FieldRef {
    std::string component;
    std::string field;

    std::string text() const { return component + "." + field; }

    bool operator==(const FieldRef&) const = default;
};
struct GetStep {
    std::string path;
    FieldRef field;

    bool operator==(const GetStep&) const = default;
};
struct ExpectStep {
    std::string path;
    FieldRef field;
    nlohmann::json value;  // a number, a string or a boolean

    bool operator==(const ExpectStep&) const = default;
};
struct StateStep {
    bool operator==(const StateStep&) const = default;
};
struct TreeStep {
    std::string path;  // empty: the whole scene

    bool operator==(const TreeStep&) const = default;
};
struct ScreenshotStep {
    std::string file;

    bool operator==(const ScreenshotStep&) const = default;
};
// A step the game added (Automation::addStep), its arguments already checked when the script
// was read. Two game steps count as equal when they have the same name: the run each line was
// given is a function, which cannot be compared.
struct GameStep {
    std::string name;
    StepRun run;

    bool operator==(const GameStep& other) const { return name == other.name; }
};
struct QuitStep {

    bool operator==(const QuitStep&) const = default;
};

using ScriptStep = std::variant<WaitFramesStep, WaitSecondsStep, UntilStep, ClickStep, PressStep, ReleaseStep,
                                PointerStep, KeyStep, TiltStep, GetStep, ExpectStep, StateStep, TreeStep,
                                ScreenshotStep, GameStep, QuitStep>;

struct ScriptLine {
    int lineNumber = 0;  // from 1, as an editor shows it
    ScriptStep step;
};

}  // namespace engine
