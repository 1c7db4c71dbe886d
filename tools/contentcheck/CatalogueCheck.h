#pragma once

#include <string>
#include <vector>

#include "engine/render/MeshData.h"
#include "tools/contentcheck/Problem.h"

namespace engine {
class AssetCache;
}

namespace contentcheck {

// One thing of a set that must differ from the others, by what it looks like (`key`).
struct Distinct {
    std::string name;  // "cars/Car03.json"
    std::string key;   // equal keys mean the two cannot be told apart
};

// One problem for every later item whose key an earlier one already has, naming both and
// what makes them equal (`aspect`: "catalogue features", "model parameters", "mesh").
Problems checkDistinct(const std::vector<Distinct>& items, const std::string& aspect);

// A key of a mesh's triangles: the bytes of its positions and indices, hashed.
std::string meshKey(const engine::MeshData& mesh);

// No two cars of the catalogue alike in their features (engine, brake, handling), their model
// parameters or their generated body, and no two rims alike in their parameters (the name
// aside) or their generated wheel. Missing or unreadable files are problems too.
Problems checkCarsAndRims(engine::AssetCache& assets);

}  // namespace contentcheck
