/*
 * Checks how advert requests travel from the game through ADManager and the bridge to a scripted
 * host, and how the host's answers come back to pay rewards. A request may be held back by missing
 * consent, by removed adverts or by an unknown name, and the tests compare the calls the host
 * recorded with the state the manager kept. That state is static, so the fixture begins a new run
 * around each test. Time-driven adverts are tested by running frames at sixty a second.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/ads/RemovedAdsSource.h"
#include "tests/game/ads/AdsFixture.h"

namespace game::testing {
namespace {

// The log is cleared on each pass, so the line found must come from that request. The host's calls
// are not cleared, which is why four are expected at the end.
TEST_F(AdsTest, ARequestCallsTheHostByThePlacementsName) {
    startConsented();
    const struct {
        ADName placement;
        const char* call;
    } cases[] = {
        {ADName::GetCoinsVideo, "GetCoinsVideo()"},
        {ADName::AutoAD45, "AutoAD45()"},
        {ADName::ButtonOnClickAD, "ButtonOnClickAD()"},
        {ADName::GameCompleteAD, "GameCompleteAD()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        lines.clear();
        ADManager::ShowAD(*runtime, c.placement);
        EXPECT_EQ(requests().back(), c.call);
        EXPECT_EQ(ADManager::currentAD, c.placement);
        EXPECT_TRUE(logged("ShowAD:" + std::string(NameOf(c.placement))));
    }
    EXPECT_EQ(requests().size(), 4u);
}

TEST_F(AdsTest, ARequestForNoneChangesNothing) {
    startConsented();
    int paid = 0;
    ADManager::ShowAD(*runtime, ADName::GetCoinsVideo, [&] { ++paid; });
    // Had this action been stored and run, paid would end at 100 or 101 instead of 1, so the odd
    // amount shows which reward was paid.
    ADManager::ShowAD(*runtime, ADName::None, [&] { paid += 100; });
    EXPECT_EQ(ADManager::currentAD, ADName::GetCoinsVideo);
    EXPECT_EQ(requests(), (std::vector<std::string>{"GetCoinsVideo()"}));
    EXPECT_FALSE(ADManager::callBackDictionary[ADName::None]);
    answer("ADManager", "Video_CallBack");
    EXPECT_EQ(paid, 1);
}

TEST_F(AdsTest, OnlyThePlacementsNamesReachTheHost) {
    startConsented();
    // Names must match exactly: another case or a trailing space is refused. Names of other
    // things, such as the answer method Video_CallBack, must not get through to the host as calls
    // either.
    for (const char* name : {"None", "SetEmail", "Video_CallBack", "Policy", "", "autoad45", "AutoAD45 "}) {
        SCOPED_TRACE(name);
        ADManager::ShowAD(*runtime, std::string_view(name));
    }
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(logged("advert: no placement is called SetEmail; nothing asked of the host"));
    ADManager::ShowAD(*runtime, std::string_view("GameCompleteAD"));
    EXPECT_EQ(requests(), (std::vector<std::string>{"GameCompleteAD()"}));
}

TEST_F(AdsTest, AWatchedVideoPaysItsRewardOnceHoweverOftenTheHostAnswers) {
    startConsented();
    int paid = 0;
    ADManager::ShowAD(*runtime, ADName::GetCoinsVideo, [&] { ++paid; });
    EXPECT_EQ(paid, 0) << "nothing is paid for asking";
    answer("ADManager", "Video_CallBack");
    // The first answer uses the reward up, so a repeat finds nothing to pay, even with a different
    // argument.
    answer("ADManager", "Video_CallBack", "again");
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(logged("视频回调"));
    // The next video pays again, once.
    ADManager::ShowAD(*runtime, ADName::GetCoinsVideo, [&] { ++paid; });
    answer("ADManager", "Video_CallBack");
    answer("ADManager", "Video_CallBack");
    EXPECT_EQ(paid, 2);
}

TEST_F(AdsTest, ARewardStaysWithItsVideoWhileOtherAdvertsAreAskedFor) {
    startConsented();
    int coins = 0, other = 0;
    ADManager::ShowAD(*runtime, ADName::GetCoinsVideo, [&] { coins += 100000; });
    // A scene button and the automatic timer ask for theirs before the video ends.
    ADManager::ShowAD(*runtime, ADName::ButtonOnClickAD);
    ADManager::ShowAD(*runtime, ADName::AutoAD45);
    // The current placement has moved on while the video's reward is still pending, so an answer
    // can't be matched to its reward through currentAD.
    EXPECT_EQ(ADManager::currentAD, ADName::AutoAD45);
    answer("ADManager", "Video_CallBack");
    EXPECT_EQ(coins, 100000);

    // A newer rewarded request takes the place of an unpaid one.
    ADManager::ShowAD(*runtime, ADName::GetCoinsVideo, [&] { coins += 1; });
    ADManager::ShowAD(*runtime, ADName::GameCompleteAD, [&] { ++other; });
    // Only the newer action is left. The first answer raises other to 1 and the second pays
    // nothing, so coins stays at 100000 rather than 100001.
    answer("ADManager", "Video_CallBack");
    answer("ADManager", "Video_CallBack");
    EXPECT_EQ(coins, 100000);
    EXPECT_EQ(other, 1);
}

TEST_F(AdsTest, AnAnswerWithNothingAskedForPaysNothing) {
    startConsented();
    answer("ADManager", "Video_CallBack");
    ADManager::ShowAD(*runtime, ADName::GameCompleteAD);
    answer("ADManager", "Video_CallBack");
    EXPECT_TRUE(logged("视频回调"));
    // An empty action means no reward is waiting. The request above carried none, so it must leave
    // none behind for a later answer to pay.
    for (const auto& [placement, action] : ADManager::CallBackDictionary()) EXPECT_FALSE(action);
    EXPECT_EQ(ADManager::CallBackDictionary().size(), 5u) << "one entry per placement, None included";
}

// Says the adverts are removed, as the store does in the menu.
class RemovedInStore : public RemovedAdsSource {
public:
    bool removed = true;
    bool AdsRemoved() const override { return removed; }

protected:
    void awake() override { TakeCharge(); }
    void onDestroy() override { LetGo(); }
};

TEST_F(AdsTest, WithAdvertsRemovedOnlyTheVideoThePlayerAsksForReachesTheHost) {
    startConsented();
    // While driving the carried record says so.
    PersistentData& carried = runtime->createObject("PersistentData").addComponent<PersistentData>();
    carried.isRemovedAds = true;
    int paid = 0;
    for (ADName placement : {ADName::AutoAD45, ADName::ButtonOnClickAD, ADName::GameCompleteAD}) {
        ADManager::ShowAD(*runtime, placement);
        // The placement is recorded even when the advert is withheld, so currentAD tells what was
        // last asked for, not what the host was given.
        EXPECT_EQ(ADManager::currentAD, placement);
    }
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(logged("advert not shown, adverts are removed: GameCompleteAD"));
    ADManager::ShowAD(*runtime, ADName::GetCoinsVideo, [&] { ++paid; });
    EXPECT_EQ(requests(), (std::vector<std::string>{"GetCoinsVideo()"}));
    answer("ADManager", "Video_CallBack");
    EXPECT_EQ(paid, 1);

    // In the menu the store knows first, whatever the carried record still says.
    carried.isRemovedAds = false;
    RemovedInStore& store = runtime->createObject("Store").addComponent<RemovedInStore>();
    // The count of requests shows who is believed. It stays at 1 while the store says removed,
    // although the record says not, and rises to 2 once the store says otherwise. After the store
    // is destroyed the record, now set to removed, keeps it at 2.
    ADManager::ShowAD(*runtime, ADName::ButtonOnClickAD);
    EXPECT_EQ(requests().size(), 1u);
    store.removed = false;
    ADManager::ShowAD(*runtime, ADName::ButtonOnClickAD);
    EXPECT_EQ(requests().size(), 2u);
    runtime->destroy(store.object());
    carried.isRemovedAds = true;
    ADManager::ShowAD(*runtime, ADName::ButtonOnClickAD);
    EXPECT_EQ(requests().size(), 2u) << "with the store gone the carried record holds";
}

TEST_F(AdsTest, NothingReachesAHostThatAsksForConsentBeforeThePlayerHasAnswered) {
    start();
    int paid = 0;
    ADManager::ShowAD(*runtime, ADName::GameCompleteAD);
    ADManager::ShowAD(*runtime, ADName::GetCoinsVideo, [&] { ++paid; });
    // Reads the host's raw calls, because requests() leaves out the consent calls that this test
    // has to see.
    EXPECT_TRUE(host->calls().empty());
    EXPECT_EQ(ADManager::currentAD, ADName::GetCoinsVideo);
    answer("ADManager", "Video_CallBack");
    EXPECT_EQ(paid, 0) << "a video never asked of the host pays nothing";

    ADManager& front = ADManager::Instance(*runtime);
    front.ConsentToHost(false);
    // Repeating the same answer must not reach the host twice: the list below holds a single
    // SetConsent(false). A refusal still opens the way for requests, since what is waited for is
    // an answer, not a yes.
    front.ConsentToHost(false);
    ADManager::ShowAD(*runtime, ADName::GameCompleteAD);
    EXPECT_EQ(host->calls(), (std::vector<std::string>{"SetConsent(false)", "GameCompleteAD()"}));
    front.ConsentToHost(true);
    EXPECT_EQ(host->calls().back(), "SetConsent(true)") << "a changed answer is passed on";
}

TEST_F(AdsTest, AHostThatAsksNoConsentTakesRequestsAtOnce) {
    start(false);
    ADManager::ShowAD(*runtime, ADName::GameCompleteAD);
    // With this host the fixture's host pointer is null, so requests() can't be used and the calls
    // are read from the bridge instead.
    EXPECT_EQ(bridge->recentCalls(), (std::deque<std::string>{"GameCompleteAD()"}));
}

TEST_F(AdsTest, TheFrontIsMadeOnFirstUseAndOutlivesEverySceneLoad) {
    start();
    // Starting the runtime makes no front; the first call to Instance does. This holds only
    // because the fixture's BeginRun clears what an earlier test left.
    EXPECT_FALSE(ADManager::instance);
    ADManager& front = ADManager::Instance(*runtime);
    EXPECT_EQ(front.name(), "ADManager");
    EXPECT_TRUE(front.object().keptAcrossLoads());
    EXPECT_FLOAT_EQ(front.timer, 10.0f);
    EXPECT_FLOAT_EQ(front.timerTime, 30.0f);
    EXPECT_FALSE(front.autoAdStart);
    EXPECT_EQ(&ADManager::Instance(*runtime), &front);
    // A second front destroys its own object; the first stays the one.
    engine::Object& second = runtime->createObject("Another");
    second.addComponent<ADManager>();
    EXPECT_TRUE(second.isDestroyed());
    EXPECT_EQ(ADManager::instance.get(), &front);
}

TEST_F(AdsTest, TheAutomaticAdvertComesEveryThirtySecondsOfDrivingAndNeverInTheMenu) {
    ADManager& front = startConsented();
    auto automatic = [&] {
        std::size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise, so other calls to the host don't
        // disturb the count.
        for (const std::string& call : requests()) n += call == "AutoAD45()";
        return n;
    };
    // The menu stops it: the ten seconds it was made with become the full period.
    front.AutoAdStop();
    seconds(60.0f);
    EXPECT_EQ(automatic(), 0u);
    EXPECT_FLOAT_EQ(front.timer, 30.0f);

    front.AutoAdStart();
    // The two stretches bracket the moment: 29.9 s is 1794 frames, just short of thirty seconds,
    // and 0.2 s more is 12 frames, which passes it. The margin keeps float rounding in the timer
    // from deciding the result.
    seconds(29.9f);
    EXPECT_EQ(automatic(), 0u);
    seconds(0.2f);
    EXPECT_EQ(automatic(), 1u);
    EXPECT_EQ(ADManager::currentAD, ADName::AutoAD45);
    // A paused game (time scale 0) does not bring the next one nearer.
    runtime->time().timeScale = 0.0f;
    seconds(45.0f);
    EXPECT_EQ(automatic(), 1u);
    runtime->time().timeScale = 1.0f;
    // About 0.1 s of this period had passed before the pause, so 29.8 s brings it to roughly 29.9
    // s and the next 0.3 s crosses thirty. Had the paused 45 s counted, the advert would have come
    // already.
    seconds(29.8f);
    EXPECT_EQ(automatic(), 1u);
    seconds(0.3f);
    EXPECT_EQ(automatic(), 2u);

    // Back to the menu 20 s after the last one, then driving again: the next comes 30 s after
    // the drive starts, not 10.
    seconds(20.0f);
    front.AutoAdStop();
    front.AutoAdStart();
    seconds(29.9f);
    EXPECT_EQ(automatic(), 2u);
    seconds(0.2f);
    EXPECT_EQ(automatic(), 3u);
}

TEST_F(AdsTest, PlacementNamesMatchTheirValuesOnly) {
    // 17 is no placement's value, so the lookup must fall back to None rather than fail.
    EXPECT_EQ(NameOf(static_cast<ADName>(17)), "None");
    EXPECT_EQ(NameOf(ADName::GameCompleteAD), "GameCompleteAD");
    for (ADName placement : kPlacements) EXPECT_EQ(PlacementNamed(NameOf(placement)), placement);
    EXPECT_EQ(PlacementNamed("None"), ADName::None);
    EXPECT_EQ(PlacementNamed("gamecompletead"), ADName::None);
}

}  // namespace
}  // namespace game::testing
