/*
 * Checks a small condition language in its two stages. parseExpression turns text into either a
 * field comparison or an activity check, and evaluate applies that to a JSON state and a callback
 * that tells how an object stands. The tests share one constant state and one fake callback, so a
 * row needs just its text and the expected answer. Malformed text has to fail while parsing,
 * whereas well-formed text about missing things evaluates to a plain true or false.
 */
#include "engine/app/Expression.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Holds one value of each shape that the rows reach: whole, fractional and negative numbers, a
// string, booleans, a nested object, an array of objects and a null. Changing a value here changes
// the expected answers in the table below.
const nlohmann::json kState = nlohmann::json::parse(R"({
    "scene": 1,
    "timeScale": 0,
    "coins": 100,
    "gameType": "Drift",
    "paused": false,
    "car": {"speed": 0.005, "gear": -1},
    "levels": [{"stars": 3}, {"stars": 0}],
    "nothing": null
})");

// Gives one active path, one inactive path and Missing for the rest. Missing is an answer of its
// own because "inactive" must hold for an object that is gone as well, as the Canvas/Gone rows
// show.
ObjectActivity fakeActivity(const std::string& path) {
    if (path == "Canvas/Pause Panel") return ObjectActivity::Active;
    if (path == "Canvas/Shop") return ObjectActivity::Inactive;
    return ObjectActivity::Missing;
}

struct EvalCase {
    const char* text;
    bool holds;
};

// Numbers compare by value, so 1 equals 1.0 and 100 reaches 1e2. A number in a field path indexes
// an array from 0: levels has two entries, so levels.1.stars is 0 and levels.2 is missing. The
// index 99999999999999999999 does not fit in 64 bits and must count as missing too, not wrap round
// to an entry that exists. A null in the state behaves like a missing field.
TEST(Expression, EvaluatesAgainstTheState) {
    const EvalCase cases[] = {
        {"scene == 1", true},
        {"scene == 1.0", true},
        {"scene != 1", false},
        {"scene == 2", false},
        {"timeScale == 0", true},
        {"coins >= 100", true},
        {"coins > 100", false},
        {"coins <= 100", true},
        {"coins < 100", false},
        {"coins<100", false},
        {"coins>=1e2", true},
        {"car.speed < 0.01", true},
        {"car.speed > 0.01", false},
        {"car.gear < 0", true},
        {"car.gear == -1", true},
        {"levels.0.stars == 3", true},
        {"levels.1.stars >= 1", false},
        {"gameType == \"Drift\"", true},
        {"gameType != \"Drift\"", false},
        {"gameType == \"drift\"", false},
        {"gameType != \"Career\"", true},
        {"paused == false", true},
        {"paused != true", true},
        {"paused == true", false},
        // A type mismatch never equals.
        {"scene == \"1\"", false},
        {"scene != \"1\"", true},
        {"paused == 0", false},
        {"gameType > 0", false},
        // Missing fields: false except !=.
        {"missing == 0", false},
        {"missing != 0", true},
        {"missing < 1", false},
        {"missing >= 1", false},
        {"car.missing == 0", false},
        {"car.speed.deeper == 0", false},
        {"levels.2.stars == 3", false},
        {"levels.x.stars == 3", false},
        {"levels.99999999999999999999.stars != 3", true},
        {"nothing == 0", false},
        {"nothing != 0", true},
        {"active Canvas/Pause Panel", true},
        {"active \"Canvas/Pause Panel\"", true},
        {"inactive Canvas/Pause Panel", false},
        {"active Canvas/Shop", false},
        {"inactive Canvas/Shop", true},
        {"active Canvas/Gone", false},
        {"inactive Canvas/Gone", true},
    };
    for (const EvalCase& c : cases) {
        Result<Expression> parsed = parseExpression(c.text);
        // ASSERT, because the next line reads the parsed value, which a failed parse does not
        // have.
        ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
        EXPECT_EQ(evaluate(parsed.value(), kState, fakeActivity), c.holds) << c.text;
    }
}

TEST(Expression, ParsesFieldsOperatorsAndLiterals) {
    Result<Expression> parsed = parseExpression("  car.speed   <=  -2.5 ");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    // std::get throws if the variant holds the other alternative, so this also checks which kind
    // of expression the text became.
    const auto& comparison = std::get<FieldComparison>(parsed.value());
    EXPECT_EQ(comparison.field, (std::vector<std::string>{"car", "speed"}));
    EXPECT_EQ(comparison.op, CompareOp::LessEqual);
    EXPECT_EQ(comparison.value, -2.5);

    parsed = parseExpression("inactive  Canvas/List/Cell[1]");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const auto& check = std::get<ActivityCheck>(parsed.value());
    // The "[1]" stays in the path text; the expression does not take the path apart.
    EXPECT_EQ(check.path, "Canvas/List/Cell[1]");
    EXPECT_FALSE(check.wantActive);

    // A field may be called "active" when it is compared.
    parsed = parseExpression("active == true");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_TRUE(std::holds_alternative<FieldComparison>(parsed.value()));

    parsed = parseExpression(R"(title == "say \"hi\" \u00e7")");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(std::get<FieldComparison>(parsed.value()).value, "say \"hi\" \xc3\xa7");
}

// Ordering a string or a boolean is refused here, since the literal alone shows that it makes no
// sense. "gameType > 0" does parse, and is merely false, because the field's type is known only
// once there is a state. Text must be quoted, null is not accepted as a literal, and empty parts
// are refused in field names and object paths alike.
TEST(Expression, RefusesMalformedText) {
    const char* bad[] = {
        "",
        "   ",
        "scene",
        "scene 1",
        "scene = 1",
        "scene === 1",
        "scene =< 1",
        "scene <> 1",
        "scene ==",
        "== 1",
        "gameType == Drift",
        "gameType == \"Drift",
        "scene == 1 2",
        "scene == [1]",
        "scene == {}",
        "scene == null",
        "gameType < \"Drift\"",
        "paused >= true",
        "car..speed == 1",
        ".car == 1",
        "car. == 1",
        "active",
        "active Canvas//Play",
        "inactive /Canvas",
        "active \"Canvas/Play\" extra",
        "$x == 1",
    };
    for (const char* text : bad) {
        Result<Expression> parsed = parseExpression(text);
        EXPECT_FALSE(parsed.ok()) << text;
    }
}

TEST(Expression, WithoutAnActivityQueryObjectsCountAsMissing) {
    Result<Expression> active = parseExpression("active Canvas");
    Result<Expression> inactive = parseExpression("inactive Canvas");
    ASSERT_TRUE(active.ok() && inactive.ok());
    // With no callback to ask, evaluate must answer as it does for a missing object: "active" is
    // false and "inactive" is true.
    EXPECT_FALSE(evaluate(active.value(), kState, nullptr));
    EXPECT_TRUE(evaluate(inactive.value(), kState, nullptr));
}

}  // namespace
}  // namespace engine
