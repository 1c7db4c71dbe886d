/*
 * Looks for cars and rims that duplicate one another. They are reduced to text keys, taken from
 * the catalogue figures, the parameter files and the generated meshes, and checkDistinct reports
 * items whose keys match. checkCarsAndRims compares parameters and meshes separately because two
 * different parameter files can still give the same shape. A model file that fails is reported and
 * skipped, and the rest are still compared.
 */
#include "tools/contentcheck/CatalogueCheck.h"

#include <cstdio>
#include <map>

#include "engine/core/AssetCache.h"
#include "engine/core/JsonFile.h"
#include "game/assets/CarModelData.h"
#include "game/assets/CarTemplate.h"
#include "game/assets/RimModelData.h"
#include "game/assets/WheelGenerator.h"
#include "game/garage/CarData.h"

namespace contentcheck {

Problems checkDistinct(const std::vector<Distinct>& items, const std::string& aspect) {
    Problems out;
    std::map<std::string, std::string> firstWithKey;
    for (const Distinct& item : items) {
        // emplace leaves an existing entry alone, so the first holder of a key stays: if A, B and
        // C share one, B and C are each reported as the same as A.
        auto [it, added] = firstWithKey.emplace(item.key, item.name);
        if (!added) out.push_back({item.name, "the same " + aspect + " as " + it->second});
    }
    return out;
}

std::string meshKey(const engine::MeshData& mesh) {
    std::uint64_t hash = 1469598103934665603ull;
    // Each byte is xored in and the product wraps modulo 2^64, which unsigned arithmetic defines,
    // so the result depends on the order of the vertices and indices as well as on their values.
    auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    // The position alone is hashed, so meshes that differ just in other vertex data still get
    // equal keys.
    for (const engine::Vertex& v : mesh.vertices) mix(&v.position, sizeof v.position);
    mix(mesh.indices.data(), mesh.indices.size() * sizeof(std::uint32_t));
    char text[48];
    // The index count leads the key, so a hash collision matters only between meshes with equally
    // many indices. At most 20 digits, a colon, 16 hex digits and the terminator make 38
    // characters, which fit the 48.
    std::snprintf(text, sizeof text, "%zu:%016llx", mesh.indices.size(), static_cast<unsigned long long>(hash));
    return text;
}

namespace {

// The parameter file as written, without its type (and, for rims, the name): what the model
// is made from.
bool parameterKey(engine::AssetCache& assets, const std::string& path, const char* ignored, std::string& key,
                  Problems& out) {
    auto document = engine::readJsonFile(assets.resolve(path));
    if (!document || !document->is_object()) {
        out.push_back({path, document ? "not a JSON object" : document.error()});
        return false;
    }
    document->erase("type");
    if (ignored) document->erase(ignored);
    // The parsed document is dumped rather than the file's text, so spacing and member order do
    // not count: the JSON library keeps members sorted by name.
    key = document->dump();
    return true;
}

std::string featureKey(const game::CarFeature& f) {
    char text[96];
    // Four decimals set how close counts as alike: 0.50001 and 0.50004 both print as 0.5000 and
    // give equal keys.
    std::snprintf(text, sizeof text, "engine %.4f brake %.4f handling %.4f", f.engine, f.brake, f.handling);
    return text;
}

}  // namespace

Problems checkCarsAndRims(engine::AssetCache& assets) {
    Problems out;
    auto loaded = assets.load("assets/CarData.json", typeid(game::CarData));
    auto catalogue = loaded ? std::dynamic_pointer_cast<game::CarData>(loaded.value()) : nullptr;
    if (!catalogue) {
        out.push_back({"assets/CarData.json", loaded.error()});
    } else {
        std::vector<Distinct> features;
        for (std::size_t i = 0; i < catalogue->carFeatures.size(); ++i) {
            const game::CarFeature& f = catalogue->carFeatures[i];
            features.push_back({"assets/CarData.json: car " + std::to_string(i) + " (" + f.name + ")", featureKey(f)});
        }
        auto same = checkDistinct(features, "catalogue features");
        out.insert(out.end(), same.begin(), same.end());
        if (catalogue->carFeatures.size() != std::size_t(game::kCarCount))
            out.push_back({"assets/CarData.json", "has " + std::to_string(catalogue->carFeatures.size()) +
                                                      " cars, the garage shows " + std::to_string(game::kCarCount)});
    }

    std::vector<Distinct> carParameters, carMeshes;
    for (int i = 0; i < game::kCarCount; ++i) {
        const std::string path = game::carModelPath(i);
        std::string key;
        if (!parameterKey(assets, path, nullptr, key, out)) continue;
        // Added before the model is loaded, so a car whose model fails still takes part in the
        // parameter comparison.
        carParameters.push_back({path, key});
        auto loadedModel = assets.load(path, typeid(game::CarModelData));
        auto model = loadedModel ? std::dynamic_pointer_cast<game::CarModelData>(loadedModel.value()) : nullptr;
        if (!model) {
            out.push_back({path, loadedModel.error()});
            continue;
        }
        carMeshes.push_back({path, meshKey(model->meshes().body)});
    }
    for (auto& p : checkDistinct(carParameters, "model parameters")) out.push_back(p);
    for (auto& p : checkDistinct(carMeshes, "body mesh")) out.push_back(p);

    std::vector<Distinct> rimParameters, rimMeshes;
    for (int r = 0; r < game::kRimCount; ++r) {
        const std::string path = game::rimPath(r);
        std::string key;
        if (!parameterKey(assets, path, "name", key, out)) continue;
        rimParameters.push_back({path, key});
        auto loadedRim = assets.load(path, typeid(game::RimModelData));
        auto rim = loadedRim ? std::dynamic_pointer_cast<game::RimModelData>(loadedRim.value()) : nullptr;
        if (!rim) {
            out.push_back({path, loadedRim.error()});
            continue;
        }
        // The second argument is the same default for each rim, so the wheels can differ by their
        // rim alone.
        rimMeshes.push_back({path, meshKey(game::generateWheel(rim->safeRim(), {}))});
    }
    for (auto& p : checkDistinct(rimParameters, "rim parameters")) out.push_back(p);
    for (auto& p : checkDistinct(rimMeshes, "wheel mesh")) out.push_back(p);
    return out;
}

}  // namespace contentcheck
