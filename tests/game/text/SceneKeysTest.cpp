/*
 * Gathers every text key that the scene and template JSON files ask for, then looks each one up in
 * the English and Turkish tables. Keys are kept with the file they came from, so a failure names
 * the place to mend. The tables go through the same TextCatalog reading as in the game code, so a
 * damaged one fails here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "game/text/TextCatalog.h"

namespace {

namespace fs = std::filesystem;

// Every key a label in the scene data or a template asks for ("Key" of UILocalization,
// "Keys" of UILocalizationKeys), with the file it came from.
void collectKeys(const nlohmann::json& node, const std::string& file, std::set<std::pair<std::string, std::string>>& out) {
    // The type of each value is tested before it is used, so a node of another shape is passed
    // over instead of throwing.
    if (node.is_object()) {
        auto type = node.find("type");
        if (type != node.end() && type->is_string()) {
            if (*type == "UILocalization" && node.contains("Key") && node["Key"].is_string())
                out.insert({node["Key"].get<std::string>(), file});
            if (*type == "UILocalizationKeys" && node.contains("Keys") && node["Keys"].is_array()) {
                for (const auto& key : node["Keys"]) {
                    if (key.is_string()) out.insert({key.get<std::string>(), file});
                }
            }
        }
        // The walk goes on into the children of a matched node as well, so labels nested at any
        // depth are found. The set drops repeats of a key within one file.
        for (const auto& [name, child] : node.items()) collectKeys(child, file, out);
    } else if (node.is_array()) {
        for (const auto& child : node) collectKeys(child, file, out);
    }
}

// A file that cannot be opened gives empty bytes, which are refused like an empty table. The
// expectation then fails, and an empty table is returned so that the test can go on and report
// each key.
game::TextTable readTable(const fs::path& file, engine::Log& log) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto table = game::TextCatalog::ReadTable(bytes.str(), file.string(), {}, log);
    EXPECT_TRUE(table.has_value()) << file;
    return table.value_or(game::TextTable{});
}

}  // namespace

TEST(SceneTextKeys, EveryLabelInTheContentHasATextInEveryLanguage) {
    const fs::path content = PARKLINE_CONTENT_DIR;
    engine::Log log;
    log.setQuiet(true);
    std::set<std::pair<std::string, std::string>> keys;
    for (const char* folder : {"scenes", "templates"}) {
        if (!fs::exists(content / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(content / folder)) {
            if (entry.path().extension() != ".json") continue;
            auto document = engine::readJsonFile(entry.path());
            ASSERT_TRUE(document) << document.error();
            collectKeys(*document, fs::relative(entry.path(), content).string(), keys);
        }
    }
    // Without this, a wrong folder or a renamed component type would leave no keys and the test
    // would pass without checking anything.
    ASSERT_FALSE(keys.empty()) << "no key-bound labels found in the content";
    for (const char* language : {"English", "Turkish"}) {
        game::TextTable table = readTable(content / "Localization" / (std::string(language) + ".csv"), log);
        for (const auto& [key, file] : keys) {
            // An empty text counts as missing, since the label would show nothing.
            auto it = table.find(key);
            EXPECT_TRUE(it != table.end() && !it->second.empty())
                << language << " has no text for \"" << key << "\" used in " << file;
        }
    }
}
