/*
 * Checks that damaged world data is cut down to something usable instead of stopping the game. The
 * parameterised test writes a broken file to a temporary folder, loads it, prepares it and runs
 * the built scene for a few frames. The plain tests fill the asset's lists by hand instead, so
 * that the exact number of reported problems and surviving records can be checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "WorldFixture.h"
#include "engine/core/Object.h"
#include "game/world/WorldBuilder.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace worldtest;

// Damaged world files load, lose what cannot be used, and still build.
class DamagedWorld : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(DamagedWorld, LoadsWhatIsUsableAndBuilds) {
    const auto [label, body] = GetParam();
    const testsupport::TestFolder content;
    const std::filesystem::path dir = content / "worlds";
    std::filesystem::create_directories(dir);
    const std::string file = std::string("damaged_") + label + ".json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the cache opens the file.
    std::ofstream(dir / file) << "{\"type\": \"World\", " << body << "}";

    WorldRuntime fixture;
    // A separate cache is needed because the runtime reads the real content folder. It shares the
    // runtime's types, so WorldAsset is already registered.
    engine::AssetCache cache(fixture.runtime->types(), fixture.log, content.path());

    auto world = cache.load<game::WorldAsset>("worlds/" + file);
    ASSERT_TRUE(world) << label;
    world->prepare();
    for (const game::Building& b : world->buildings) {
        EXPECT_GT(b.heightM, 0.0f);
        EXPECT_LE(b.heightM, 500.0f);
        EXPECT_GT(b.footprint.sizeM.x, 0.0f);
        EXPECT_LE(std::fabs(b.footprint.centreM.x), game::WorldAsset::kMaxCoordinateM);
    }
    for (const game::Prop& p : world->props) EXPECT_LE(p.scale, 10.0f);
    engine::Object& root = fixture.build(world);
    EXPECT_TRUE(root.getComponent<game::WorldBuilder>()->built()) << label;
    // A few frames show that the built scene also runs, not just that building it returned.
    for (int i = 0; i < 3; ++i) fixture.runtime->frame(0.02f);
}

// The first string of each pair becomes both the file name and the test's name, so it must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedWorld,
    ::testing::Values(
        std::pair{"far", R"("buildings": [{"rect": {"centre": [1e30, 0], "size": [10, 10]}, "height": 10}])"},
        std::pair{"negative", R"("buildings": [{"rect": {"centre": [0, 0], "size": [-10, 5]}, "height": -3}])"},
        std::pair{"tall", R"("buildings": [{"rect": {"centre": [0, 0], "size": [10, 10]}, "height": 1e9, "floor": 0.001}])"},
        std::pair{"roofName", R"("buildings": [{"rect": {"centre": [0, 0], "size": [10, 10]}, "roof": "dome"}])"},
        std::pair{"wrongTypes", R"("roads": "many", "props": [1, 2, 3], "lights": [{"id": 7}], "ground": [0])"},
        std::pair{"bigProp", R"("props": [{"kind": "crane", "at": [0, 0, 0], "scale": 1e6}, {"kind": "ufo", "at": [0, 0, 0]}])"},
        std::pair{"hugeGround", R"("ground": {"centre": [0, 0], "size": [1e12, 1e12]}, "slabs": [{"rect": {"centre": [0, 0], "size": [5, 5]}, "height": 1e7}])"},
        std::pair{"lightLoop", R"("lights": [{"id": "a", "phaseOf": "b"}, {"id": "b", "phaseOf": "a"}, {"id": "", "at": [0, 0, 0]}])"},
        std::pair{"empty", R"("name": "nothing")"}),
    [](const auto& info) { return std::string(info.param.first); });

TEST(WorldAsset, PrepareDropsBrokenRecordsAndSaysSo) {
    game::WorldAsset w;
    w.buildings.push_back({});
    // NaN in the centre makes this record unusable, while the default building before it is kept.
    // With the prop's z of 9e9 that makes two problems.
    w.buildings.push_back({{{std::nanf(""), 0}, {5, 5}, 0}});
    w.props.push_back({game::PropKind::Tree, {0, 0, 9e9f}});
    w.spawns.push_back({"ok", {1, 0, 2}, 90});
    const auto problems = w.prepare();
    EXPECT_EQ(problems.size(), 2u);
    EXPECT_EQ(w.buildings.size(), 1u);
    EXPECT_TRUE(w.props.empty());
    EXPECT_EQ(w.spawns.size(), 1u);
    EXPECT_TRUE(w.prepare().empty()) << "a second prepare finds nothing left to fix";
}

TEST(WorldAsset, PrepareTrimsListsBeyondTheLimit) {
    game::WorldAsset w;
    // Five records too many must give one message for the whole list, not one for each record cut.
    w.markings.resize(game::WorldAsset::kMaxRecords + 5);
    const auto problems = w.prepare();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(w.markings.size(), game::WorldAsset::kMaxRecords);
}

}  // namespace
