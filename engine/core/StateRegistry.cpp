#include "engine/core/StateRegistry.h"

namespace engine {

void StateRegistry::add(std::string name, Provider provider) {
    for (auto& field : fields_) {
        if (field.first == name) {
            field.second = std::move(provider);
            return;
        }
    }
    fields_.emplace_back(std::move(name), std::move(provider));
}

void StateRegistry::remove(const std::string& name) {
    std::erase_if(fields_, [&](const auto& field) { return field.first == name; });
}

nlohmann::ordered_json StateRegistry::snapshot() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, provider] : fields_) {
        nlohmann::ordered_json value = provider();
        if (!value.is_null()) out[name] = std::move(value);
    }
    return out;
}

}  // namespace engine
