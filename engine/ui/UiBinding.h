#pragma once

#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"

namespace engine {

class Object;
class Runtime;

// An operation bound in scene data: {"target": "Canvas/Menu", "call": "UIManager.OpenGarage"}.
struct UiBinding {
    Handle<Object> target;
    std::string call;  // "Component.Operation"
};

// Calls each binding in order through the runtime. A binding whose target is gone or has no
// such operation is logged as a warning naming `who` and skipped.
void invokeBindings(Runtime& runtime, const std::vector<UiBinding>& bindings, const std::string& who);
std::vector<std::string> bindingCalls(const std::vector<UiBinding>& bindings);

template <>
struct FieldCodec<UiBinding> {
    static FieldError read(const Json& j, UiBinding& out, ReadContext& ctx);
    static Json write(const UiBinding& b);
};

}  // namespace engine
