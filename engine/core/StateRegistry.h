#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// The fields of the automation `state` line. A module adds a field with one call:
//   runtime.state().add("coins", [&] { return nlohmann::ordered_json(balance()); });
// A field whose function returns null is left out of the line, unless it was added as one that
// can be null ("focus": null says there is no focus, not that nobody tracks it).
class StateRegistry {
public:
    using Provider = std::function<nlohmann::ordered_json()>;
    void add(std::string name, Provider provider);
    void addNullable(std::string name, Provider provider);
    void remove(const std::string& name);
    nlohmann::ordered_json snapshot() const;

private:
    struct Field {
        std::string name;
        Provider provider;
        bool showsNull = false;
    };
    void put(std::string name, Provider provider, bool showsNull);
    std::vector<Field> fields_;
};

}  // namespace engine
