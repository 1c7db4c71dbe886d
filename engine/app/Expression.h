#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// `car.speed < 0.01`: a dotted field of the state object against a literal. A field segment
// that is all digits indexes an array ("levels.0.stars").
struct FieldComparison {
    std::vector<std::string> field;
    CompareOp op = CompareOp::Equal;
    nlohmann::json value;  // a number, a string or a boolean

    bool operator==(const FieldComparison&) const = default;
};

// `active PATH` / `inactive PATH`: asks the host about an object of the scene.
struct ActivityCheck {
    std::string path;
    bool wantActive = true;

    bool operator==(const ActivityCheck&) const = default;
};

using Expression = std::variant<FieldComparison, ActivityCheck>;

// Ordering (< <= > >=) needs a number literal; a string or boolean only compares with == or !=,
// which is caught here rather than silently never holding.
Result<Expression> parseExpression(std::string_view text);

enum class ObjectActivity { Missing, Active, Inactive };
using ActivityQuery = std::function<ObjectActivity(const std::string& path)>;

// Numbers compare as doubles; strings and booleans by equality. A field that is missing, or
// whose type differs from the literal's, makes every comparison false except !=, which holds:
// the state simply is not equal to the literal. So `until coins > 0` keeps waiting while the
// state has no coins, while `until coins != 0` stops at once on such a state.
// `active` holds only for an object that exists and is active; `inactive` holds for an object
// that is inactive or absent (a destroyed panel is no longer shown).
bool evaluate(const Expression& expression, const nlohmann::json& state, const ActivityQuery& activity);

std::string_view compareOpText(CompareOp op);

// The value at a dotted field of the state, or null when any part of it is missing.
const nlohmann::json* findField(const nlohmann::json& state, const std::vector<std::string>& field);

}  // namespace engine
