#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"
#include "tests/tools/contentcheck/ContentFolder.h"
#include "tools/contentcheck/ContentCheck.h"

namespace contentcheck {
namespace {

// The shipped content with its career levels replaced, checked end to end: the levels reach
// the checks through the driving scene's set-up, its worlds, its finish and the colliders of
// the parked-car templates.
TEST(WholeContent, LevelFaultsAreFoundThroughTheDrivingScene) {
    testing::ContentFolder folder;
    std::filesystem::copy(PARKLINE_CONTENT_DIR, folder.path(), std::filesystem::copy_options::recursive |
                                                                    std::filesystem::copy_options::overwrite_existing);
    // A parked car: a 1.8 x 4.4 m solid box.
    folder.write("assets/LevelCars/TestCar.json", R"({"name": "Parked", "tag": "Engel", "components": [
        {"type": "Collider", "size": [1.8, 1.5, 4.4], "center": [0, 0.75, 0]}]})");
    auto levels = engine::readJsonFile(folder.path() / "assets/LevelData.json");
    ASSERT_TRUE(levels) << levels.error();
    nlohmann::json level = (*levels)["levels"][0];  // career 1, on downtown
    const float startX = level["carPosition"]["position"][0].get<float>() + 40.0f;
    level["carPosition"]["position"][0] = startX;  // 40 m into the blocks beside the street
    // Arrays of one are made explicitly: `{x}` alone is read as a copy of x by some compilers.
    level["levelCars"] = nlohmann::json::array({{{"levelCarIndex", 0}, {"pos", level["finishPos"]}}});
    level.erase("route");
    (*levels)["levelCars"] = nlohmann::json::array({"assets/LevelCars/TestCar.json"});
    (*levels)["levels"] = nlohmann::json::array({level});
    folder.write("assets/LevelData.json", levels->dump(1));

    const CheckSummary summary = checkContent(folder.path());
    std::vector<std::string> career;
    std::string all;
    for (const Problem& p : summary.problems) {
        all += describe(p) + "\n";
        if (p.where.rfind("career", 0) == 0) career.push_back(describe(p));
    }
    char start[48];
    std::snprintf(start, sizeof start, "(%.1f, ", startX);
    ASSERT_EQ(career.size(), 2u) << all;
    EXPECT_EQ(career[0].rfind(std::string("career 1: the car start at ") + start, 0), 0u) << career[0];
    EXPECT_NE(career[0].find("is off the road of downtown"), std::string::npos) << career[0];
    EXPECT_EQ(career[1].rfind("career 1: the bay overlaps parked car 0 at", 0), 0u) << career[1];
    EXPECT_EQ(summary.problems.size(), career.size()) << all;
    EXPECT_EQ(summary.levels.careerLevels, 1u);
    EXPECT_EQ(summary.levels.modeStarts, 6u);  // the drift start and the five free ones
}

}  // namespace
}  // namespace contentcheck
