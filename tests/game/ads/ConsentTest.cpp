/*
 * Checks when adverts may go out: first the consent dialog, then the component that requests an
 * advert at a chosen moment. The consent tests start the menu, click an answer and compare three
 * records: the dialog, the stored keys and the exact list of calls that reached the host. The
 * store outlives a runtime, so resetting the runtime and starting again plays a restart. The last
 * test needs consent given beforehand and counts requests instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/ads/ADMaker.h"
#include "game/ads/AdConsent.h"
#include "tests/game/ads/AdsFixture.h"

namespace game::testing {
namespace {

class ConsentTest : public AdsTest {
protected:
    // Borrowed from the runtime, so it dangles after runtime.reset() until startMenu() sets it
    // again.
    AdConsent* consent = nullptr;

    // The menu's start with its consent object, as the scene places it.
    void startMenu(bool hostAsksConsent = true) {
        start(hostAsksConsent, true);
        // The template is assigned inside the batch, before the frame in which the dialog is
        // expected.
        runtime->beginBatch();
        consent = &runtime->createObject("AdConsent").addComponent<AdConsent>();
        auto dialog = runtime->assets().loadTemplate("templates/menu/ConsentDialog.json");
        ASSERT_TRUE(dialog) << dialog.error();
        consent->mModalDialogObject = dialog.value();
        runtime->endBatch();
        frame();
    }
    // Null means the player was not asked in this run; an answered dialog stays non-null but
    // inactive.
    engine::Object* dialog() { return consent->dialogObject.get(); }
};

TEST_F(ConsentTest, TheFirstStartAsksAndNoAdvertGoesOutUntilThePlayerAnswers) {
    startMenu();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->activeInHierarchy());
    ASSERT_TRUE(consent->mOkButton);
    ASSERT_TRUE(consent->mCancelButton);
    EXPECT_EQ(consent->mOkButton->name(), "Yes");
    EXPECT_EQ(consent->mCancelButton->name(), "No");
    ADManager::ShowAD(*runtime, ADName::GameCompleteAD);
    EXPECT_TRUE(host->calls().empty());
    EXPECT_FALSE(store->has(AdConsent::kAnsweredKey));

    consent->mOkButton->click();
    EXPECT_FALSE(dialog()->activeInHierarchy()) << "closed, not destroyed";
    EXPECT_EQ(store->getInt(AdConsent::kAnsweredKey, 0), 1);
    EXPECT_EQ(store->getInt(AdConsent::kChoiceKey, -1), 1);
    EXPECT_TRUE(logged("WritePersonalizedAdsConsent: true"));
    ADManager::ShowAD(*runtime, ADName::GameCompleteAD);
    // The exact list also proves that the advert requested before the answer was dropped, not
    // queued: one GameCompleteAD, not two.
    EXPECT_EQ(host->calls(), (std::vector<std::string>{"SetConsent(true)", "GameCompleteAD()"}));
}

TEST_F(ConsentTest, ARefusalIsHonouredOnEveryLaterStartWithoutAskingAgain) {
    startMenu();
    consent->mCancelButton->click();
    // The fallback of -1 keeps a missing key from passing as a stored refusal, which is 0.
    EXPECT_EQ(store->getInt(AdConsent::kChoiceKey, -1), 0);
    EXPECT_EQ(host->calls(), (std::vector<std::string>{"SetConsent(false)"}));
    for (int restart = 0; restart < 2; ++restart) {
        SCOPED_TRACE(restart);
        runtime.reset();
        ADManager::BeginRun();
        startMenu();
        EXPECT_EQ(dialog(), nullptr) << "asked once only";
        EXPECT_EQ(host->calls(), (std::vector<std::string>{"SetConsent(false)"})) << "passed on before any advert";
        ADManager::ShowAD(*runtime, ADName::GameCompleteAD);
        EXPECT_EQ(host->calls().back(), "GameCompleteAD()");
    }
}

TEST_F(ConsentTest, AnAnswerStoredWithoutItsChoiceCountsAsARefusal) {
    start(true, true);
    store->setInt(AdConsent::kAnsweredKey, 1);
    runtime.reset();
    startMenu();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(host->calls(), (std::vector<std::string>{"SetConsent(false)"}));
}

TEST_F(ConsentTest, AHostThatShowsNothingAsksNothing) {
    startMenu(false);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(store->has(AdConsent::kAnsweredKey));
    // Not even a SetConsent call may cross the bridge here.
    EXPECT_TRUE(bridge->recentCalls().empty());
}

TEST_F(ConsentTest, TheDialogsButtonsLoseWhateverTheyDidBefore) {
    startMenu();
    int earlier = 0;
    consent->mOkButton->addListener([&] { ++earlier; });
    int ok = 0, cancel = 0;
    // Choice replaces the listeners already on both buttons, yet a click still closes the dialog
    // as well as running the callback.
    consent->Choice([&] { ++ok; }, [&] { ++cancel; });
    consent->mOkButton->click();
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);
    EXPECT_FALSE(consent->dialogObject->activeInHierarchy());
}

// The counts are running totals within one case, not new requests per step: WhenEnabled goes 1, 2,
// then stays at 2 because the click adds none.
struct MakerCase {
    ADMaker::ADShowPoint when;
    int afterStart;      // requests once the object has started
    int afterReEnable;   // ... and after it was switched off and on again
    int afterClick;      // ... and after its button was clicked
};

TEST_F(AdsTest, AnADMakerAsksWhenItStartsWhenItIsEnabledOrWhenItIsClicked) {
    startConsented();
    const MakerCase cases[] = {
        {ADMaker::ADShowPoint::AtStart, 1, 1, 1},
        {ADMaker::ADShowPoint::WhenEnabled, 1, 2, 2},
        {ADMaker::ADShowPoint::OnClick, 0, 0, 1},
    };
    for (const MakerCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.when));
        // Requests pile up across the cases (1, then 3, then 4), so each case measures from its
        // own starting size.
        const std::size_t before = requests().size();
        runtime->beginBatch();
        engine::Object& object = runtime->createObject("Button");
        engine::Button& button = object.addComponent<engine::Button>();
        ADMaker& maker = object.addComponent<ADMaker>();
        maker.ShowTime = c.when;
        maker.AD = ADName::ButtonOnClickAD;
        runtime->endBatch();
        frame();
        EXPECT_EQ(requests().size() - before, std::size_t(c.afterStart));
        object.setActive(false);
        object.setActive(true);
        frame();
        EXPECT_EQ(requests().size() - before, std::size_t(c.afterReEnable));
        // No frame follows the click, so the request must go out during the click itself.
        button.click();
        EXPECT_EQ(requests().size() - before, std::size_t(c.afterClick));
        runtime->destroy(object);
        frame();
    }
    for (const std::string& call : requests()) EXPECT_EQ(call, "ButtonOnClickAD()");
}

}  // namespace
}  // namespace game::testing
