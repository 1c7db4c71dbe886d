/*
 * Holds the world generator to two promises: the same input gives the same bytes, and the world
 * files in the content folder are exactly its output. The generator returns paths and texts in
 * memory, so nothing is written to disk here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/worldgen/WorldGenerator.h"

namespace {

// Reads in binary so that line endings are compared as they are stored.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WorldGeneration, TwoRunsGiveTheSameBytes) {
    const auto first = worldgen::generateWorlds();
    const auto second = worldgen::generateWorlds();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].path, second[i].path);
        // Comparing inside EXPECT_TRUE keeps a failure short, where EXPECT_EQ would print both
        // whole files.
        EXPECT_TRUE(first[i].text == second[i].text) << first[i].path << " differs between two runs";
    }
}

// The committed worlds are what the generator makes: a change to one without the other
// fails here. Regenerate with build/worldgen.
TEST(WorldGeneration, CommittedWorldsAreWhatTheGeneratorWrites) {
    const std::filesystem::path content = PARKLINE_CONTENT_DIR;
    std::set<std::string> generated;
    for (const worldgen::GeneratedFile& file : worldgen::generateWorlds()) {
        generated.insert(file.path);
        const std::filesystem::path committed = content / file.path;
        ASSERT_TRUE(std::filesystem::exists(committed)) << file.path << " is not committed; run build/worldgen";
        EXPECT_TRUE(readFile(committed) == file.text) << file.path << " differs from the generator's; run build/worldgen";
    }
    // Nothing stale left behind by an older generator.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "worlds")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // The path is made relative to the content folder and written with forward slashes, the
        // form the generator uses; otherwise the lookup would fail on Windows.
        const std::string relative = std::filesystem::relative(entry.path(), content).generic_string();
        EXPECT_TRUE(generated.count(relative)) << relative << " is not made by the generator";
    }
}

TEST(WorldGeneration, WritesAWorldLanesAndTemplatePerTrafficWorld) {
    std::set<std::string> paths;
    for (const auto& file : worldgen::generateWorlds()) paths.insert(file.path);
    for (const std::string& name : worldgen::worldNames()) {
        EXPECT_TRUE(paths.count("worlds/" + name + "/world.json")) << name;
        EXPECT_TRUE(paths.count("worlds/" + name + "/template.json")) << name;
        // A set counts 0 or 1, so this demands a lane file for each traffic world and forbids one
        // for drift, which has no traffic.
        EXPECT_EQ(paths.count("worlds/" + name + "/lanes.json"), name == "drift" ? 0u : 1u) << name;
    }
}

}  // namespace
