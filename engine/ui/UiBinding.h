#pragma once

#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"

namespace engine {

class Object;
class Runtime;

// An operation bound in scene data: {"target": "Canvas/Menu", "call": "UIManager.OpenGarage"},
// with the operation's arguments when it takes any: {..., "call": "Garage.SelectRim", "args": [3]}.
struct UiBinding {
    Handle<Object> target;
    std::string call;  // "Component.Operation"
    Json arguments = Json::array();
};

// Calls each binding in order through the runtime. A binding whose target is gone or has no
// such operation is logged as a warning naming `who` and skipped.
void invokeBindings(Runtime& runtime, const std::vector<UiBinding>& bindings, const std::string& who);
// Each call as a reader sees it: "MainMenu.Play", "Garage.SelectRim(3)".
std::vector<std::string> bindingCalls(const std::vector<UiBinding>& bindings);
std::string bindingText(const UiBinding& binding);

template <>
struct FieldCodec<UiBinding> {
    static FieldError read(const Json& j, UiBinding& out, ReadContext& ctx);
    static Json write(const UiBinding& b);
};

}  // namespace engine
