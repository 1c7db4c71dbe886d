/*
 * Keeps the fields and steps of a script in two vectors of name and value pairs, both filled
 * through put(). Lookups are linear, and in return state() can call the providers and write their
 * values in the order they were added.
 */
#include "engine/core/Automation.h"

namespace engine {

namespace {
template <class Entries, class Value>
void put(Entries& entries, std::string name, Value value) {
    for (auto& entry : entries) {
        if (entry.first == name) {
            entry.second = std::move(value);
            return;
        }
    }
    entries.emplace_back(std::move(name), std::move(value));
}
}  // namespace

void Automation::addField(std::string name, FieldProvider provider) {
    put(fields_, std::move(name), Field{std::move(provider), false});
}

void Automation::addNullableField(std::string name, FieldProvider provider) {
    put(fields_, std::move(name), Field{std::move(provider), true});
}

void Automation::removeField(const std::string& name) {
    std::erase_if(fields_, [&](const auto& field) { return field.first == name; });
}

nlohmann::ordered_json Automation::state() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, field] : fields_) {
        // The provider must not be empty: addField() stores it unchecked, and calling an empty
        // std::function throws.
        nlohmann::ordered_json value = field.provider();
        if (!value.is_null() || field.showsNull) out[name] = std::move(value);
    }
    return out;
}

void Automation::addStep(std::string name, StepParser parser) { put(steps_, std::move(name), std::move(parser)); }

const StepParser* Automation::step(std::string_view name) const {
    for (const auto& [stepName, parser] : steps_) {
        // The result points into steps_, so a later addStep() may invalidate it.
        if (stepName == name) return &parser;
    }
    return nullptr;
}

}  // namespace engine
