/*
 * Runs the driving scene in free mode and compares the traffic array of the automation state with
 * the live TrafficCar components. The fixture adds the traffic types before the scene loads; the
 * first test then lets three seconds pass and pairs entry i with component i, so both lists must
 * keep the same order. The second test loads the menu instead and expects no such field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/traffic/TrafficCar.h"
#include "engine/traffic/TrafficTypes.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game::testing {
namespace {

using Json = nlohmann::ordered_json;

class TrafficStateTest : public DrivingTest {
protected:
    void beforeSceneLoad() override { engine::registerTrafficTypes(runtime->types()); }
};

// The free town fills with traffic at once: the state line shows each car where it is.
TEST_F(TrafficStateTest, TheStateLineShowsEveryTrafficCarWhereItIsAndWhatItWaitsFor) {
    drivingMode = GameMode::GameType::Free;
    startDriving();
    runSeconds(3.0);
    const auto cars = runtime->findComponents<engine::TrafficCar>();
    ASSERT_GT(cars.size(), 0u);
    const Json traffic = runtime->automation().state()["traffic"];
    ASSERT_TRUE(traffic.is_array());
    ASSERT_EQ(traffic.size(), cars.size());
    const std::set<std::string> reasons{"junction", "light", "player", "car", "laneEnd"};
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const Json& entry = traffic[i];
        const glm::vec3 p = cars[i]->transform().position();
        EXPECT_FLOAT_EQ(entry["position"]["x"].get<float>(), p.x);
        EXPECT_FLOAT_EQ(entry["position"]["z"].get<float>(), p.z);
        EXPECT_FLOAT_EQ(entry["speed"].get<float>(), cars[i]->speedMps());
        const glm::vec3 f = cars[i]->transform().forward();
        // Heading is measured from +z towards +x: a car facing (1, 0, 0) gives atan2(1, 0), which
        // is 90 degrees.
        EXPECT_NEAR(entry["heading"].get<float>(), std::atan2(f.x, f.z) * 57.29578f, 1e-3f);
        // A car held to a slower lane is still moving freely as far as the report goes, so it
        // shows null like one with no hold.
        const bool free = cars[i]->hold() == engine::TrafficHold::None || cars[i]->hold() == engine::TrafficHold::SlowerLane;
        if (free) {
            EXPECT_TRUE(entry["waiting"].is_null());
        } else {
            EXPECT_TRUE(reasons.count(entry["waiting"].get<std::string>())) << entry.dump();
        }
    }
}

TEST_F(TrafficStateTest, TheMenuHasNoTrafficField) {
    startMenu();
    EXPECT_FALSE(runtime->automation().state().contains("traffic"));
}

}  // namespace
}  // namespace game::testing
