#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/ads/ADManager.h"

namespace game {
namespace {

class ADManagerTest : public ::testing::Test {
protected:
    engine::Log log;
    std::vector<std::string> lines;
    std::unique_ptr<engine::Runtime> runtime;

    void SetUp() override {
        log.setQuiet(true);
        log.setCapture([this](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
        engine::RuntimeConfig config;
        config.buildScenes = {"none.json"};
        runtime = std::make_unique<engine::Runtime>(config, log);
        ADManager::BeginRun();
    }
    void TearDown() override { ADManager::BeginRun(); }
};

TEST_F(ADManagerTest, ARequestIsLoggedByPlacementAndShowsNothing) {
    const struct {
        ADName placement;
        const char* line;
    } cases[] = {
        {ADName::GetCoinsVideo, "advert requested: GetCoinsVideo"},
        {ADName::AutoAD45, "advert requested: AutoAD45"},
        {ADName::ButtonOnClickAD, "advert requested: ButtonOnClickAD"},
        {ADName::GameCompleteAD, "advert requested: GameCompleteAD"},
    };
    for (const auto& c : cases) {
        lines.clear();
        int rewarded = 0;
        ADManager::ShowAD(*runtime, c.placement, [&] { ++rewarded; });
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.line);
        EXPECT_EQ(ADManager::currentAD, c.placement);
        // The reward waits for a watched video, which never comes without a host.
        EXPECT_EQ(rewarded, 0);
        EXPECT_TRUE(ADManager::callBackDictionary[c.placement]);
    }
}

TEST_F(ADManagerTest, ARequestForNoneDoesNothing) {
    ADManager::ShowAD(*runtime, ADName::GameCompleteAD);
    lines.clear();
    ADManager::ShowAD(*runtime, ADName::None, [] {});
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(ADManager::currentAD, ADName::GameCompleteAD);
    EXPECT_FALSE(ADManager::callBackDictionary.contains(ADName::None));
}

TEST_F(ADManagerTest, APlacementOutsideTheListIsNamedNone) {
    EXPECT_EQ(NameOf(static_cast<ADName>(17)), "None");
    EXPECT_EQ(NameOf(ADName::GameCompleteAD), "GameCompleteAD");
}

TEST_F(ADManagerTest, ASecondFrontRemovesItsOwnObject) {
    engine::Object& first = runtime->createObject("ADManager");
    ADManager& front = first.addComponent<ADManager>();
    engine::Object& second = runtime->createObject("Another");
    second.addComponent<ADManager>();
    EXPECT_TRUE(second.isDestroyed());
    EXPECT_EQ(ADManager::instance.get(), &front);
}

}  // namespace
}  // namespace game
