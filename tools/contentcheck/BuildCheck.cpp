/*
 * Sorts a content folder's JSON files into listed scenes, placed templates and the rest, then
 * loads or builds them in a running game and gathers what goes wrong as problems. listContentFiles
 * comes first, since its lists feed both checkContentFiles and checkScenes. The harness collects
 * log warnings in one shared buffer, so the checks drain it as they go to pin a warning on the
 * path that caused it. A failure is appended to the Problems list and the run goes on with the
 * next file.
 */
#include "tools/contentcheck/BuildCheck.h"

#include <algorithm>
#include <map>

#include "engine/core/JsonFile.h"
#include "engine/core/Runtime.h"
#include "engine/traffic/LaneNetwork.h"
#include "game/assets/CarModelData.h"
#include "game/assets/RimModelData.h"
#include "game/shared/GameMode.h"
#include "game/flow/PlayerCars.h"
#include "game/shared/PersistentData.h"
#include "game/world/WorldAsset.h"
#include "tools/contentcheck/GameHarness.h"
#include "tools/contentcheck/LevelSource.h"
#include "tools/contentcheck/ObjectChecks.h"
#include "tools/contentcheck/PathStrings.h"

namespace contentcheck {

namespace {

constexpr std::size_t kMaxFiles = 20000;
const char* const kBuildList = "scenes/build.json";

void add(Problems& out, Problems more) { out.insert(out.end(), more.begin(), more.end()); }

void addWarnings(GameHarness& harness, const std::string& where, Problems& out) {
    for (std::string& w : harness.takeWarnings()) out.push_back({where, "warning: " + w});
}

// The sanitisers' findings of an asset that has one.
std::vector<std::string> assetProblems(engine::Asset& asset) {
    // prepare() both does the work and returns the findings, so it is called just when prepared()
    // is still false; cars and rims already hold their findings and are simply asked. An asset of
    // another type yields an empty list.
    if (auto* world = dynamic_cast<game::WorldAsset*>(&asset)) return world->prepared() ? std::vector<std::string>{} : world->prepare();
    if (auto* lanes = dynamic_cast<engine::LaneNetwork*>(&asset)) return lanes->prepared() ? std::vector<std::string>{} : lanes->prepare();
    if (auto* car = dynamic_cast<game::CarModelData*>(&asset)) return car->problems();
    if (auto* rim = dynamic_cast<game::RimModelData*>(&asset)) return rim->problems();
    return {};
}

void checkAsset(GameHarness& harness, const std::string& path, Problems& out) {
    // The path does not say which kind of asset it holds, so the base type is asked for and
    // assetProblems tells the kinds apart by cast.
    auto asset = harness.runtime().assets().load(path, typeid(engine::Asset));
    if (!asset) {
        out.push_back({path, asset.error()});
        return;
    }
    for (const std::string& p : assetProblems(**asset)) out.push_back({path, p});
}

// Copies `source` into the scene, checks what it made, and takes it away again.
void buildCopy(GameHarness& harness, const engine::Template& source, const std::string& where, Problems& out) {
    engine::Runtime& runtime = harness.runtime();
    engine::Object* made = runtime.instantiate(source);
    if (!made) {
        out.push_back({where, "cannot be copied into a scene"});
        return;
    }
    add(out, checkBindings(runtime, where));
    add(out, checkMedia(runtime, harness.renderer(), where));
    // Gone before its first frame, so nothing of it starts without the scene it is made for.
    runtime.destroy(*made);
    harness.frame();
}

// The player cars' fittings refer to the car they are added to ("Car/InteriorCameraPoint"), so
// they are built the way the game builds them: added to each car in turn.
using FittingsOwners = std::map<std::string, std::shared_ptr<game::PlayerCars>>;

// Maps a fittings template's path to the PlayerCars asset that uses it, for checkTemplate to look
// up. Files that cannot be read or loaded are passed over silently here because checkContentFiles
// visits the same list and reports them.
FittingsOwners fittingsOwners(GameHarness& harness, const std::vector<std::string>& files) {
    FittingsOwners owners;
    for (const std::string& path : files) {
        auto document = engine::readJsonFile(harness.contentDir() / path);
        if (!document || !document->is_object() || document->value("type", "") != "PlayerCars") continue;
        auto cars = harness.runtime().assets().load<game::PlayerCars>(path);
        if (cars && cars->fittings) owners[cars->fittings->path] = cars;
    }
    return owners;
}

void checkTemplate(GameHarness& harness, const std::string& path, const nlohmann::json& document,
                   const FittingsOwners& owners, Problems& out) {
    add(out, checkPathStrings(document, path, harness.contentDir()));
    // A fittings template is built on the cars and then left, never on its own. With three cars
    // there are up to three copies, labelled by the car's path or, when that entry is null, by its
    // index, as in "car 2".
    if (auto owner = owners.find(path); owner != owners.end()) {
        const game::PlayerCars& cars = *owner->second;
        for (std::size_t i = 0; i < cars.cars.size(); ++i) {
            if (auto car = cars.carTemplate(int(i), "Car"))
                buildCopy(harness, *car, path + " on " + (cars.cars[i] ? cars.cars[i]->path : "car " + std::to_string(i)), out);
        }
        return;
    }
    auto source = harness.runtime().assets().loadTemplate(path);
    if (!source) {
        out.push_back({path, source.error()});
        return;
    }
    buildCopy(harness, **source, path, out);
}

std::vector<std::string> buildList(const std::filesystem::path& contentDir, Problems& problems) {
    auto list = engine::readJsonFile(contentDir / kBuildList);
    std::vector<std::string> scenes;
    // Without a readable array the result is empty, and listContentFiles then puts the scene files
    // among the others, where those with "objects" and no "type" are reported as unlisted.
    if (!list || !list->is_array()) {
        problems.push_back({kBuildList, list ? "expected an array of scene paths" : list.error()});
        return scenes;
    }
    for (const auto& entry : *list) {
        if (entry.is_string()) scenes.push_back(entry.get<std::string>());
        else problems.push_back({kBuildList, "an entry is not a path"});
    }
    return scenes;
}

const char* modeName(game::GameMode::GameType mode) {
    switch (mode) {
        case game::GameMode::GameType::Career: return "Career";
        case game::GameMode::GameType::Checkpoint: return "Checkpoint";
        case game::GameMode::GameType::Drift: return "Drift";
        case game::GameMode::GameType::Free: return "Free";
    }
    return "?";
}

// Every "template" path below `node`, and below the templates it names, into `out`.
void collectPlacedTemplates(const std::filesystem::path& contentDir, const nlohmann::json& node,
                            std::set<std::string>& out) {
    if (node.is_array()) {
        for (const auto& item : node) collectPlacedTemplates(contentDir, item, out);
        return;
    }
    if (!node.is_object()) return;
    if (auto it = node.find("template"); it != node.end() && it->is_string()) {
        const std::string path = it->get<std::string>();
        // insert tells whether the path is new, and the walk goes deeper only then. If A places B
        // and B places A, the second meeting with A stops there, where otherwise the recursion
        // would never end.
        if (out.insert(path).second) {
            if (auto placed = engine::readJsonFile(contentDir / path)) collectPlacedTemplates(contentDir, placed.value(), out);
        }
    }
    for (const char* key : {"objects", "children"}) {
        if (auto it = node.find(key); it != node.end()) collectPlacedTemplates(contentDir, *it, out);
    }
}

}  // namespace

ContentFiles listContentFiles(const std::filesystem::path& contentDir, Problems& problems) {
    ContentFiles files;
    files.scenes = buildList(contentDir, problems);
    std::error_code error;
    std::vector<std::string> all;
    // The error_code forms do not throw when a folder cannot be opened or advanced past: the loop
    // ends, the error is reported below, and the files found so far are still checked.
    for (auto it = std::filesystem::recursive_directory_iterator(contentDir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        if (all.size() >= kMaxFiles) {
            problems.push_back({contentDir.string(), "more than " + std::to_string(kMaxFiles) + " data files"});
            break;
        }
        // A relative path with forward slashes has the same form as kBuildList, which the
        // comparison below depends on.
        all.push_back(std::filesystem::relative(it->path(), contentDir).generic_string());
    }
    if (error) problems.push_back({contentDir.string(), "cannot list: " + error.message()});
    // Directory iteration has no specified order; sorting makes the order of the problems
    // repeatable.
    std::sort(all.begin(), all.end());
    for (const std::string& path : all) {
        if (path == kBuildList || std::find(files.scenes.begin(), files.scenes.end(), path) != files.scenes.end()) continue;
        files.others.push_back(path);
    }
    for (const std::string& scene : files.scenes) {
        if (auto document = engine::readJsonFile(contentDir / scene))
            collectPlacedTemplates(contentDir, document.value(), files.placedTemplates);
    }
    return files;
}

Problems checkContentFiles(GameHarness& harness, const std::vector<std::string>& files,
                           const std::set<std::string>& placedTemplates) {
    Problems out;
    harness.takeWarnings();  // the harness's own start-up; the scene check reads the build list
    // The car fittings only make sense merged into a car (they point at the car's own parts):
    // they are built on each car in turn, as the game adds them.
    const FittingsOwners owners = fittingsOwners(harness, files);
    // Drained here so that warnings from loading the PlayerCars assets are not charged to the
    // first file of the loop.
    addWarnings(harness, "player cars", out);
    for (const std::string& path : files) {
        // The order of the tests decides the kind: "type" wins over "objects", so a file with both
        // is loaded as an asset, and one with "objects" alone is a scene missing from the build
        // list. What remains is a template, placed by a scene or standing alone.
        auto document = engine::readJsonFile(harness.contentDir() / path);
        if (!document) {
            out.push_back({path, document.error()});
        } else if (!document->is_object()) {
            out.push_back({path, "neither an asset nor a template (not a JSON object)"});
        } else if (document->contains("type")) {
            checkAsset(harness, path, out);
        } else if (document->contains("objects")) {
            out.push_back({path, "a scene that " + std::string(kBuildList) + " does not list"});
        } else if (placedTemplates.count(path)) {
            add(out, checkPathStrings(*document, path, harness.contentDir()));  // built with its scene
        } else {
            checkTemplate(harness, path, *document, owners, out);
        }
        addWarnings(harness, path, out);
    }
    return out;
}

Problems checkScenes(GameHarness& harness, const std::vector<std::string>& scenes, const LevelRules& rules,
                     LevelCounts& counts) {
    Problems out;
    engine::Runtime& runtime = harness.runtime();
    harness.takeWarnings();
    using Mode = game::GameMode::GameType;
    for (std::size_t index = 0; index < scenes.size(); ++index) {
        const std::string& path = scenes[index];
        if (auto document = engine::readJsonFile(harness.contentDir() / path)) {
            add(out, checkPathStrings(*document, path, harness.contentDir()));
        }
        // The menu opens once; a later scene once for each mode, level 1 of each list chosen.
        const std::vector<Mode> modes = index == 0 ? std::vector<Mode>{Mode::Career}
                                                   : std::vector<Mode>{Mode::Career, Mode::Checkpoint, Mode::Drift, Mode::Free};
        // Index 0 is the menu, so three listed scenes make 1 + 4 + 4 = 9 loads.
        for (Mode mode : modes) {
            const std::string where = index == 0 ? path : path + " (" + modeName(mode) + ")";
            // The mode and the chosen levels are set before the load, so that the scene finds them
            // when it starts.
            game::GameMode::gameType = mode;
            if (game::PersistentData* record = game::PersistentData::instance.get()) {
                record->selectedCareerLevel = 1;
                record->selectedCheckpointLevel = 1;
            }
            // The position in the list doubles as the build index, so `scenes` has to keep the
            // build list's order.
            if (const engine::Result<> loaded = runtime.loadSceneNow(static_cast<int>(index)); !loaded) {
                out.push_back({where, "does not load: " + loaded.error()});
                addWarnings(harness, where, out);
                continue;
            }
            harness.frame();
            // This drain takes what loading and the first frame logged; the one after the checks
            // takes what they set off themselves.
            addWarnings(harness, where, out);
            add(out, checkBindings(runtime, where));
            add(out, checkMedia(runtime, harness.renderer(), where));
            add(out, checkLevelsOfScene(harness, mode, rules, counts));
            addWarnings(harness, where, out);
        }
    }
    // gameType is static and outlives this call, so it is put back to Career rather than left at
    // the last mode run.
    game::GameMode::gameType = Mode::Career;
    return out;
}

}  // namespace contentcheck
