/*
 * Walks the live object tree of a runtime and reports references that would fail in use: UI
 * bindings that cannot be carried out, and sounds and pictures that do not load. Both checks go
 * through forEachObject, which leaves out destroyed objects together with everything below them.
 * The binding check looks names up in the type registry without running the operation. The media
 * check reads component fields as JSON through the same registry and really loads each name,
 * holding the log's capture while it does.
 */
#include "tools/contentcheck/ObjectChecks.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"

namespace contentcheck {

namespace {

void forEachObject(engine::Runtime& runtime, const std::function<void(engine::Object&)>& visit) {
    // A std::function because the lambda has to call itself through its own name. Parents are
    // visited before their children.
    std::function<void(engine::Object&)> walk = [&](engine::Object& object) {
        if (object.isDestroyed()) return;
        visit(object);
        for (const auto& child : object.children()) {
            if (engine::Object* c = child.get()) walk(*c);
        }
    };
    for (engine::Object* root : runtime.roots()) walk(*root);
}

// Returns the end of a sentence that checkList completes, or nothing when the binding is good.
// Only the first thing wrong is told, as each later test relies on the earlier ones.
std::string bindingProblem(const engine::UiBinding& binding, engine::Runtime& runtime) {
    engine::Object* target = binding.target.get();
    if (!target) return "has no target";
    // Splits at the first dot: "UIManager.OpenGarage" gives the type UIManager and the operation
    // OpenGarage. Without a dot the whole text is the type and the operation is empty.
    const std::size_t dot = binding.call.find('.');
    const std::string typeName = binding.call.substr(0, dot);
    const std::string operation = dot == std::string::npos ? std::string() : binding.call.substr(dot + 1);
    const engine::TypeInfo* type = runtime.types().find(typeName);
    if (!type) return "calls the unknown component type " + typeName;
    const engine::OperationInfo* op = type->operation(operation);
    if (!op) return "calls " + typeName + "." + operation + ", which " + typeName + " does not have";
    if (!op->argumentsFit || !op->argumentsFit(binding.arguments))
        return "gives " + typeName + "." + operation + " arguments it does not take: " + binding.arguments.dump();
    // The component must sit on the target itself, not on a child, and its type name must match
    // exactly.
    for (const auto& c : target->components()) {
        if (c->typeName() == typeName) return {};
    }
    return "targets " + runtime.pathOf(*target) + ", which has no " + typeName;
}

void checkList(const std::vector<engine::UiBinding>& bindings, const std::string& who, const std::string& where,
               engine::Runtime& runtime, Problems& out) {
    for (const engine::UiBinding& binding : bindings) {
        const std::string wrong = bindingProblem(binding, runtime);
        if (!wrong.empty()) out.push_back({where, who + ": the binding " + engine::bindingText(binding) + " " + wrong});
    }
}

std::string lower(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for text beyond ASCII.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The names a field holds: one string or a list of strings.
std::vector<std::string> namesIn(const engine::Json& value) {
    std::vector<std::string> out;
    if (value.is_string()) out.push_back(value.get<std::string>());
    if (value.is_array()) {
        for (const auto& v : value) {
            if (v.is_string()) out.push_back(v.get<std::string>());
        }
    }
    // An empty name means that nothing is chosen, which is no problem to report: ["a", "", "b"]
    // becomes ["a", "b"]. A value of any other kind gives an empty list.
    out.erase(std::remove(out.begin(), out.end(), std::string()), out.end());
    return out;
}

}  // namespace

Problems checkBindings(engine::Runtime& runtime, const std::string& where) {
    Problems out;
    forEachObject(runtime, [&](engine::Object& object) {
        const std::string path = runtime.pathOf(object);
        for (const auto& c : object.components()) {
            // The casts also accept types derived from Button and EventTrigger, which a comparison
            // of type names would miss.
            if (auto* button = dynamic_cast<engine::Button*>(c.get())) checkList(button->onClick, path + ": Button.onClick", where, runtime, out);
            if (auto* trigger = dynamic_cast<engine::EventTrigger*>(c.get())) {
                checkList(trigger->onPointerDown, path + ": EventTrigger.onPointerDown", where, runtime, out);
                checkList(trigger->onDrag, path + ": EventTrigger.onDrag", where, runtime, out);
                checkList(trigger->onPointerUp, path + ": EventTrigger.onPointerUp", where, runtime, out);
            }
        }
    });
    return out;
}

Problems checkMedia(engine::Runtime& runtime, engine::Renderer& renderer, const std::string& where) {
    Problems out;
    auto* audio = runtime.service<engine::AudioSystem>();
    engine::TextureCache pictures(renderer, runtime.contentDir(), runtime.log());
    // Holds the kind together with the name, so a file used by many objects is reported once, at
    // the first object met.
    std::set<std::string> reported;
    // The loaders say why a sound or picture failed; that reason goes into the problem's line
    // instead of a warning line of its own.
    std::string reason;
    // While this capture is set, the last warning or error overwrites the ones before it. It
    // refers to the local reason, so the previous capture must be back in place before this
    // function returns.
    auto previous = runtime.log().setCapture([&reason](engine::LogLevel level, std::string_view text) {
        if (level >= engine::LogLevel::Warning) reason = std::string(text);
    });
    forEachObject(runtime, [&](engine::Object& object) {
        for (const auto& c : object.components()) {
            const engine::TypeInfo* type = c->typeInfo();
            if (!type || !type->componentPointer) continue;
            const void* target = type->componentPointer(*c);
            for (const engine::FieldInfo& field : type->fields) {
                const std::string name = lower(field.name);
                // A sound field needs "clip" anywhere in its name, so engineClip and clips both
                // count; a picture field must match the whole name.
                const bool sound = name.find("clip") != std::string::npos;
                const bool picture = name == "sprite" || name == "texture";
                if ((!sound && !picture) || !field.write) continue;
                for (const std::string& value : namesIn(field.write(target))) {
                    // Cleared for each name, or a failure that logs nothing would be given the
                    // reason of an earlier one.
                    reason.clear();
                    // Without an audio service every sound counts as not loading, and no reason is
                    // given.
                    const bool ok = sound ? (audio && audio->clip(value)) : static_cast<bool>(pictures.get(value));
                    const std::string what = std::string(sound ? "sound \"" : "picture \"") + value + "\"";
                    // The order of the two tests matters: a name enters the set only after it has
                    // failed.
                    if (!ok && reported.insert(what).second)
                        out.push_back({where, runtime.pathOf(object) + ": " + type->name + "." + field.name + ": " + what +
                                                  " does not load" + (reason.empty() ? "" : " (" + reason + ")")});
                }
            }
        }
    });
    runtime.log().setCapture(previous);
    return out;
}

}  // namespace contentcheck
