/*
 * Turns a condition written as text into an Expression and later tests it against a JSON state.
 * parseExpression first tries the two activity words, then reads a field, an operator and a
 * literal from left to right, and reports malformed text as an error. evaluate looks at which
 * alternative the variant holds: a comparison goes through findField to a value in the state,
 * while an activity check asks the caller's query. Nothing is remembered between calls, so one
 * parsed Expression can be evaluated frame after frame.
 */
#include "engine/app/Expression.h"

#include "engine/app/PathSyntax.h"
#include "engine/core/LineTokens.h"

#include <array>
#include <charconv>
#include <utility>

namespace engine {
namespace {

// The parser searches this table by text and compareOpText searches it by operator, so a new
// CompareOp needs a row here as well as a case in compareNumbers.
constexpr std::array<std::pair<std::string_view, CompareOp>, 6> kOps{{
    // Two-character operators first so "<=" is not read as "<" followed by "=".
    {"==", CompareOp::Equal},
    {"!=", CompareOp::NotEqual},
    {"<=", CompareOp::LessEqual},
    {">=", CompareOp::GreaterEqual},
    {"<", CompareOp::Less},
    {">", CompareOp::Greater},
}};

bool isFieldChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

bool isOpChar(char c) { return c == '=' || c == '!' || c == '<' || c == '>'; }

// "active Canvas/Panel" is a check, but "active == true" compares a state field of that name.
bool startsWithWord(std::string_view text, std::string_view word) {
    // The size test also makes the read of text[word.size()] below valid. A bare "active" returns
    // false and goes on to be parsed as a field name.
    if (text.size() <= word.size() || text.substr(0, word.size()) != word) return false;
    if (text[word.size()] != ' ' && text[word.size()] != '\t') return false;
    std::string_view rest = trimSpaces(text.substr(word.size()));
    // The first character after the blanks decides: "active < 3" is a comparison. A path that
    // itself starts with = ! < or > has to be quoted to count as a check.
    return rest.empty() || !isOpChar(rest.front());
}

Result<Expression> parseActivity(std::string_view rest, bool wantActive) {
    Result<std::string> path = parseFreeText(rest);
    if (!path) return fail(path.error());
    // The split result is thrown away; it serves only to refuse a bad path at parse time. The
    // check keeps the path as text.
    if (auto split = splitPath(path.value()); !split) return fail(split.error());
    return Expression(ActivityCheck{.path = std::move(path.value()), .wantActive = wantActive});
}

}  // namespace

// Returns a pointer into `state`, so it is valid only while that object lives unchanged. An empty
// `field` yields the state itself.
const nlohmann::json* findField(const nlohmann::json& state, const std::vector<std::string>& field) {
    const nlohmann::json* node = &state;
    for (const std::string& segment : field) {
        if (node->is_object()) {
            // The node's type decides how a segment is read: on an object "0" is a key, on an
            // array it is an index.
            auto it = node->find(segment);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            std::size_t index = 0;
            auto [end, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), index);
            // The whole segment must be a number, so "1x" is refused, as is a value that
            // overflows. With 3 elements "2" is the last that resolves.
            if (ec != std::errc() || end != segment.data() + segment.size() || index >= node->size()) return nullptr;
            node = &(*node)[index];
        } else {
            // A number, string, boolean or null has nothing below it, so leftover segments mean
            // the field is missing.
            return nullptr;
        }
    }
    return node;
}

namespace {

// Equality is exact, without a tolerance: a computed 0.1 + 0.2 does not equal 0.3.
bool compareNumbers(double a, CompareOp op, double b) {
    switch (op) {
        case CompareOp::Equal: return a == b;
        case CompareOp::NotEqual: return a != b;
        case CompareOp::Less: return a < b;
        case CompareOp::LessEqual: return a <= b;
        case CompareOp::Greater: return a > b;
        case CompareOp::GreaterEqual: return a >= b;
    }
    return false;
}

// Integer and floating JSON numbers count as one kind, so 3 matches 3.0. Null, arrays and objects
// match nothing, not even each other.
bool sameKind(const nlohmann::json& a, const nlohmann::json& b) {
    return (a.is_number() && b.is_number()) || (a.is_string() && b.is_string()) ||
           (a.is_boolean() && b.is_boolean());
}

bool evaluateComparison(const FieldComparison& comparison, const nlohmann::json& state) {
    const nlohmann::json* actual = findField(state, comparison.field);
    if (actual == nullptr || !sameKind(*actual, comparison.value)) return comparison.op == CompareOp::NotEqual;
    // Integers above 2^53 lose precision as doubles: 9007199254740993 compares equal to
    // 9007199254740992.
    if (actual->is_number()) return compareNumbers(actual->get<double>(), comparison.op, comparison.value.get<double>());
    bool equal = *actual == comparison.value;
    // The parser refuses ordering operators on strings and booleans, so the final false is met
    // only by a comparison built by hand.
    return comparison.op == CompareOp::Equal ? equal : comparison.op == CompareOp::NotEqual ? !equal : false;
}

}  // namespace

Result<Expression> parseExpression(std::string_view text) {
    text = trimSpaces(text);
    if (text.empty()) return fail("empty expression");
    // The offsets 6 and 8 are the lengths of the two words. startsWithWord demands a blank after
    // the word, so "activeLevel > 2" still reaches the field parser.
    if (startsWithWord(text, "active")) return parseActivity(text.substr(6), true);
    if (startsWithWord(text, "inactive")) return parseActivity(text.substr(8), false);

    std::size_t i = 0;
    while (i < text.size() && isFieldChar(text[i])) ++i;
    // The field ends at the first character that cannot belong to it, so blanks around the
    // operator are optional: "coins>=3" splits into "coins", ">=" and "3".
    std::string_view fieldText = text.substr(0, i);
    if (fieldText.empty()) return fail("expected a field name, \"active PATH\" or \"inactive PATH\"");

    FieldComparison comparison;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = fieldText.find('.', start);
        std::string_view segment = fieldText.substr(start, dot == fieldText.npos ? fieldText.npos : dot - start);
        // Catches ".a", "a." and "a..b", where two dots or a dot and an end of the text meet.
        if (segment.empty()) return fail("empty name in field \"" + std::string(fieldText) + "\"");
        comparison.field.emplace_back(segment);
        if (dot == fieldText.npos) break;
        start = dot + 1;
    }

    std::string_view rest = trimSpaces(text.substr(i));
    std::size_t opLength = 0;
    for (const auto& [opText, op] : kOps) {
        if (rest.substr(0, opText.size()) == opText) {
            comparison.op = op;
            opLength = opText.size();
            break;
        }
    }
    // A further operator character means a misspelt operator: "a === 1" matches "==" and is then
    // refused for the third "=". A single "=" matches no row and leaves opLength at 0.
    if (opLength == 0 || (rest.size() > opLength && isOpChar(rest[opLength])))
        return fail("expected one of == != < <= > >= after \"" + std::string(fieldText) + "\"");

    std::string_view literal = trimSpaces(rest.substr(opLength));
    if (literal.empty()) return fail("missing value after " + std::string(compareOpText(comparison.op)));
    // The false argument turns off exceptions; bad JSON comes back as a discarded value instead.
    // The literal must be JSON as a whole, so "3 coins" fails.
    comparison.value = nlohmann::json::parse(literal, nullptr, false);
    if (comparison.value.is_discarded() ||
        !(comparison.value.is_number() || comparison.value.is_string() || comparison.value.is_boolean()))
        return fail("value must be a number, a \"quoted string\", true or false: " + std::string(literal));
    if (!comparison.value.is_number() && comparison.op != CompareOp::Equal && comparison.op != CompareOp::NotEqual)
        return fail(std::string(compareOpText(comparison.op)) + " needs a number");

    return Expression(std::move(comparison));
}

bool evaluate(const Expression& expression, const nlohmann::json& state, const ActivityQuery& activity) {
    if (const auto* comparison = std::get_if<FieldComparison>(&expression)) return evaluateComparison(*comparison, state);
    const auto& check = std::get<ActivityCheck>(expression);
    // Calling an empty std::function would throw, so without a query each object counts as
    // Missing: `active` is false and `inactive` is true.
    ObjectActivity found = activity ? activity(check.path) : ObjectActivity::Missing;
    return check.wantActive ? found == ObjectActivity::Active : found != ObjectActivity::Active;
}

std::string_view compareOpText(CompareOp op) {
    for (const auto& [text, candidate] : kOps) {
        if (candidate == op) return text;
    }
    return "==";
}

}  // namespace engine
