#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips everything below this object to its rectangle's box on screen, for drawing and for
// pointers alike: a scrolled-away cell can be neither seen nor pressed.
class RectMask : public Component {};

}  // namespace engine
