/*
 * Checks how garage state is kept between runs, from record text up to a whole garage load.
 * GameData and CarDataSlots go to JSON text and back, GarageProgress is the form loadAll hands
 * out, and SavedRecords reads and writes the texts in a settings store. The first tests need no
 * store. The fixture then opens a real one in a temporary folder, with a SaveLibrary beside
 * SavedRecords on the same store and folder, so a test can write through one and inspect or spoil
 * the entry through the other. Warnings from the log are collected, because a warning is what
 * tells an unreadable record from a missing one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/core/Runtime.h"
#include "engine/prefs/DataDirectory.h"
#include "game/garage/CarDataSlots.h"
#include "game/garage/GameData.h"
#include "game/garage/GarageProgress.h"
#include "game/garage/SavedRecords.h"
#include "game/shared/Constants.h"
#include "tests/support/TestFolder.h"

namespace {

using game::CarDataSlots;
using game::GameData;

// Compares the whole text, so a renamed, reordered or added member fails here even if reading
// still works. The two counters start at 1, the other numbers at 0.
TEST(GameData, DefaultTextIsExact) {
    EXPECT_EQ(GameData{}.toJson(),
              R"({"ownedCarIndex":0,"playerCoin":0,"unlockedCheckpoint":1,"unlockedCareer":1,"isRemovedAds":false,"is3x":false})");
}

TEST(CarDataSlots, DefaultTextIsExact) {
    EXPECT_EQ(CarDataSlots{}.toJson(),
              R"({"isCarUnlocked":false,"rimIndex":0,"colorIndex":0,"isEngineUpgraded":false,"isBrakeUpgraded":false,)"
              R"("isHandlingUpgraded":false,"rims":[true,false,false,false,false,false,false,false],)"
              R"("colors":[true,false,false,false,false,false,false,false]})");
}

// A bad member costs only its own value: reading still succeeds and the field keeps its default.
// Only text that is not a complete JSON object makes the read fail.
TEST(GameData, ReaderTakesPresentMembersAndKeepsDefaultsForTheRest) {
    struct Case {
        const char* name;
        const char* text;
        GameData expected;
    };
    // Each expected value starts from a default GameData and names only what differs, so {} means
    // that everything kept its default. The limits are tested from both sides: ownedCarIndex takes
    // 255 but not 256, and playerCoin takes -2147483648 but not 2147483648, one past the largest
    // signed 32-bit value.
    const Case cases[] = {
        {"empty object", "{}", {}},
        {"byte-order mark", "\xEF\xBB\xBF{\"playerCoin\":9}", {.playerCoin = 9}},
        {"unknown members, unicode names", R"({"şoför":1,"漂移":[1,2],"playerCoin":3})", {.playerCoin = 3}},
        {"counters stored as 0 stay 0 in the record", R"({"unlockedCheckpoint":0,"unlockedCareer":0})",
         {.unlockedCheckpoint = 0, .unlockedCareer = 0}},
        {"wrong types keep defaults", R"({"playerCoin":"5","is3x":1,"ownedCarIndex":true})", {}},
        {"out of range keeps defaults", R"({"ownedCarIndex":256,"unlockedCareer":-1,"playerCoin":2147483648})", {}},
        {"fractions keep defaults", R"({"playerCoin":2.5})", {}},
        {"extremes", R"({"ownedCarIndex":255,"playerCoin":-2147483648})", {.ownedCarIndex = 255, .playerCoin = INT32_MIN}},
        {"last duplicate wins", R"({"playerCoin":1,"playerCoin":2})", {.playerCoin = 2}},
    };
    for (const Case& c : cases) {
        auto data = GameData::fromJson(c.text);
        // The assertion has to stop the test here, because the next line dereferences the result,
        // which holds no value after a failed read.
        ASSERT_TRUE(data) << c.name << ": " << data.error();
        EXPECT_EQ(*data, c.expected) << c.name;
    }
    // Empty text, other JSON kinds, null and an object cut off in the middle are failures with a
    // message, not records full of defaults. SavedRecords can therefore tell a spoiled record from
    // a sparse one.
    for (const char* bad : {"", "[]", "5", "\"text\"", "{\"a\":", "null"}) {
        auto data = GameData::fromJson(bad);
        EXPECT_FALSE(data) << bad;
        EXPECT_FALSE(data.error().empty());
    }
}

// A list is taken whole or not at all. [false,true] gives a list of two, not two values followed
// by six defaults, and an empty list stays empty. A single element that is not a boolean, as in
// [true,1], discards the list and leaves the default of eight with only the first true. Code that
// indexes these lists must therefore check their length.
TEST(CarDataSlots, PartialRecordsKeepConstructorDefaults) {
    struct Case {
        const char* name;
        const char* text;
        CarDataSlots expected;
    };
    const std::vector<bool> owned = CarDataSlots::defaultOwned();
    const Case cases[] = {
        {"only the unlock", R"({"isCarUnlocked":true})", {.isCarUnlocked = true}},
        {"rim and upgrade", R"({"rimIndex":5,"isBrakeUpgraded":true})", {.rimIndex = 5, .isBrakeUpgraded = true}},
        {"shorter rims list", R"({"rims":[false,true]})", {.rims = {false, true}}},
        {"longer colors list", R"({"colors":[true,true,true,true,true,true,true,true,true,true]})",
         {.colors = std::vector<bool>(10, true)}},
        {"empty list", R"({"rims":[]})", {.rims = {}}},
        {"list with a number keeps the default", R"({"rims":[true,1]})", {}},
        {"list of the wrong type keeps the default", R"({"colors":{"0":true}})", {}},
    };
    for (const Case& c : cases) {
        auto slots = CarDataSlots::fromJson(c.text);
        ASSERT_TRUE(slots) << c.name << ": " << slots.error();
        EXPECT_EQ(*slots, c.expected) << c.name;
    }
}

// Loading raises a stored counter of 0 to 1 and passes other values through. The two types order
// the counters differently: GarageProgress has career before checkpoint, GameData the reverse. The
// second half uses 37 and 12, two unequal numbers, so that swapping them would show.
TEST(GarageProgress, CountersStoredAsZeroLoadAsOne) {
    GameData stored{.ownedCarIndex = 4, .playerCoin = 1500000, .unlockedCheckpoint = 0, .unlockedCareer = 0,
                    .isRemovedAds = true, .is3x = true};
    game::GarageProgress progress = game::GarageProgress::fromGameData(stored);
    EXPECT_EQ(progress, (game::GarageProgress{4, 1500000, 1, 1, true, true}));
    stored.unlockedCareer = 37;
    stored.unlockedCheckpoint = 12;
    progress = game::GarageProgress::fromGameData(stored);
    EXPECT_EQ(progress.unlockedCareerLevel, 37);
    EXPECT_EQ(progress.unlockedCheckpointLevel, 12);
}

// The car index and both counters keep only their remainder by 256: 300 becomes 44, 256 becomes 0
// and 55 stays 55. A career level of 256 is thus saved as 0 and would load as 1. The coins keep
// their full signed value, here -7.
TEST(GarageProgress, WritingNarrowsCountersToTheirLowEightBits) {
    game::GarageProgress progress{.ownedCarIndex = 300, .playerCoin = -7, .unlockedCareerLevel = 256,
                                  .unlockedCheckpointLevel = 55, .removedAds = false, .is3x = true};
    GameData data = progress.toGameData();
    EXPECT_EQ(data, (GameData{.ownedCarIndex = 44, .playerCoin = -7, .unlockedCheckpoint = 55, .unlockedCareer = 0,
                              .isRemovedAds = false, .is3x = true}));
}

// The number has no padding, so car 10 ends in "10" and car 0 in "0". Records are found by these
// exact identifiers, so a change of form would leave stored cars unfound.
TEST(Constants, CarIdentifiersAreThePrefixAndPlainDecimal) {
    for (int i = 0; i <= 16; ++i) EXPECT_EQ(game::Constants::carDataFileOf(i), "Y2Fy" + std::to_string(i));
    EXPECT_EQ(game::Constants::carDataFileOf(10), "Y2Fy10");
    EXPECT_EQ(game::Constants::carDataFileOf(0), "Y2Fy0");
}

// Gives each test its own empty store in its own folder, with SavedRecords as the subject and
// SaveLibrary as a second way to the same entries.
class SavedRecordsTest : public testing::Test {
protected:
    SavedRecordsTest() {
        // The log is set up before the store opens, so a warning raised while opening would be
        // collected too. Quiet mode does not stop the capture, which the warning counts below
        // depend on.
        log.setQuiet(true);
        log.setCapture([this](engine::LogLevel level, std::string_view text) {
            // The text arrives as a view, so it is copied into a string that outlives the call.
            if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
        });
        store = engine::SettingsStore::open(dir / "settings.db", log);
        // The library gets the same folder name that SavedRecords is given. With another name,
        // keyOf would not lead to the entries SavedRecords writes.
        library = std::make_unique<engine::SaveLibrary>(*store, dir.string());
        records = std::make_unique<game::SavedRecords>(*store, dir, log);
    }
    ~SavedRecordsTest() override {
        // Both users of the store go before the store itself, and the store goes before the folder
        // that holds its file.
        records.reset();
        library.reset();
        store.reset();
    }

    // Declared first because dir is initialised from it, and because members are destroyed in
    // reverse order, which makes the folder the last to go.
    testsupport::TestFolder folder;
    std::filesystem::path dir = folder.path();

    engine::Log log;
    std::vector<std::string> warnings;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::SaveLibrary> library;
    std::unique_ptr<game::SavedRecords> records;
};

// Each read passes a default that no written record equals (-99 coins, rim 99), so a read that
// quietly fell back to the default would fail the comparison.
TEST_F(SavedRecordsTest, RecordsRoundTripThroughTheStore) {
    const GameData players[] = {
        {},
        {.playerCoin = 1500000},
        {.ownedCarIndex = 16, .playerCoin = -1, .unlockedCheckpoint = 255, .unlockedCareer = 55, .isRemovedAds = true,
         .is3x = true},
    };
    for (const GameData& player : players) {
        records->writeGameData(player);
        EXPECT_EQ(records->readGameData(GameData{.playerCoin = -99}), player);
    }
    // The last car has 12 colours, which shows that the store keeps a list's length and does not
    // trim it to eight.
    const CarDataSlots cars[] = {
        {},
        {.isCarUnlocked = true, .rimIndex = 7, .colorIndex = 7, .isEngineUpgraded = true, .isBrakeUpgraded = true,
         .isHandlingUpgraded = true, .rims = std::vector<bool>(8, true), .colors = std::vector<bool>(8, true)},
        {.rims = {false, true, false, true, false, true, false, true}, .colors = std::vector<bool>(12, false)},
    };
    for (int i = 0; i < 3; ++i) {
        records->writeCarData(i, cars[i]);
        EXPECT_TRUE(records->hasCarData(i));
        EXPECT_EQ(records->readCarData(i, CarDataSlots{.rimIndex = 99}), cars[i]) << i;
    }
    // Three writes of the player record leave one identifier, so a later write replaces the
    // earlier one. The player record was written first but is listed last, so this list does not
    // follow the order of writing.
    EXPECT_EQ(library->identifiers(), (std::vector<std::string>{"Y2Fy0", "Y2Fy1", "Y2Fy2", "Z2FtZSBkYXRh"}));
    EXPECT_TRUE(warnings.empty());
}

// Equal records give different stored texts, so comparing stored texts cannot tell whether a
// record changed. The loop puts each text back under the key in turn, the older one included, and
// both must read as the same player.
TEST_F(SavedRecordsTest, TwoWritesOfOneRecordDifferAndBothReadBack) {
    const GameData player{.playerCoin = 250};
    const std::string key = library->keyOf(game::Constants::gameDataFile);
    records->writeGameData(player);
    const std::string first = store->getString(key);
    records->writeGameData(player);
    const std::string second = store->getString(key);
    EXPECT_NE(first, second);
    for (const std::string& stored : {first, second}) {
        store->setString(key, stored);
        EXPECT_EQ(records->readGameData(), player);
    }
}

TEST_F(SavedRecordsTest, EmptyStoreHasNoRecords) {
    EXPECT_FALSE(records->hasGameData());
    // Asks about all seventeen car indices, 0 to 16.
    for (int i = 0; i <= 16; ++i) EXPECT_FALSE(records->hasCarData(i));
}

// An unreadable record gives back the caller's default and logs one warning per read, hence the
// count of 1, 2 and 3. Three causes are tried: text that is no record at all, a readable record
// whose content is not an object, and a record written under a different password.
TEST_F(SavedRecordsTest, UnreadableRecordsGiveTheDefaultAndAWarning) {
    // Differs from a plain CarDataSlots, so the comparison shows that the caller's own default
    // came back and not a freshly made one.
    const CarDataSlots authored{.isCarUnlocked = true, .colorIndex = 3};
    store->setString(library->keyOf("Y2Fy3"), "not a record");
    EXPECT_EQ(records->readCarData(3, authored), authored);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning must name the record, or someone reading the log could not tell which car was
    // lost.
    EXPECT_NE(warnings[0].find("Y2Fy3"), std::string::npos);

    // A record that decrypts but is not an object: the player record falls back to a fresh one.
    ASSERT_TRUE(library->write(game::Constants::gameDataFile, "[1,2]", game::Constants::encodePassword));
    EXPECT_EQ(records->readGameData(), GameData{});
    EXPECT_EQ(warnings.size(), 2u);

    // Written under another password: the same as damaged.
    ASSERT_TRUE(library->write(game::Constants::gameDataFile, GameData{.playerCoin = 8}.toJson(), "another"));
    EXPECT_EQ(records->readGameData(), GameData{});
    EXPECT_EQ(warnings.size(), 3u);
}

}  // namespace

namespace {

// Bounded random damage to valid record texts: the readers always give an answer, and what
// they accept writes out again as text they accept.
TEST(RecordReaders, RandomDamageNeverCrashes) {
    // The seed is constant and the standard defines this generator's output, so each run tries the
    // same texts and a failure can be repeated.
    std::mt19937 random(31337);
    const std::string seeds[] = {
        GameData{.playerCoin = 1500000}.toJson(),
        CarDataSlots{.rims = std::vector<bool>(8, true)}.toJson(),
    };
    // Mixes JSON punctuation with awkward values: a number too large for a double, an escaped null
    // character, and a byte that cannot occur in UTF-8.
    const std::string pieces[] = {"{", "}", "[", "]", ",", ":", "\"", "true", "-1", "1e400", "\\u0000", "\xff", " "};
    for (int round = 0; round < 4000; ++round) {
        std::string text = seeds[round % 2];
        for (int edits = 1 + int(random() % 5); edits > 0; --edits) {
            // The position may equal the length, one past the last character. There an insert
            // appends and an erase removes nothing. Any larger position would make both calls
            // throw.
            std::size_t at = random() % (text.size() + 1);
            const std::string& piece = pieces[random() % std::size(pieces)];
            if (random() % 2)
                text.insert(at, piece);
            else
                text.erase(at, 1 + random() % 4);
        }
        // Both readers get each text whichever seed it came from, so each of them also meets the
        // other record's members.
        if (auto data = GameData::fromJson(text)) {
            ASSERT_TRUE(GameData::fromJson(data->toJson())) << text;
        } else {
            ASSERT_FALSE(data.error().empty());
        }
        if (auto slots = CarDataSlots::fromJson(text)) {
            auto again = CarDataSlots::fromJson(slots->toJson());
            ASSERT_TRUE(again) << text;
            // Rewriting must lose nothing: the second read has to equal the first, odd list
            // lengths included.
            ASSERT_EQ(*again, *slots) << text;
        }
    }
}

}  // namespace

namespace {

class GarageLoadTest : public SavedRecordsTest {
protected:
    // What a catalogue might author: every car locked, car 2 painted.
    std::vector<CarDataSlots> authored() const {
        std::vector<CarDataSlots> slots(17);
        slots[2].colorIndex = 4;
        return slots;
    }
};

// With no player record, loadAll unlocks car 0 in the list it was given, so a new player has
// something to drive. That happens in memory only: the store still lists no identifiers
// afterwards.
TEST_F(GarageLoadTest, FirstStartOwnsCarZeroAndWritesNothing) {
    std::vector<CarDataSlots> slots = authored();
    game::GarageProgress progress = records->loadAll(slots);
    EXPECT_EQ(progress, (game::GarageProgress{0, 0, 1, 1, false, false}));
    EXPECT_TRUE(slots[0].isCarUnlocked);
    for (std::size_t i = 1; i < slots.size(); ++i) EXPECT_EQ(slots[i], authored()[i]) << i;
    EXPECT_TRUE(library->identifiers().empty());
    EXPECT_TRUE(warnings.empty());
}

// Only cars with a record are replaced. Car 2 has none and keeps its authored paint, while 5 and
// 16 take the stored values. The two counters stored as 0 come back as 1.
TEST_F(GarageLoadTest, StoredRecordsReplaceAuthoredOnesAndCountersRise) {
    records->writeGameData({.ownedCarIndex = 5, .playerCoin = 1500000, .unlockedCheckpoint = 0, .unlockedCareer = 0,
                            .isRemovedAds = true});
    const CarDataSlots five{.isCarUnlocked = true, .rimIndex = 3};
    records->writeCarData(5, five);
    records->writeCarData(16, {.isEngineUpgraded = true});
    std::vector<CarDataSlots> slots = authored();
    game::GarageProgress progress = records->loadAll(slots);
    EXPECT_EQ(progress, (game::GarageProgress{5, 1500000, 1, 1, true, false}));
    EXPECT_FALSE(slots[0].isCarUnlocked);  // a returning player owns what the records say
    EXPECT_EQ(slots[2], authored()[2]);
    EXPECT_EQ(slots[5], five);
    EXPECT_TRUE(slots[16].isEngineUpgraded);
}

// Car 2's damaged record lies between two good ones, so a load that gave up at the first failure
// would leave car 3 locked. The two warnings are one for car 2 and one for the player record.
TEST_F(GarageLoadTest, ADamagedRecordDoesNotStopTheOthers) {
    records->writeCarData(1, {.isCarUnlocked = true});
    store->setString(library->keyOf("Y2Fy2"), "damaged");
    records->writeCarData(3, {.isCarUnlocked = true});
    store->setString(library->keyOf("Z2FtZSBkYXRh"), "damaged too");
    std::vector<CarDataSlots> slots = authored();
    game::GarageProgress progress = records->loadAll(slots);
    EXPECT_TRUE(slots[1].isCarUnlocked);
    EXPECT_EQ(slots[2], authored()[2]);
    EXPECT_TRUE(slots[3].isCarUnlocked);
    // The player record exists but is unreadable: a fresh record's values, car 0 not marked.
    EXPECT_EQ(progress, (game::GarageProgress{0, 0, 1, 1, false, false}));
    EXPECT_FALSE(slots[0].isCarUnlocked);
    EXPECT_EQ(warnings.size(), 2u);
}

// Exactly 17 identifiers means that cars without changes are written too, and that the player
// record is not written along with them.
TEST_F(GarageLoadTest, WriteAllCarsStoresEveryIndex) {
    std::vector<CarDataSlots> slots = authored();
    slots[10].isCarUnlocked = true;
    records->writeAllCars(slots);
    EXPECT_EQ(library->identifiers().size(), 17u);
    // The default passed here is locked, so a true can only have come from the store.
    EXPECT_TRUE(records->readCarData(10, {}).isCarUnlocked);
    EXPECT_EQ(records->readCarData(2, {}), slots[2]);
}

// A missing record and an unreadable one both give the caller's default, but only the unreadable
// one warns. A first start therefore leaves the log quiet.
TEST_F(SavedRecordsTest, MissingRecordGivesTheDefaultWithoutAWarning) {
    EXPECT_EQ(records->readGameData(GameData{.playerCoin = 3}), GameData{.playerCoin = 3});
    EXPECT_TRUE(warnings.empty());
}

}  // namespace

namespace game {
namespace {

// The game opens its records in one place: the runtime's SavedRecords, made once and only when
// there is a store to keep them in and a data folder to key them by.
TEST(SavedRecordsService, TheRuntimeHasOneWhenItHasAStoreAndADataFolder) {
    const testsupport::TestFolder scratch;
    const std::filesystem::path dir = scratch.path();
    engine::Log log;
    log.setQuiet(true);
    auto store = engine::SettingsStore::open(dir / "settings.db", log);
    engine::DataDirectory folder{dir};
    // Tries all four combinations, each with a new runtime on the same store. Only the last has
    // both parts, so the record is written once.
    for (const bool withStore : {false, true}) {
        for (const bool withFolder : {false, true}) {
            engine::Runtime runtime(engine::RuntimeConfig{}, log);
            if (withStore) runtime.provide(store.get());
            if (withFolder) runtime.provide(&folder);
            // Provide must come before Of. When the store or the folder is absent it adds nothing,
            // and Of then returns null.
            SavedRecords::Provide(runtime);
            SavedRecords* records = SavedRecords::Of(runtime);
            EXPECT_EQ(records != nullptr, withStore && withFolder) << withStore << withFolder;
            if (!records) continue;
            SavedRecords::Provide(runtime);
            EXPECT_EQ(SavedRecords::Of(runtime), records) << "a second call makes no second one";
            EXPECT_EQ(records->dataFolder(), dir);
            records->writeGameData(GameData{.playerCoin = 41});
        }
    }
    // Keyed by the data folder, as every earlier version of the game stored them.
    engine::SaveLibrary library(*store, dir.string());
    EXPECT_EQ(library.identifiers(), std::vector<std::string>{std::string(Constants::gameDataFile)});
    // A separate SavedRecords, made directly on the store, finds the 41 coins, so the value lives
    // in the store and not in the runtime's object.
    EXPECT_EQ(SavedRecords(*store, dir, log).readGameData().playerCoin, 41);
    store.reset();
}


}  // namespace
}  // namespace game
