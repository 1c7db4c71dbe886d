/*
 * Checks the car, rim and paint files of the game's content folder against the code that reads
 * them. The fixture opens that folder in a runtime and collects its warnings. The tests load files
 * by index, take the cleaned shape, and derive outlines, drive settings and templates from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/JsonFile.h"
#include "game/assets/CarModelData.h"
#include "game/assets/CarPaints.h"
#include "game/assets/CarTemplate.h"
#include "game/assets/RimModelData.h"
#include "AssetsFixture.h"

namespace game {
namespace {

using CarContent = testing::AssetsTest;

// Loading isn't enough: a file can load and still have had values replaced, which problems()
// reports.
TEST_F(CarContent, EveryCarRimAndPaintFileLoadsWithNothingReplaced) {
    for (int i = 0; i < kCarCount; ++i) {
        auto car = runtime->assets().load<CarModelData>(carModelPath(i));
        ASSERT_TRUE(car) << carModelPath(i);
        // The message after << is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(car->problems().empty()) << carModelPath(i) << ": " << car->problems().front();
    }
    for (int r = 0; r < kRimCount; ++r) {
        auto rim = runtime->assets().load<RimModelData>(rimPath(r));
        ASSERT_TRUE(rim) << rimPath(r);
        EXPECT_TRUE(rim->problems().empty()) << rimPath(r) << ": " << rim->problems().front();
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(CarContent, PaintsAreTheShowroomsEightColoursInIndexOrder) {
    auto paints = runtime->assets().load<CarPaints>("cars/Paints.json");
    ASSERT_TRUE(paints);
    const int expected[kPaintCount][3] = {{255, 255, 255}, {255, 150, 0}, {0, 180, 255}, {255, 0, 0},
                                          {150, 255, 0},   {255, 0, 130}, {150, 0, 150}, {70, 70, 70}};
    ASSERT_EQ(paints->colors.size(), std::size_t(kPaintCount));
    for (int i = 0; i < kPaintCount; ++i) {
        EXPECT_EQ(paints->color(i), engine::Color::rgba8(expected[i][0], expected[i][1], expected[i][2])) << "colour " << i;
    }
    // One past the last of the eight colours, and one before the first: both give the default
    // colour.
    EXPECT_EQ(paints->color(8), engine::Color{});
    EXPECT_EQ(paints->color(-1), engine::Color{});
}

TEST_F(CarContent, NoTwoCarsShareASilhouette) {
    std::vector<std::vector<float>> signatures;
    for (int i = 0; i < kCarCount; ++i) signatures.push_back(silhouetteSignature(runtime->assets().load<CarModelData>(carModelPath(i))->safeShape()));
    for (int a = 0; a < kCarCount; ++a) {
        for (int b = a + 1; b < kCarCount; ++b) {
            // The largest difference between matching entries of two signatures. One clear
            // difference is enough: 0.01, 0.07 and 0.02 give 0.07, which passes.
            float largest = 0.0f;
            for (std::size_t k = 0; k < signatures[a].size(); ++k)
                largest = std::max(largest, std::abs(signatures[a][k] - signatures[b][k]));
            // Five centimetres somewhere in the outline is the least a player could tell apart.
            EXPECT_GT(largest, 0.05f) << "cars " << a << " and " << b << " look the same";
        }
    }
}

TEST_F(CarContent, CheapCarsAreSmallAndSlowAndTheDearestAreFast) {
    auto settings = [&](int i) { return driveSettings(runtime->assets().load<CarModelData>(carModelPath(i))->safeShape()); };
    // The checks rely on the order of the files: car 0 is the starter and the last index the
    // dearest.
    const CarDriveSettings starter = settings(0), city = settings(1), top = settings(kCarCount - 1);
    EXPECT_LT(runtime->assets().load<CarModelData>(carModelPath(1))->safeShape().lengthM, 3.0f);
    // Compares power per kilogram, not power alone. A starter with 40000 W and 1000 kg has 40
    // W/kg, so the top car would need more than 120.
    EXPECT_GT(top.powerCapWatts / top.massKg, 3.0f * starter.powerCapWatts / starter.massKg);
    EXPECT_GT(top.handlingBias, starter.handlingBias);
    EXPECT_LT(city.massKg, starter.massKg);
}

// A template written by hand, or left behind when a shape changed, would put wheels and
// cameras where the model no longer has them.
TEST_F(CarContent, EveryTemplateIsTheOneItsShapeGives) {
    for (int i = 0; i < kCarCount; ++i) {
        auto file = engine::readJsonFile(runtime->assets().resolve(carTemplatePath(i)));
        ASSERT_TRUE(file) << file.error();
        const auto expected = carTemplate(i, runtime->assets().load<CarModelData>(carModelPath(i))->safeShape());
        // The expected template is written out and parsed again, so that both sides have been
        // through JSON text before they are compared.
        EXPECT_EQ(*file, nlohmann::json::parse(expected.dump()))
            << carTemplatePath(i) << " is stale: rewrite the templates with carsheet --templates";
    }
}

}  // namespace
}  // namespace game
