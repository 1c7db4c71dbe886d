/*
 * Reads car features and car slots from JSON through the field codecs, then checks the values that
 * arrive and what a refused read leaves behind. A read returns an error that tests true on
 * failure, so success is asserted as its negation.
 */
#include <gtest/gtest.h>

#include "engine/core/FieldCodec.h"
#include "game/garage/CarData.h"

namespace game {
namespace {

// The catalogue's members hold no references, so reading them needs no scene.
class NoScene : public engine::ReadContext {
public:
    // Binds null at once instead of keeping the callback, as no later pass here would run it.
    void deferObjectReference(const std::string&, std::function<void(engine::Object*)> bind) override { bind(nullptr); }
    engine::AssetCache* assets() override { return nullptr; }
};

TEST(CarDataFields, AFeatureTakesItsMembersAndRefusesOnesOfTheWrongType) {
    NoScene ctx;
    struct Case {
        const char* json;
        bool ok;
        std::int32_t price;
        const char* name;
    };
    // Each case starts from price 77 and name "kept", so a refused read must leave both alone. The
    // empty object is accepted and resets them to 0 and "", and 1e12 is refused because it does
    // not fit in 32 bits.
    const Case cases[] = {
        {R"({"name": "Sedan", "carPrice": 5000, "engine": 0.5})", true, 5000, "Sedan"},
        {R"({})", true, 0, ""},
        {R"({"carPrice": "5000"})", false, 77, "kept"},
        {R"({"carPrice": 1e12})", false, 77, "kept"},
        {R"({"name": 3})", false, 77, "kept"},
        {R"([1, 2])", false, 77, "kept"},
        {R"("Sedan")", false, 77, "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        CarFeature feature;
        feature.carPrice = 77;
        feature.name = "kept";
        engine::FieldError error = engine::FieldCodec<CarFeature>::read(engine::Json::parse(c.json), feature, ctx);
        EXPECT_EQ(!error, c.ok);
        EXPECT_EQ(feature.carPrice, c.price);
        EXPECT_EQ(feature.name, c.name);
    }
}

TEST(CarDataFields, ASlotReadsLikeAStoredRecordAndWritesBackTheSameMembers) {
    NoScene ctx;
    CarDataSlots slots;
    ASSERT_FALSE(engine::FieldCodec<CarDataSlots>::read(engine::Json::parse(R"({"isCarUnlocked": true, "rims": [true, true]})"),
                                                        slots, ctx));
    EXPECT_TRUE(slots.isCarUnlocked);
    EXPECT_EQ(slots.rims, (std::vector<bool>{true, true}));
    // The JSON has no colors member, so the default ownership list stands.
    EXPECT_EQ(slots.colors, CarDataSlots::defaultOwned());
    EXPECT_EQ(engine::FieldCodec<CarDataSlots>::write(slots), engine::Json::parse(slots.toJson()));

    CarDataSlots untouched;
    untouched.rimIndex = 4;
    EXPECT_TRUE(engine::FieldCodec<CarDataSlots>::read(engine::Json::parse("[true]"), untouched, ctx));
    EXPECT_EQ(untouched.rimIndex, 4);
}

}  // namespace
}  // namespace game
