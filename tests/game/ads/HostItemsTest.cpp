/*
 * Checks how text from the advert host is cleaned, and how three menu items use the host's
 * answers. An item asks the host when it is enabled, and the scripted host records that ask in
 * calls(). The tests then answer by object name and method name, and look at the label, the active
 * state or the log. The two button items share one check, which also presses the button.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/EmailManager.h"
#include "game/ads/MoreGameManager.h"
#include "game/ads/PolicyManager.h"
#include "tests/game/ads/AdsFixture.h"

namespace game::testing {
namespace {

// Unwanted characters are dropped, not replaced by a space, so "he\nlp" closes up to "help". The
// limit counts characters: "müş" is three of them but five bytes.
TEST(PlainHostText, AHostsTextIsOneLineOfPlainTextCutToLength) {
    const struct {
        std::string answer;
        std::size_t longest;
        std::string shown;
    } cases[] = {
        {"help", 64, "help"},
        {"he\nlp\t\r", 64, "help"},
        {std::string("a\0b", 3), 64, "ab"},
        {"\x1b[31mred", 64, "[31mred"},
        {"m\xc2\x85x\xe2\x80\xa8y", 64, "mxy"},       // NEL and the line separator
        {"\xff\xfe", 64, "\xef\xbf\xbd\xef\xbf\xbd"},  // damage shows as such
        {"müşteri", 3, "müş"},                        // characters, not bytes
        {std::string(500, 'x'), 64, std::string(64, 'x')},
        {"", 64, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(PlainHostText(c.answer, c.longest), c.shown);
    }
}

class HostItemsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The tests call make() right after this, so the runtime must be up by then.
        startConsented();
    }
    template <class Item>
    Item& make(const std::string& name, const std::string& testValue) {
        // The batch lets TestValue be set before the item asks, since the recorded ask has to
        // carry it.
        runtime->beginBatch();
        engine::Object& object = runtime->createObject(name);
        object.addComponent<engine::Button>();
        Item& item = object.addComponent<Item>();
        item.TestValue = testValue;
        runtime->endBatch();
        return item;
    }
};

TEST_F(HostItemsTest, TheSupportLabelShowsTheAddressTheHostNamesOrHides) {
    EmailManager& email = make<EmailManager>("Support", "support");
    engine::Text& label = runtime->createObject("Address").addComponent<engine::Text>();
    label.text = "support@parklinegame.com";
    email.EmailNum = engine::Handle<engine::Text>(&label);
    EXPECT_EQ(host->calls().back(), "SetEmail(Support,setEmail,support)");
    EXPECT_FALSE(email.object().getComponent<engine::Button>()->enabled()) << "an address to read, not to press";

    answer("Support", "setEmail", "help");
    EXPECT_EQ(label.text, "help@parklinegame.com");
    answer("Support", "setEmail", "");
    EXPECT_EQ(label.text, "help@parklinegame.com") << "an empty answer leaves the address as it was";
    // The line break goes first and the cut comes after: "x" and 63 of the 300 "y" make up the 64
    // characters kept.
    answer("Support", "setEmail", "x\n" + std::string(300, 'y'));
    EXPECT_EQ(label.text, "x" + std::string(63, 'y') + "@parklinegame.com");
    answer("Support", "setEmail", "-1");
    EXPECT_FALSE(email.object().activeSelf());
    EXPECT_TRUE(logged("隐藏Support"));
}

// What one button item should exchange with the host. askCall contains the object name and the
// answer method, so these must agree with name and answerMethod.
template <class Item>
struct ButtonItem {
    const char* name;
    const char* askCall;
    const char* answerMethod;
    const char* pressCall;
};

// Expects an item fresh from make(), whose ask is still the host's last call, and leaves it
// hidden.
template <class Item>
void checkButtonItem(HostItemsTest& test, Item& item, engine::ScriptedAdvertHost& host, const ButtonItem<Item>& c,
                     const std::function<void(const std::string&, const std::string&, const std::string&)>& answer) {
    EXPECT_EQ(host.calls().back(), c.askCall);
    EXPECT_TRUE(item.FirstEnable);
    // Every enabling asks again; the press is bound once only.
    item.object().setActive(false);
    item.object().setActive(true);
    EXPECT_EQ(host.calls().back(), c.askCall);
    // The item has been enabled twice by now, so a press bound at each enabling would add two
    // calls here instead of one.
    const std::size_t before = host.calls().size();
    item.object().template getComponent<engine::Button>()->click();
    ASSERT_EQ(host.calls().size(), before + 1);
    EXPECT_EQ(host.calls().back(), c.pressCall);
    answer(c.name, c.answerMethod, "1");
    EXPECT_TRUE(item.object().activeSelf()) << "any answer but -1 keeps the button";
    answer(c.name, c.answerMethod, "-1");
    EXPECT_FALSE(item.object().activeSelf());
    (void)test;
}

TEST_F(HostItemsTest, ThePrivacyAndMoreGamesButtonsShowUnlessTheHostSaysNoAndTellItOfAPress) {
    auto say = [this](const std::string& o, const std::string& m, const std::string& a) { answer(o, m, a); };
    PolicyManager& policy = make<PolicyManager>("PrivacyPolicy", "privacy");
    checkButtonItem(*this, policy, *host, ButtonItem<PolicyManager>{"PrivacyPolicy", "SetPolicy(PrivacyPolicy,setPolicy,privacy)", "setPolicy", "Policy()"}, say);
    EXPECT_TRUE(logged("隐藏PrivacyPolicy"));
    MoreGameManager& more = make<MoreGameManager>("MoreGames", "moregames");
    checkButtonItem(*this, more, *host, ButtonItem<MoreGameManager>{"MoreGames", "SetMoreGame(MoreGames,setMoreGame,moregames)", "setMoreGame", "MoreGame()"}, say);
}

}  // namespace
}  // namespace game::testing
