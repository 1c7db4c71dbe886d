#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The "World" asset and the "WorldBuilder" component (field "world": the world file's path).
void registerWorldTypes(engine::TypeRegistry& types);

}  // namespace game
