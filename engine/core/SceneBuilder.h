#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Result.h"

namespace engine {

class Runtime;
class Object;

// Makes objects from the scene format, in one batch, so that awake and onEnable run only when
// every object and reference of the file exists.
//
//   {"objects": [
//     {"name": "Canvas", "id": "canvas", "tag": "Untagged", "active": true,
//      "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//      "components": [{"type": "Button", "enabled": true, "onClick": [...]}],
//      "children": [...]},
//     {"template": "templates/Car.json", "name": "Car", "position": [1, 0, 2]}
//   ]}
//
// A reference field holds "#id" or a path from the file's roots ("Canvas/Main/Play"). A damaged
// or unknown field, an unknown component and a dangling reference are logged as warnings naming
// the file and the field, and the load goes on.
class SceneBuilder : public ReadContext {
public:
    SceneBuilder(Runtime& runtime, std::string file);

    Result<> buildScene(const Json& document);
    Object* buildTemplate(const Json& root, Object* parent, const glm::vec3* position = nullptr,
                          const glm::quat* rotation = nullptr);

    void deferObjectReference(const std::string& reference, std::function<void(Object*)> bind) override;
    AssetCache* assets() override;

private:
    struct Deferred {
        std::string reference;
        std::function<void(Object*)> bind;
        std::string where;
    };

    Object* buildObject(const Json& desc, Object* parent, int depth);
    Object* buildTemplateInstance(const Json& desc, Object* parent, int depth);
    void applyObjectFields(Object& object, const Json& desc);
    void addComponent(Object& object, const Json& desc, const std::string& where);
    Object* resolve(const std::string& reference) const;
    void resolveAll();
    void warn(const std::string& where, const std::string& message);

    Runtime& runtime_;
    std::string file_;
    std::string where_;
    std::vector<Object*> roots_;
    std::map<std::string, Object*> ids_;
    std::vector<Deferred> deferred_;
};

}  // namespace engine
