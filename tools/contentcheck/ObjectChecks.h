#pragma once

#include <string>

#include "tools/contentcheck/Problem.h"

namespace engine {
class Renderer;
class Runtime;
}  // namespace engine

namespace contentcheck {

// Checks of what a load left in the runtime, over every object, active or not.

// Every button and pointer binding has its target and the target has the component and the
// operation the binding calls ("UIManager.OpenGarage"): a press would otherwise only warn.
Problems checkBindings(engine::Runtime& runtime, const std::string& where);

// Every sound a component names (a field whose name holds "clip") decodes from the sounds
// folder, and every picture (a "sprite" or "texture" field) decodes from the content folder,
// through the loaders the game uses.
Problems checkMedia(engine::Runtime& runtime, engine::Renderer& renderer, const std::string& where);

}  // namespace contentcheck
