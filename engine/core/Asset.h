#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// Data loaded once per run and shared by every scene that names it (a car catalogue, a level
// list, a template). Changing a loaded asset changes it for every user: that is how a colour
// chosen in the garage reaches the car in the driving scene.
class Asset {
public:
    virtual ~Asset() = default;
    // The content-relative path it was loaded from ("assets/CarData.json"), empty if made in code.
    std::string path;
};

// A template (prefab): an object tree in the scene format, copied into a scene by
// Runtime::instantiate.
class Template : public Asset {
public:
    nlohmann::json root;  // one object description
};

}  // namespace engine
