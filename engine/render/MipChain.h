#pragma once

#include <vector>

#include "engine/io/Image.h"

namespace engine {

// The smaller copies of a picture that a texture drawn below half its size samples from, each
// half the one before (rounded down, at least one pixel) down to 1 x 1; the picture itself is
// not among them. Worked out once on the CPU: asking the GL driver for them costs a software
// renderer a shader compile at the first upload and a pass on every upload after it.
//
// A pixel is the average of the two by two above it, weighted by alpha so that the colour of
// see-through pixels (often black) does not darken the edges of a shape.
std::vector<Image> buildMipChain(const Image& picture);

}  // namespace engine
