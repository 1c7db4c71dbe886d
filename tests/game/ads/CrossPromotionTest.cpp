#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/io/FileIo.h"
#include "engine/io/ImageCodec.h"
#include "game/ads/CrossPromotion.h"
#include "game/ads/Gift.h"
#include "game/ads/PromotionAnswers.h"
#include "game/garage/Garage.h"
#include "game/shared/LinkFromWeb.h"
#include "tests/game/ads/OnlineFixture.h"

namespace game::testing {
namespace {

constexpr const char* kPanel = "Canvas/CrossPromotion";
constexpr const char* kReward = "Canvas/CrossPromotionReward";
constexpr const char* kPicturePath = "pictures/harbor-hopper.png";

class CrossPromotionTest : public OnlineTest {
protected:
    // A promotion of a made-up game of ours, with what the test changes in it.
    nlohmann::json document(const nlohmann::json& changes = nlohmann::json::object()) {
        nlohmann::json d = {{"showPromo", true},
                            {"id", "harborHopper"},
                            {"name", "harbor-hopper"},
                            {"playStoreID", "https://store.example/harbor-hopper"},
                            {"appStoreID", "1234567"},
                            {"btnText", "Play Harbor Hopper"},
                            {"isReward", true},
                            {"rewardAmount", 500},
                            {"image", address(kPicturePath)}};
        d.update(changes);
        return d;
    }
    void servePromotion(const nlohmann::json& d) { serve(kPromotionPath, d.dump()); }
    void servePicture() { serve(kPicturePath, picturePng()); }

    CrossPromotion& promotion() { return *runtime->findComponent<CrossPromotion>(); }
    bool panelShown() { return object(kPanel).activeSelf(); }
    std::filesystem::path cacheFolder() const { return dataDirectory / "CrossCache"; }
    std::filesystem::path cached(const std::string& name) const { return cacheFolder() / (name + ".jpg"); }
    // Never the gifts' draw of 2: the promotion's own rules are what these tests look at.
    // `beforeStart` as for startOnline.
    void visit(bool network = true, bool firstOfRun = false, const std::function<void()>& beforeStart = {}) {
        if (!runtime || firstOfRun) startOnline(network, beforeStart);
        else revisitMenu(beforeStart);
        Gift::isShowingAds = false;
        ASSERT_TRUE(settle());
        frame();
    }
    // The run's first menu visit (never shows the panel) and a second one that may.
    void visitTwice(const std::function<void()>& beforeStart = {}) {
        visit(true, true, beforeStart);
        visit(true, false, beforeStart);
    }
    int answer(const std::string& id) { return PromotionAnswers::Read(*store, id); }
    // Every file under the data folder, relative to it.
    std::set<std::string> dataFiles() const {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDirectory)) {
            if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), dataDirectory).string());
        }
        return files;
    }
};

// The first visit of a run fetches and caches the picture but shows nothing; the next one
// shows the panel from the cache, with the document's caption.
TEST_F(CrossPromotionTest, TheFirstVisitCachesThePictureAndTheNextShowsItFromTheCache) {
    servePromotion(document());
    servePicture();
    visit(true, true);
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(CrossPromotion::isFirstOpen);
    EXPECT_TRUE(logged("Initilize Cross Promotion..."));
    ASSERT_TRUE(engine::fileExists(cached("harbor-hopper")));
    EXPECT_EQ(promotion().imageDirectory, (dataDirectory / "CrossCache").string());
    auto bytes = engine::readFile(cached("harbor-hopper"), 1 << 20);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(engine::detectImageFormat(*bytes), engine::ImageFormat::Jpeg);
    EXPECT_EQ(requestsFor("/" + std::string(kPicturePath)), 1);

    visit();
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(requestsFor("/" + std::string(kPicturePath)), 1);
    EXPECT_EQ(requestsFor("/online/crosspromotion.json"), 2);
    const auto* picture = object("Canvas/CrossPromotion/Box/Picture").getComponent<engine::RawImage>();
    ASSERT_TRUE(picture->picture);
    EXPECT_EQ(picture->picture->width, 64);
    EXPECT_EQ(picture->picture->height, 32);
    EXPECT_EQ(object("Canvas/CrossPromotion/Box/StoreButton/Label").getComponent<engine::Text>()->text,
              "Play Harbor Hopper");
    EXPECT_EQ(promotion().gameId, "harborHopper");
    EXPECT_EQ(promotion().global_playStoreID, "https://store.example/harbor-hopper");
}

// The store button: the page opens, the panel closes, the prize comes 2 s later and its
// panel goes 2 s after that; the game is never offered again, and never pays again.
TEST_F(CrossPromotionTest, TheStoreButtonPaysThePrizeOnceAndThePromotionNeverReturns) {
    servePromotion(document());
    servePicture();
    visitTwice();
    ASSERT_TRUE(panelShown());
    click("Canvas/CrossPromotion/Box/StoreButton");
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/harbor-hopper"});
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(answer("harborHopper"), PromotionAnswers::Opened);
    EXPECT_EQ(store->getInt("crossPromotion/harborHopper", 0), 1);
    EXPECT_FALSE(store->has("harborHopper"));
    seconds(1.9f);
    EXPECT_EQ(Garage::instance->playerCoin, 0);
    EXPECT_FALSE(object(kReward).activeSelf());
    seconds(0.2f);
    EXPECT_EQ(Garage::instance->playerCoin, 500);
    EXPECT_EQ(saved->readGameData().playerCoin, 500);
    EXPECT_TRUE(object(kReward).activeSelf());
    EXPECT_EQ(object("Canvas/CrossPromotionReward/Text").getComponent<engine::Text>()->text, "Earned coin 500");
    seconds(2.0f);
    EXPECT_FALSE(object(kReward).activeSelf());
    // A second press before the panel went (two inputs in one frame) pays nothing more.
    promotion().OpenPlatformStore();
    seconds(2.5f);
    EXPECT_EQ(Garage::instance->playerCoin, 500);

    for (int i = 0; i < 6; ++i) {
        visit();
        EXPECT_FALSE(panelShown());
    }
    EXPECT_EQ(Garage::instance->playerCoin, 500);
}

// Leaving the menu during the 2 s wait: the prize is owed in the store and paid, once, at the
// next menu start (here the next run's).
TEST_F(CrossPromotionTest, APrizeLeftWaitingIsPaidOnceAtTheNextMenuStart) {
    servePromotion(document({{"rewardAmount", 1500}}));
    servePicture();
    visitTwice();
    ASSERT_TRUE(panelShown());
    click("Canvas/CrossPromotion/Box/StoreButton");
    seconds(1.0f);
    runtime.reset();  // the player quits, or a level loads, before the prize came
    EXPECT_EQ(store->getInt("crossPromotionPrize/harborHopper", 0), 1500);
    EXPECT_FALSE(saved->hasGameData());

    BeginRun();
    startOnline(/*network=*/false);
    EXPECT_EQ(Garage::instance->playerCoin, 1500);
    EXPECT_TRUE(object(kReward).activeSelf());
    EXPECT_EQ(object("Canvas/CrossPromotionReward/Text").getComponent<engine::Text>()->text, "Earned coin 1,500");
    EXPECT_FALSE(store->has("crossPromotionPrize/harborHopper"));
    seconds(2.1f);
    EXPECT_FALSE(object(kReward).activeSelf());
    revisitMenu();
    seconds(3.0f);
    EXPECT_EQ(Garage::instance->playerCoin, 1500);
}

// Closed, the promotion comes back on about one menu visit in four.
TEST_F(CrossPromotionTest, AClosedPromotionReturnsOnAboutOneVisitInFour) {
    servePromotion(document());
    servePicture();
    visitTwice();
    ASSERT_TRUE(panelShown());
    click("Canvas/CrossPromotion/Box/Close");
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(answer("harborHopper"), PromotionAnswers::Closed);
    int shown = 0;
    constexpr int kVisits = 40;
    for (int i = 0; i < kVisits; ++i) {
        visit();
        shown += panelShown();
    }
    // One in four of 40 is 10; the chance of falling outside 2..22 is below one in 10,000.
    EXPECT_GE(shown, 2);
    EXPECT_LE(shown, 22);
    EXPECT_EQ(answer("harborHopper"), PromotionAnswers::Closed);
    EXPECT_EQ(Garage::instance->playerCoin, 0);
}

TEST_F(CrossPromotionTest, NothingShowsWhenSwitchedOffOrTheAdvertsWereBought) {
    servePicture();
    for (bool removedAds : {false, true}) {
        SCOPED_TRACE(removedAds);
        // Off in the document, or on in it with the adverts bought away.
        servePromotion(document({{"showPromo", removedAds}}));
        GameData data;
        data.isRemovedAds = removedAds;
        saved->writeGameData(data);
        lines.clear();
        visitTwice();
        EXPECT_FALSE(panelShown());
        EXPECT_TRUE(loggedAt(engine::LogLevel::Info, "show promo false, breaking"));
        EXPECT_EQ(requestsFor("/" + std::string(kPicturePath)), 0);
        runtime.reset();
        BeginRun();
    }
    // A switched-off document needs nothing else.
    serve(kPromotionPath, R"({"showPromo": false})");
    lines.clear();
    visit(true, true);
    EXPECT_TRUE(loggedAt(engine::LogLevel::Info, "show promo false, breaking"));
}

// The gifts' draw of 2 keeps the panel away for that visit.
TEST_F(CrossPromotionTest, TheGiftsDrawOfTwoKeepsThePanelAway) {
    servePromotion(document());
    servePicture();
    visit(true, true);
    revisitMenu();
    Gift::isShowingAds = true;
    ASSERT_TRUE(settle());
    frame();
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(CrossPromotion::isFirstOpen);
}

// Documents that fail: each logged with its line, no panel, nothing stored or cached.
TEST_F(CrossPromotionTest, ADocumentThatCannotBeHadIsLoggedAndShowsNothing) {
    servePicture();
    const struct {
        const char* name;
        std::string document;  // served at the scene's address; empty: see `path`
        const char* path;
        std::string line;
        float timeoutSeconds;
    } cases[] = {
        {"damaged", R"({"showPromo": true, "id": )", "", "Cannot serialize json to object", 0},
        {"not an object", R"([{"showPromo": true}])", "", "Cannot serialize json to object", 0},
        {"name climbing out", document({{"name", "../../settings"}}).dump(), "", "Cannot serialize json to object", 0},
        {"name with a slash", document({{"name", "a/b"}}).dump(), "", "Cannot serialize json to object", 0},
        {"absolute name", document({{"name", "/tmp/x"}}).dump(), "", "Cannot serialize json to object", 0},
        {"name too long", document({{"name", std::string(65, 'n')}}).dump(), "", "Cannot serialize json to object", 0},
        {"empty name", document({{"name", ""}}).dump(), "", "Cannot serialize json to object", 0},
        {"name a number", document({{"name", 7}}).dump(), "", "Cannot serialize json to object", 0},
        {"no id", [&] { auto d = document(); d.erase("id"); return d.dump(); }(), "",
         "Cannot serialize json to object", 0},
        {"id climbing out", document({{"id", "../gdpr"}}).dump(), "", "Cannot serialize json to object", 0},
        {"id with a dot", document({{"id", "window.width"}}).dump(), "", "Cannot serialize json to object", 0},
        {"missing", "", "/online/none.json", "Load json file error: HTTP 404", 0},
        {"huge", "", "/bytes/70000", "Load json file error: the answer is larger than 65536 bytes", 0},
        {"slow", "", "/slow", "Load json file error: ", 1.0f},
        {"redirected to plain http", "", "/redirect?to=http://127.0.0.1:9/online/crosspromotion.json",
         "Load json file error: refused a redirect: only https addresses are followed", 0},
    };
    visit(true, true);
    const auto before = settings();
    const auto filesBefore = dataFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.document.empty()) serve(kPromotionPath, c.document);
        lines.clear();
        revisitMenu([&] {
            Gift::isShowingAds = false;
            if (*c.path) promotion().jsonRawURL = std::string("https://parklinegame.com") + c.path;
            if (c.timeoutSeconds > 0) promotion().documentTimeoutSeconds = c.timeoutSeconds;
        });
        ASSERT_TRUE(settle());
        frame();
        EXPECT_FALSE(panelShown());
        bool found = false;
        for (const auto& [level, text] : lines) {
            found = found || (level == engine::LogLevel::Warning && text.rfind(c.line, 0) == 0);
        }
        EXPECT_TRUE(found) << (lines.empty() ? "nothing logged" : lines.back().second);
        for (const auto& [level, text] : lines) EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        EXPECT_EQ(settings(), before);
        EXPECT_EQ(dataFiles(), filesBefore);
    }
    EXPECT_FALSE(std::filesystem::exists(cacheFolder()));
    EXPECT_FALSE(std::filesystem::exists(dataDirectory.parent_path() / "settings.jpg"));
}

// Prizes the document cannot push past what a promotion may pay, nor the balance past its top.
TEST_F(CrossPromotionTest, ThePrizeIsClampedAndTheBalanceNeverWraps) {
    servePicture();
    const struct {
        const char* name;
        nlohmann::json rewardAmount;
        int coinsBefore;
        int coinsAfter;
        bool rewardShown;
    } cases[] = {
        {"negative", -500, 100, 100, false},
        {"zero", 0, 100, 100, false},
        {"enormous", 1e15, 100, 1'000'100, true},
        {"past 64 bits", 1e300, 0, 1'000'000, true},
        {"the top of the balance", 1'000'000, 2147483000, 2147483647, true},
        {"a fraction", 250.75, 0, 250, true},
        {"a string", "500", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BeginRun();
        storeProgress(1, 1, c.coinsBefore);
        servePromotion(document({{"id", std::string("game") + std::to_string(&c - cases)}, {"rewardAmount", c.rewardAmount}}));
        visitTwice();
        ASSERT_TRUE(panelShown());
        click("Canvas/CrossPromotion/Box/StoreButton");
        seconds(2.1f);
        EXPECT_EQ(Garage::instance->playerCoin, c.coinsAfter);
        EXPECT_EQ(object(kReward).activeSelf(), c.rewardShown);
        seconds(2.1f);
        runtime.reset();
    }
}

// An id that spells one of the game's own settings is stored under its own key: the setting
// is never touched, nor read as an answer.
TEST_F(CrossPromotionTest, AnIdNamingAGameSettingNeverTouchesIt) {
    servePicture();
    store->setInt("gdpr", 1);
    store->setInt("language", 0);
    for (const char* id : {"gdpr", "language"}) {
        SCOPED_TRACE(id);
        servePromotion(document({{"id", id}}));
        visitTwice();
        ASSERT_TRUE(panelShown()) << "a stored setting was read as an answer";
        click("Canvas/CrossPromotion/Box/Close");
        EXPECT_EQ(store->getInt("gdpr", -1), 1);
        EXPECT_EQ(store->getInt("language", -1), 0);
        EXPECT_EQ(store->getInt(std::string("crossPromotion/") + id, 0), 2);
        runtime.reset();
        BeginRun();
    }
}

// An answer an earlier version stored under the bare id still counts; a value that is no
// answer does not.
TEST_F(CrossPromotionTest, AnAnswerStoredUnderTheBareIdStillCounts) {
    servePromotion(document());
    servePicture();
    store->setInt("harborHopper", 1);
    visitTwice();
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(answer("harborHopper"), PromotionAnswers::Opened);
    runtime.reset();
    BeginRun();

    store->setString("harborHopper", "not an answer");
    visitTwice();
    EXPECT_TRUE(panelShown());
    click("Canvas/CrossPromotion/Box/StoreButton");
    // The answer now lives in its namespace and wins over the old key, which is left alone.
    EXPECT_EQ(store->getInt("crossPromotion/harborHopper", 0), 1);
    EXPECT_EQ(store->getString("harborHopper"), "not an answer");
}

// The caption is plain text of a sane length, whatever the document sends.
TEST_F(CrossPromotionTest, TheButtonCaptionIsPlainTextCutShort) {
    servePicture();
    auto repeated = [](const std::string& letter, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i) text += letter;
        return text;
    };
    const std::size_t longest = CrossPromotion_Game::kLongestButtonText;
    const struct {
        const char* name;
        nlohmann::json btnText;
        std::string shown;
    } cases[] = {
        {"line breaks and controls", "Play\nnow\t\x1b[31m!\u2028", "Play now  [31m!"},
        {"very long", repeated("W", 5000), repeated("W", longest)},
        {"long, in letters of two bytes", repeated("\xc3\xa7", 100), repeated("\xc3\xa7", longest)},
        {"not a string", nlohmann::json::array({1, 2}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        servePromotion(document({{"btnText", c.btnText}}));
        visitTwice();
        EXPECT_TRUE(panelShown());
        EXPECT_EQ(object("Canvas/CrossPromotion/Box/StoreButton/Label").getComponent<engine::Text>()->text, c.shown);
        runtime.reset();
        BeginRun();
    }
}

// Pictures that cannot be had: the panel still shows (without a picture), nothing is cached;
// a cached file that no longer decodes is thrown away and fetched again.
TEST_F(CrossPromotionTest, APictureThatCannotBeReadIsNotCachedAndADamagedCacheIsFetchedAgain) {
    const std::string good = "/" + std::string(kPicturePath);
    const struct {
        const char* name;
        std::string picture;  // served at the picture's address; empty: `path`
        std::string path;     // a path of the plain http server, or a whole address
        const char* line;     // how the line logged when the picture is given up begins
        float timeoutSeconds;
        bool pictured;        // one https redirect away, the picture is had
    } cases[] = {
        {"damaged", "\x89PNG\r\n\x1a\n not really", "", "", 0, false},
        {"not a picture", "<html>hello</html>", "", "", 0, false},
        {"truncated", [] { auto png = picturePng(); return std::string(png.begin(), png.begin() + long(png.size() / 2)); }(), "", "", 0, false},
        {"too many pixels", [] { auto png = picturePng(4096, 8); return std::string(png.begin(), png.end()); }(), "", "", 0, false},
        {"over the size cap", "", "/bytes/3000000", "the answer is larger than 2097152 bytes", 0, false},
        {"missing", "", "/pictures/none.png", "HTTP 404", 0, false},
        {"refused address", "", "file:///etc/passwd", "", 0, false},
        {"redirected to plain http", "", server->https("/redirect?to=" + server->http(good)),
         "refused a redirect: only https addresses are followed", 0, false},
        {"redirected too often", "", server->https("/chain/4"), "more than 3 redirects", 0, false},
        {"slower than its time limit", "", "/slow", "Operation timed out", 1.0f, false},
        {"redirected once to https", "", server->https("/redirect?to=" + server->https(good)), "", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BeginRun();
        lines.clear();
        // Served in every case: a redirect wrongly followed would find a good picture there.
        servePicture();
        std::string image = address(kPicturePath);
        if (!c.path.empty()) image = c.path.find(':') != std::string::npos ? c.path : server->http(c.path);
        else serve(kPicturePath, c.picture);
        servePromotion(document({{"image", image}}));
        visitTwice([&] {
            if (c.timeoutSeconds > 0) promotion().pictureTimeoutSeconds = c.timeoutSeconds;
        });
        EXPECT_TRUE(panelShown());
        EXPECT_EQ(bool(object("Canvas/CrossPromotion/Box/Picture").getComponent<engine::RawImage>()->picture), c.pictured);
        EXPECT_EQ(engine::fileExists(cached("harbor-hopper")), c.pictured);
        if (*c.line) {
            bool found = false;
            for (const auto& [level, text] : lines) found = found || (level == engine::LogLevel::Info && text.rfind(c.line, 0) == 0);
            EXPECT_TRUE(found) << "no line starts with " << c.line;
        }
        runtime.reset();
        std::filesystem::remove_all(cacheFolder());
    }

    // A good picture, then its cache file damaged between two runs.
    BeginRun();
    servePicture();
    servePromotion(document());
    visit(true, true);
    ASSERT_TRUE(engine::fileExists(cached("harbor-hopper")));
    std::ofstream(cached("harbor-hopper"), std::ios::binary | std::ios::trunc) << "\xff\xd8\xff damaged";
    const int fetched = requestsFor("/" + std::string(kPicturePath));
    visit();
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(object("Canvas/CrossPromotion/Box/Picture").getComponent<engine::RawImage>()->picture);
    EXPECT_EQ(requestsFor("/" + std::string(kPicturePath)), fetched + 1);
    auto bytes = engine::readFile(cached("harbor-hopper"), 1 << 20);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(engine::decodeJpeg(*bytes));
    // Only the one picture is in the cache folder: the atomic write left no temporary behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cacheFolder()), std::filesystem::directory_iterator()), 1);
}

// No network: nothing is asked for, the line says so, and an owed prize is still paid.
TEST_F(CrossPromotionTest, WithoutANetworkNothingIsAskedButOwedPrizesArePaid) {
    servePromotion(document());
    servePicture();
    PromotionAnswers::Owe(*store, "harborHopper", 700);
    visit(/*network=*/false, true);
    EXPECT_TRUE(loggedAt(engine::LogLevel::Info, "Error. Check internet!"));
    EXPECT_FALSE(logged("Initilize Cross Promotion..."));
    EXPECT_EQ(requestsFor("/online/crosspromotion.json"), 0);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(Garage::instance->playerCoin, 700);
}

// Leaving the menu while its downloads wait stops them: nothing of them is logged, cached or
// counted afterwards, not even once the slow server has answered.
TEST_F(CrossPromotionTest, LeavingTheMenuStopsItsDownloads) {
    servePromotion(document({{"image", server->http("/slow")}}));
    startOnline(true, [&] { runtime->findComponent<LinkFromWeb>()->jsonUrl = "https://parklinegame.com/slow"; });
    // The promotion's document comes at once and its picture is asked for; the links wait.
    ASSERT_TRUE(frameUntil([&] { return requestsFor("/slow") == 2; }));
    EXPECT_EQ(http->pendingCount(), 2u);
    lines.clear();
    runtime->destroy(object("Online"));
    frame();
    EXPECT_EQ(http->pendingCount(), 0u);
    frameUntil([] { return false; }, 6.0);  // past the slow server's answers
    for (const auto& [level, text] : lines) {
        EXPECT_LT(level, engine::LogLevel::Warning) << text;
        EXPECT_NE(text.rfind("cross promotion:", 0), 0u) << text;
    }
    EXPECT_FALSE(std::filesystem::exists(cacheFolder()));
    EXPECT_TRUE(CrossPromotion::isFirstOpen);
}

}  // namespace
}  // namespace game::testing
