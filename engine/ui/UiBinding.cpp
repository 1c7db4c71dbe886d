/*
 * Reads, writes, prints and runs operations bound in scene data. Reading checks only the shape of
 * the JSON; the target and the operation's name are resolved when the binding is invoked. A
 * failure at that point is logged, and the remaining bindings still run.
 */
#include "engine/ui/UiBinding.h"

#include "engine/core/Runtime.h"

namespace engine {

void invokeBindings(Runtime& runtime, const std::vector<UiBinding>& bindings, const std::string& who) {
    // A copy: a bound operation may destroy the widget that holds the list.
    std::vector<UiBinding> calls = bindings;
    for (const UiBinding& b : calls) {
        Object* target = b.target.get();
        if (!target) {
            runtime.log().warning(who + ": the target of " + b.call + " is missing");
            continue;
        }
        if (!runtime.callOperation(*target, b.call, b.arguments)) {
            runtime.log().warning(who + ": " + runtime.pathOf(*target) + " has no operation " + bindingText(b));
        }
    }
}

std::string bindingText(const UiBinding& binding) {
    if (binding.arguments.empty()) return binding.call;
    std::string text = binding.call + "(";
    for (std::size_t i = 0; i < binding.arguments.size(); ++i) {
        if (i > 0) text += ", ";
        // dump gives JSON text, so a string argument appears in quotes while a number stands bare.
        text += binding.arguments[i].dump();
    }
    return text + ")";
}

std::vector<std::string> bindingCalls(const std::vector<UiBinding>& bindings) {
    std::vector<std::string> out;
    for (const UiBinding& b : bindings) out.push_back(bindingText(b));
    return out;
}

FieldError FieldCodec<UiBinding>::read(const Json& j, UiBinding& out, ReadContext& ctx) {
    if (!j.is_object() || !j.contains("call") || !j["call"].is_string())
        return "expected {\"target\": object path, \"call\": \"Component.Operation\"}";
    std::string call = j["call"].get<std::string>();
    // Asks only for a dot somewhere in the name; whether the operation exists shows when it is
    // called.
    if (call.find('.') == std::string::npos || call.size() > 256) return "call: expected \"Component.Operation\"";
    out.call = std::move(call);
    // Reset first, so a reused `out` does not keep old arguments when the JSON has no args.
    out.arguments = Json::array();
    if (j.contains("args")) {
        const Json& args = j["args"];
        if (!args.is_array() || args.size() > 8) return "args: expected a list of at most 8 values";
        for (const Json& a : args) {
            // The JSON library counts null as a primitive, hence the second test.
            if (!a.is_primitive() || a.is_null()) return "args: each argument is a number, true/false or a string";
        }
        out.arguments = args;
    }
    if (j.contains("target")) {
        if (auto e = FieldCodec<Handle<Object>>::read(j["target"], out.target, ctx)) return "target: " + *e;
    }
    return std::nullopt;
}

Json FieldCodec<UiBinding>::write(const UiBinding& b) {
    Json out{{"target", FieldCodec<Handle<Object>>::write(b.target)}, {"call", b.call}};
    // Left out when empty; read turns a missing list back into an empty one.
    if (!b.arguments.empty()) out["args"] = b.arguments;
    return out;
}

}  // namespace engine
