/*
 * Keeps a list of named provider functions and calls them in list order at each snapshot, so the
 * values are current ones.
 */
#include "engine/core/StateRegistry.h"

namespace engine {

void StateRegistry::add(std::string name, Provider provider) { put(std::move(name), std::move(provider), false); }

void StateRegistry::addNullable(std::string name, Provider provider) {
    put(std::move(name), std::move(provider), true);
}

// A known name keeps its place and takes the new provider and null rule, so names stay unique and
// replacing one does not reorder the output.
void StateRegistry::put(std::string name, Provider provider, bool showsNull) {
    for (auto& field : fields_) {
        if (field.name == name) {
            field.provider = std::move(provider);
            field.showsNull = showsNull;
            return;
        }
    }
    fields_.push_back({std::move(name), std::move(provider), showsNull});
}

void StateRegistry::remove(const std::string& name) {
    // An unknown name changes nothing.
    std::erase_if(fields_, [&](const Field& field) { return field.name == name; });
}

nlohmann::ordered_json StateRegistry::snapshot() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Field& field : fields_) {
        nlohmann::ordered_json value = field.provider();
        if (!value.is_null() || field.showsNull) out[field.name] = std::move(value);
    }
    return out;
}

}  // namespace engine
