/*
 * Turns the driving scene that is loaded into input for the level checks. checkLevelsOfScene finds
 * the scene's set-up component through its static instance, so the scene must be loaded before the
 * call, and the mode then decides what is read from it. Drift and Free test the starts listed here
 * and compare them with what the set-up really chose. Career loads the worlds, reads the bay from
 * the finish template's JSON and copies each car template once to learn its boxes. Anything
 * missing in the set-up joins the same Problems list as the results of the checks.
 */
#include "tools/contentcheck/LevelSource.h"

#include <cmath>
#include <map>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/flow/InstantiateManager.h"
#include "game/world/WorldAsset.h"
#include "tools/contentcheck/Footprint.h"
#include "tools/contentcheck/GameHarness.h"

namespace contentcheck {

ModeStart driftStart() { return {"the drift start", {-138.0f, 0.0f, 163.0f}, 180.0f}; }

// The order matters: the set-up's freeStartIndex is used as an index into this list, so entry n
// has to be the start the game uses for n.
std::vector<ModeStart> freeStarts() {
    return {{"free start 0", {-110.0f, 0.0f, 30.0f}, -90.0f},
            {"free start 1", {257.0f, 0.0f, 115.0f}, 180.0f},
            {"free start 2", {264.0f, 0.0f, 254.0f}, 90.0f},
            {"free start 3", {182.0f, 0.0f, 278.0f}, 90.0f},
            {"free start 4", {72.0f, 0.0f, 155.0f}, 180.0f}};
}

namespace {

// The world file a world template's builder names.
std::string worldPathOf(const nlohmann::json& object, int depth = 0) {
    // The depth limit ends the recursion on a very deep template: the root is depth 0, and objects
    // down to depth 16 are looked at. An object's own components come before its children, and the
    // first path found wins.
    if (!object.is_object() || depth > 16) return {};
    if (auto components = object.find("components"); components != object.end() && components->is_array()) {
        for (const auto& c : *components) {
            if (c.is_object() && c.value("type", "") == "WorldBuilder" && c.contains("world") && c["world"].is_string())
                return c["world"].get<std::string>();
        }
    }
    if (auto children = object.find("children"); children != object.end() && children->is_array()) {
        for (const auto& child : *children) {
            if (std::string path = worldPathOf(child, depth + 1); !path.empty()) return path;
        }
    }
    return {};
}

// Returns the world ready for road queries, or null after adding one problem. The error text stays
// empty when the template names no path or when the asset that loaded is not a WorldAsset, and the
// message then ends without a reason.
std::shared_ptr<game::WorldAsset> worldOf(engine::Runtime& runtime, const std::shared_ptr<engine::Template>& source,
                                          const std::string& what, Problems& out) {
    if (!source) {
        out.push_back({"level set-up", what + " is not set"});
        return nullptr;
    }
    const std::string path = worldPathOf(source->root);
    std::string error;
    std::shared_ptr<game::WorldAsset> world;
    if (!path.empty()) {
        auto loaded = runtime.assets().load(path, typeid(game::WorldAsset));
        if (loaded) world = std::dynamic_pointer_cast<game::WorldAsset>(loaded.value());
        else error = loaded.error();
    }
    if (!world) {
        out.push_back({source->path, what + " names no world it can load" + (error.empty() ? "" : ": " + error)});
        return nullptr;
    }
    // The same world may be asked for more than once, so the work is done only if it has not been
    // done yet.
    if (!world->prepared()) world->prepare();
    return world;
}

// The ground size of the finish's "Bay" child, or nullopt.
std::optional<glm::vec2> baySizeOf(const engine::Template& finish) {
    // Only direct children of the template's root are searched. Of the three sizes the first and
    // the last are taken, the extents along x and z: a sizeM of [2.6, 0.1, 5.4] gives 2.6 by 5.4.
    // A Bay without a usable size is passed over and the search goes on.
    const auto& children = finish.root.value("children", nlohmann::json::array());
    for (const auto& child : children) {
        if (!child.is_object() || child.value("name", "") != "Bay") continue;
        for (const auto& c : child.value("components", nlohmann::json::array())) {
            if (!c.is_object() || c.value("type", "") != "ShapeMesh") continue;
            const auto& size = c.value("sizeM", nlohmann::json());
            if (size.is_array() && size.size() == 3 && size[0].is_number() && size[2].is_number())
                return glm::vec2(size[0].get<float>(), size[2].get<float>());
        }
    }
    return std::nullopt;
}

struct LocalRect {
    glm::vec3 centre;
    glm::vec2 size;
    float headingDegrees;
};

// The solid boxes of a level car, in the car's own frame: copied once at the origin.
std::vector<LocalRect> solidBoxesOf(engine::Runtime& runtime, const engine::Template& source) {
    std::vector<LocalRect> out;
    // Placed at the origin without rotation (glm::quat takes w first), so the world positions read
    // below are also positions in the car's own frame.
    engine::Object* made = runtime.instantiate(source, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!made) return out;
    for (engine::Collider* collider : made->getComponentsInChildren<engine::Collider>(true)) {
        // Triggers do not block anything, and only boxes can be turned into ground rectangles
        // here.
        if (collider->isTrigger || collider->shape != "box") continue;
        const engine::Transform& t = collider->transform();
        // The w of 1 makes the matrix apply its translation as well, so a collider on an offset
        // child lands where that child is.
        const glm::vec3 centre = glm::vec3(t.worldMatrix() * glm::vec4(collider->center, 1.0f));
        out.push_back({centre, {collider->size.x, collider->size.z}, headingOf(t.rotation())});
    }
    // The list holds plain values, so the copy is no longer needed. It is freed by the frame at
    // the end of checkLevelsOfScene.
    runtime.destroy(*made);
    return out;
}

void compareStart(const game::InstantiateManager& setUp, const ModeStart& expected, const std::string& where,
                  Problems& out) {
    // The remainder brings the difference into -180 to 180, so equal directions written
    // differently agree: 180 against -179.8 differs by 359.8, which becomes a gap of 0.2 and
    // passes the half degree allowed.
    const float headingGap = std::fabs(std::remainder(headingOf(setUp.carRot) - expected.headingDegrees, 360.0f));
    if (groundDistance(setUp.carPos, expected.positionM) > 0.01f || headingGap > 0.5f)
        out.push_back({where, "the set-up starts the car away from " + expected.name + ", which was checked"});
}

}  // namespace

Problems checkLevelsOfScene(GameHarness& harness, game::GameMode::GameType mode, const LevelRules& rules,
                            LevelCounts& counts) {
    Problems out;
    game::InstantiateManager* setUp = game::InstantiateManager::instance.get();
    if (!setUp) return out;
    engine::Runtime& runtime = harness.runtime();
    using Mode = game::GameMode::GameType;

    if (mode == Mode::Drift) {
        if (auto world = worldOf(runtime, setUp->driftMap, "driftMap", out)) {
            auto more = checkModeStarts(*world, {driftStart()}, rules);
            out.insert(out.end(), more.begin(), more.end());
            counts.modeStarts += 1;
        }
        // Runs even when the world did not load, since it needs only the set-up's own numbers.
        compareStart(*setUp, driftStart(), "Drift", out);
        return out;
    }
    if (mode == Mode::Free) {
        if (auto world = worldOf(runtime, setUp->freeMap, "freeMap", out)) {
            auto more = checkModeStarts(*world, freeStarts(), rules);
            out.insert(out.end(), more.begin(), more.end());
            counts.modeStarts += freeStarts().size();
        }
        const auto starts = freeStarts();
        // All the starts were checked on the road above, but the set-up holds just the one it
        // drew, so only that one can be compared. The range test comes first because the index is
        // used directly.
        if (setUp->freeStartIndex < 0 || std::size_t(setUp->freeStartIndex) >= starts.size())
            out.push_back({"Free", "the set-up drew free start " + std::to_string(setUp->freeStartIndex)});
        else
            compareStart(*setUp, starts[std::size_t(setUp->freeStartIndex)], "Free", out);
        return out;
    }
    if (mode != Mode::Career) return out;  // both level lists are checked once, from Career

    LevelSetting setting;
    // Keeps the worlds alive until the function returns, as setting.maps holds bare pointers to
    // them.
    std::vector<std::shared_ptr<game::WorldAsset>> worlds;
    for (std::size_t i = 0; i < setUp->maps.size(); ++i) {
        if (auto world = worldOf(runtime, setUp->maps[i], "maps[" + std::to_string(i) + "]", out)) {
            worlds.push_back(world);
            setting.maps.push_back(world.get());
        }
    }
    // If the second of three worlds failed, setting.maps would hold the first and third, and level
    // index 1 would be measured on the third. The failed world has already been reported by
    // worldOf.
    if (setting.maps.size() != setUp->maps.size()) return out;  // level k would meet the wrong world
    if (setUp->finishPrefab) {
        // The default size from LevelSetting stays in place when the template gives none.
        if (auto size = baySizeOf(*setUp->finishPrefab)) setting.baySizeM = *size;
        else out.push_back({setUp->finishPrefab->path, "has no \"Bay\" child with a ShapeMesh size"});
    }
    if (setUp->levelData) {
        std::map<int, std::vector<LocalRect>> boxes;
        const auto& templates = setUp->levelData->levelCars;
        for (std::size_t i = 0; i < templates.size(); ++i) {
            // An unset template gets no entry in boxes but still counts in levelCars.size(). A
            // level that names it therefore passes the index test in checkBay and finds no
            // footprint.
            if (templates[i]) boxes[int(i)] = solidBoxesOf(runtime, *templates[i]);
            else out.push_back({setUp->levelData->path, "levelCars[" + std::to_string(i) + "] is not set"});
        }
        // Holds boxes by reference, so it may be called only inside this block. checkCareerLevels
        // does that below, and checkCheckpointLevels does not use carFootprints.
        setting.carFootprints = [&boxes](int index, const game::Placement& at) {
            std::vector<game::GroundRect> rects;
            auto it = boxes.find(index);
            if (it == boxes.end()) return rects;
            const float heading = headingOf(at.rotation);
            for (const LocalRect& box : it->second) {
                // Takes the box from the car's frame to the world: turn the offset, then add the
                // car's position. An unturned car at (10, 0, 5) with a box centred at (0, 0, 1)
                // covers ground around (10, 6). The headings simply add up, which holds for cars
                // turned about the vertical axis.
                const glm::vec3 centre = at.position + at.rotation * box.centre;
                rects.push_back({{centre.x, centre.z}, box.size, heading + box.headingDegrees});
            }
            return rects;
        };
        auto more = checkCareerLevels(*setUp->levelData, setting, rules);
        counts.careerLevels += setUp->levelData->levels.size();
        out.insert(out.end(), more.begin(), more.end());
    } else {
        out.push_back({"level set-up", "levelData is not set"});
    }
    if (setUp->checkpointData) {
        auto more = checkCheckpointLevels(*setUp->checkpointData, setting, rules);
        counts.checkpointLevels += setUp->checkpointData->cpLevels.size();
        out.insert(out.end(), more.begin(), more.end());
    } else {
        out.push_back({"level set-up", "checkpointData is not set"});
    }
    harness.frame();  // frees the parked cars copied for their footprints
    return out;
}

}  // namespace contentcheck
