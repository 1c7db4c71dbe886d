/*
 * Checks a mesh's indices before others read vertices through them; an empty mesh passes.
 */
#include "engine/render/MeshData.h"

namespace engine {

bool MeshData::valid() const {
    if (indices.size() % 3 != 0) return false;
    for (std::uint32_t index : indices) {
        if (index >= vertices.size()) return false;
    }
    return true;
}

}  // namespace engine
