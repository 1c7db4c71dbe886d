/*
 * Checks how duplicate cars and rims are reported, first on bare pairs of label and value, then on
 * real content. Each content case copies the shipped cars and car data into a folder of its own,
 * damages it, opens it through a GameHarness and compares the problem lines with the expected
 * texts in order. The damage has to come before the harness, so that whatever gets loaded is the
 * damaged content.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"
#include "engine/core/Runtime.h"
#include "tests/tools/contentcheck/ContentFolder.h"
#include "tools/contentcheck/CatalogueCheck.h"
#include "tools/contentcheck/GameHarness.h"

namespace contentcheck {
namespace {

// The first text of each pair is the label, the second the value compared. Value 1 is held by a, c
// and d, so c and d both point back to a rather than d to c, and the problems come in input order.
TEST(CheckDistinct, EveryLaterTwinIsNamedWithTheFirst) {
    const Problems problems = checkDistinct({{"a", "1"}, {"b", "2"}, {"c", "1"}, {"d", "1"}, {"e", "2"}}, "paint");
    std::vector<std::string> lines;
    for (const Problem& p : problems) lines.push_back(describe(p));
    EXPECT_EQ(lines, (std::vector<std::string>{"c: the same paint as a", "d: the same paint as a", "e: the same paint as b"}));
    EXPECT_TRUE(checkDistinct({{"a", "1"}, {"b", "2"}}, "paint").empty());
}

// Edits one JSON data file of the folder in place (comments are lost, which the loader allows).
void edit(const testing::ContentFolder& folder, const std::string& file, const std::function<void(nlohmann::json&)>& change) {
    auto document = engine::readJsonFile(folder.path() / file);
    // A fatal assertion returns only from this helper: on a read error the file stays as it was
    // and the calling test goes on.
    ASSERT_TRUE(document) << document.error();
    change(*document);
    folder.write(file, document->dump(1));
}

struct TwinCase {
    const char* name;
    std::function<void(const testing::ContentFolder&)> damage;
    std::vector<std::string> expected;  // a text of every problem line, in order
};

TEST(CarsAndRims, TwinsAreFoundByFeaturesParametersAndMeshes) {
    const std::vector<TwinCase> cases = {
        {"as shipped", [](const testing::ContentFolder&) {}, {}},
        {"a car file copied over another",
         [](const testing::ContentFolder& f) { f.copyWithin("cars/Car05.json", "cars/Car09.json"); },
         {"cars/Car09.json: the same model parameters as cars/Car05.json",
          "cars/Car09.json: the same body mesh as cars/Car05.json"}},
        {"two cars with the same engine, brake and handling",
         [](const testing::ContentFolder& f) {
             edit(f, "assets/CarData.json", [](nlohmann::json& d) {
                 for (const char* k : {"engine", "brake", "handling"}) d["carFeatures"][12][k] = d["carFeatures"][3][k];
                 // The names are set here so that the expected text does not depend on the shipped
                 // ones; they differ, which shows that a name of its own does not hide a twin.
                 d["carFeatures"][12]["name"] = "Twelve";
                 d["carFeatures"][3]["name"] = "Three";
             });
         },
         {"assets/CarData.json: car 12 (Twelve): the same catalogue features as assets/CarData.json: car 3 (Three)"}},
        {"a rim that differs only by its name",
         [](const testing::ContentFolder& f) {
             f.copyWithin("cars/Rim1.json", "cars/Rim6.json");
             edit(f, "cars/Rim6.json", [](nlohmann::json& d) { d["name"] = "Another"; });
         },
         {"cars/Rim6.json: the same rim parameters as cars/Rim1.json", "cars/Rim6.json: the same wheel mesh as cars/Rim1.json"}},
        {"a rim whose only difference the generator ignores",
         [](const testing::ContentFolder& f) {
             f.copyWithin("cars/Rim2.json", "cars/Rim4.json");
             // The extra member makes the parameters of the two rims differ, so only the mesh line
             // is expected.
             edit(f, "cars/Rim4.json", [](nlohmann::json& d) { d["note"] = "kept for later"; });
         },
         {"cars/Rim4.json: the same wheel mesh as cars/Rim2.json"}},
        {"a missing car file",
         [](const testing::ContentFolder& f) { std::filesystem::remove(f.path() / "cars/Car16.json"); },
         {"cars/Car16.json: "}},
    };
    for (const TwinCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ContentFolder folder;
        folder.copyShipped("cars");
        folder.copyShipped("assets/CarData.json");
        c.damage(folder);
        GameHarness harness(folder.path());
        const Problems problems = checkCarsAndRims(harness.runtime().assets());
        std::vector<std::string> lines;
        for (const Problem& p : problems) lines.push_back(describe(p));
        // The counts must agree before the next loop may index the expected texts by line number.
        ASSERT_EQ(lines.size(), c.expected.size()) << (lines.empty() ? "" : lines.front());
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(c.expected[i]), std::string::npos) << lines[i];
    }
}

}  // namespace
}  // namespace contentcheck
