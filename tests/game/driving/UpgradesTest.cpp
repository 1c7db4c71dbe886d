/*
 * Checks that each upgrade flag raises one tuning value by a tenth, and that the raise is applied
 * once to the stock values however often the car is re-enabled or reset. The parameterised fixture
 * puts the flags into a PersistentData before the scene loads, the scene's car picks them up, and
 * the expected numbers come from the template file read separately. A last test calls
 * applyUpgrades directly with round numbers.
 */
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/driving/CarUpgrades.h"
#include "game/driving/VehicleVisualEffects.h"
#include "game/shared/PersistentData.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game::testing {
namespace {

struct UpgradeCase {
    const char* name;
    CarUpgrades upgrades;
};

// The stock values as the template file has them, read past the engine's own parsing so a
// fault there cannot hide one here.
engine::CarTuning templateTuning() {
    // With exceptions off, a file that cannot be parsed yields a discarded value; the walk then
    // finds nothing and the defaults of CarTuning are returned.
    std::ifstream file(std::string(PARKLINE_CONTENT_DIR) + "/templates/cars/Car00.json");
    const nlohmann::json root = nlohmann::json::parse(file, nullptr, false);
    engine::CarTuning stock;
    // The tuning block sits somewhere in the template; find it by its keys.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            // The walk goes on below a match, so with several such blocks the last one visited
            // would win.
            if (node.contains("maxDriveForce")) {
                stock.maxDriveForce = node["maxDriveForce"].get<float>();
                stock.maxBrakeForce = node["maxBrakeForce"].get<float>();
                stock.handlingBias = node["handlingBias"].get<float>();
            }
            for (const auto& child : node) walk(child);
        } else if (node.is_array()) {
            for (const auto& child : node) walk(child);
        }
    };
    walk(root);
    return stock;
}

class UpgradesTest : public DrivingTest, public ::testing::WithParamInterface<UpgradeCase> {
protected:
    // The record has to exist before the scene loads, because the flags are already expected in
    // the car's tuning once startDriving returns.
    void beforeSceneLoad() override {
        engine::Object& carried = runtime->createObject("PersistentData");
        PersistentData& data = carried.addComponent<PersistentData>();
        data.isEngineUpgraded = GetParam().upgrades.engine;
        data.isBrakeUpgraded = GetParam().upgrades.brake;
        data.isHandlingUpgraded = GetParam().upgrades.handling;
    }
    // Compares against stock times 1.1 or 1.0, not against the car's earlier values, so a second
    // raise shows up as 1.21 times stock.
    void expectRaisedOnce(const engine::CarTuning& stock) {
        const UpgradeCase& c = GetParam();
        EXPECT_FLOAT_EQ(car().tuning.maxDriveForce, stock.maxDriveForce * (c.upgrades.engine ? 1.1f : 1.0f));
        EXPECT_FLOAT_EQ(car().tuning.maxBrakeForce, stock.maxBrakeForce * (c.upgrades.brake ? 1.1f : 1.0f));
        EXPECT_FLOAT_EQ(car().tuning.handlingBias, stock.handlingBias * (c.upgrades.handling ? 1.1f : 1.0f));
    }
};

TEST_P(UpgradesTest, EachFlagRaisesItsOwnValueByATenthOnceEvenWhenTheCarIsReEnabled) {
    const engine::CarTuning stock = templateTuning();
    ASSERT_GT(stock.maxDriveForce, 0.0f);
    startDriving();
    ASSERT_EQ(PersistentData::instance->isEngineUpgraded, GetParam().upgrades.engine);
    expectRaisedOnce(stock);

    // Switching the car off and on again, twice, must leave the values it started with.
    engine::Object& carObject = car().object();
    // Two cycles give a repeated raise two chances to show: with the engine flag, compounding on
    // each enable would end at 1.1 * 1.1 * 1.1 = 1.331 times stock. Each switch gets its own frame
    // so that the change is processed before the next one.
    for (int cycle = 0; cycle < 2; ++cycle) {
        carObject.setActive(false);
        frame();
        carObject.setActive(true);
        frame();
    }
    // Disabling may clear the singleton or its link to the car, so both are checked after the last
    // enable.
    ASSERT_TRUE(VehicleVisualEffects::instance);
    EXPECT_EQ(VehicleVisualEffects::instance->m_vehicle.get(), &car());
    expectRaisedOnce(stock);
    // A reset is another path that could apply the upgrades again or drop them.
    car().reset();
    frame();
    expectRaisedOnce(stock);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, UpgradesTest,
    ::testing::Values(UpgradeCase{"None", {false, false, false}}, UpgradeCase{"Engine", {true, false, false}},
                      UpgradeCase{"Brake", {false, true, false}}, UpgradeCase{"Handling", {false, false, true}},
                      UpgradeCase{"EngineBrake", {true, true, false}}, UpgradeCase{"All", {true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// Applying to an already raised tuning compounds: the caller must start from the template.
TEST(ApplyUpgrades, RaisesFromWhatItIsGivenAndLeavesTheRestAlone) {
    engine::CarTuning stock;
    stock.maxDriveForce = 1000.0f;
    stock.maxBrakeForce = 2000.0f;
    stock.handlingBias = 0.5f;
    const engine::CarTuning once = applyUpgrades(stock, {true, true, true});
    EXPECT_FLOAT_EQ(once.maxDriveForce, 1100.0f);
    EXPECT_FLOAT_EQ(once.maxBrakeForce, 2200.0f);
    EXPECT_FLOAT_EQ(once.handlingBias, 0.55f);
    // Mass and steering lock have no flag, so they stay as given even with all three set.
    EXPECT_FLOAT_EQ(once.massKg, stock.massKg);
    EXPECT_FLOAT_EQ(once.maxSteerDegrees, stock.maxSteerDegrees);
    // Raising the raised value again gives 1100 * 1.1 = 1210.
    EXPECT_FLOAT_EQ(applyUpgrades(once, {true, false, false}).maxDriveForce, 1210.0f);
}

}  // namespace
}  // namespace game::testing
