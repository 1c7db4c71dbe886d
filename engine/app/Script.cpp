/*
 * Compiles script text into a list of typed steps, checking the arguments before any step runs.
 * parseScript cuts the text into lines and parseStepLine picks a parser by the first word, from
 * the built-in table or else from the game's Automation. The parser gets the raw rest of the line,
 * so it can tokenize it or slice it by token offsets. A StepParse holds an error, a step, or an
 * empty optional for a line with nothing to do. The first error ends parsing and clears the list,
 * so callers get a whole script or none.
 */
#include "engine/app/Script.h"

#include "engine/app/PathSyntax.h"
#include "engine/core/LineTokens.h"

#include <charconv>

namespace engine {
namespace {

using StepParse = Result<std::optional<ScriptStep>>;
using Tokens = std::vector<LineToken>;

// Lets each parser return its own step type: the argument converts to ScriptStep and is then
// wrapped in the optional and the Result.
StepParse done(ScriptStep step) { return std::optional<ScriptStep>(std::move(step)); }

// Paths are validated here so that "Canvas//Play" fails before the first frame.
Result<std::string> parsePathArgument(std::string_view rest, std::string_view stepName) {
    Result<std::string> text = parseFreeText(rest);
    if (!text) return text;
    // Tested before splitPath, whose own message for an empty path would not name the step.
    if (text->empty()) return fail(std::string(stepName) + " needs an object path");
    if (auto split = splitPath(text.value()); !split) return fail(split.error());
    return text;
}

Result<std::string> parseFreeArgument(std::string_view rest, std::string_view stepName, std::string_view what) {
    Result<std::string> text = parseFreeText(rest);
    // A parse error skips this test and is passed on unchanged by the return below.
    if (text && text->empty()) return fail(std::string(stepName) + " needs " + std::string(what));
    return text;
}

// Splits at the first dot, so later dots stay in the field: "Body.offset.x" gives "Body" and
// "offset.x". "Body", ".x" and "Body." are refused, and `out` is then untouched.
bool parseFieldRef(std::string_view text, FieldRef& out) {
    std::size_t dot = text.find('.');
    if (dot == text.npos || dot == 0 || dot + 1 == text.size()) return false;
    out.component = std::string(text.substr(0, dot));
    out.field = std::string(text.substr(dot + 1));
    return true;
}

StepParse parseWait(std::string_view rest) {
    Result<Tokens> tokens = tokenizeLine(rest);
    if (!tokens) return fail(tokens.error());
    // Refusing a quoted word also keeps out "", an empty word on which back() below would be
    // undefined.
    if (tokens->size() != 1 || tokens.value()[0].quoted)
        return fail("wait needs a number of frames or seconds: wait 10, wait 1.5s");
    const std::string& word = tokens.value()[0].text;
    // The last letter picks the unit: "1.5s" is a duration, "10" a frame count. "1.5" is neither,
    // because the integer parse stops at the dot.
    if (word.back() == 's') {
        std::optional<double> seconds = parseSeconds(word);
        if (!seconds) return fail("bad duration \"" + word + "\": a positive number of seconds like 1.5s");
        return done(WaitSecondsStep{.seconds = *seconds});
    }
    long long frames = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), frames);
    // The signed type lets "-1" parse so that it can be refused here with the allowed range; 0 is
    // accepted.
    if (ec != std::errc() || end != word.data() + word.size() || frames < 0 || frames > kMaxWaitFrames)
        return fail("bad frame count \"" + word + "\": a whole number from 0 to " + std::to_string(kMaxWaitFrames));
    return done(WaitFramesStep{.frames = frames});
}

// Works from the end of the line: the last two words are the timeout and whatever precedes them is
// the condition. A state field called timeout is therefore still usable, as in "until timeout > 3
// timeout 5s".
StepParse parseUntil(std::string_view rest) {
    Result<Tokens> tokens = tokenizeLine(rest);
    if (!tokens) return fail(tokens.error());
    const Tokens& list = tokens.value();
    if (list.size() < 3 || list[list.size() - 2].quoted || list[list.size() - 2].text != "timeout")
        return fail("until needs an expression and \"timeout Ns\" at the end");
    std::optional<double> timeout = parseSeconds(list.back().text);
    if (!timeout || list.back().quoted)
        return fail("bad timeout \"" + list.back().text + "\": a positive number of seconds like 5s");
    // `begin` is an offset into `rest`, the string that was tokenized. Slicing the raw text keeps
    // the quotes, which parseExpression needs to recognise a string in `name == "a b"`.
    std::string_view conditionText = trimSpaces(rest.substr(0, list[list.size() - 2].begin));
    Result<Expression> expression = parseExpression(conditionText);
    if (!expression) return fail(expression.error());
    return done(UntilStep{.condition = std::move(expression.value()),
                          .conditionText = std::string(conditionText),
                          .timeoutSeconds = *timeout});
}

// Fits step types that can be built from a path alone; `name` is used for the error text.
template <typename Step>
StepParse parsePathStep(std::string_view rest, std::string_view name) {
    Result<std::string> path = parsePathArgument(rest, name);
    if (!path) return fail(path.error());
    return done(Step{std::move(path.value())});
}

StepParse parsePointer(std::string_view rest) {
    Result<Tokens> tokens = tokenizeLine(rest);
    if (!tokens) return fail(tokens.error());
    const Tokens& list = tokens.value();
    if (list.size() != 3) return fail("pointer needs down|drag|up X Y");
    // The phase words must match exactly, and X and Y are passed on without a check against the
    // size of the screen.
    PointerStep step;
    if (list[0].text == "down") step.phase = PointerPhase::Down;
    else if (list[0].text == "drag") step.phase = PointerPhase::Drag;
    else if (list[0].text == "up") step.phase = PointerPhase::Up;
    else return fail("pointer phase must be down, drag or up, not \"" + list[0].text + "\"");
    std::optional<double> x = parseFiniteNumber(list[1].text);
    std::optional<double> y = parseFiniteNumber(list[2].text);
    if (!x || !y) return fail("pointer needs X and Y in screen pixels");
    step.xPixels = *x;
    step.yPixels = *y;
    return done(step);
}

StepParse parseKey(std::string_view rest) {
    Result<Tokens> tokens = tokenizeLine(rest);
    if (!tokens) return fail(tokens.error());
    const Tokens& list = tokens.value();
    if (list.size() < 2) return fail("key needs a key name and down or up");
    KeyStep step;
    // The direction is the last word and the text before it is the key name, so "key left shift
    // down" takes "left shift" as the name, and "key down down" presses a key named "down".
    const LineToken& last = list.back();
    if (last.text == "down" && !last.quoted) step.down = true;
    else if (last.text == "up" && !last.quoted) step.down = false;
    else return fail("key must end with down or up, not \"" + last.text + "\"");
    Result<std::string> name = parseFreeArgument(rest.substr(0, last.begin), "key", "a key name");
    if (!name) return fail(name.error());
    step.name = std::move(name.value());
    return done(std::move(step));
}

StepParse parseTilt(std::string_view rest) {
    Result<Tokens> tokens = tokenizeLine(rest);
    if (!tokens) return fail(tokens.error());
    if (tokens->size() != 3) return fail("tilt needs X Y Z");
    double values[3];
    for (int i = 0; i < 3; ++i) {
        std::optional<double> value = parseFiniteNumber(tokens.value()[i].text);
        if (!value) return fail("tilt needs three numbers, not \"" + tokens.value()[i].text + "\"");
        values[i] = *value;
    }
    return done(TiltStep{.x = values[0], .y = values[1], .z = values[2]});
}

// get/expect: the path is the first word (quoted when it holds spaces), then Component.field.
Result<> parseTarget(const Tokens& list, std::string_view name, std::string& path, FieldRef& field) {
    if (list.size() < 2) return fail(std::string(name) + " needs an object path and Component.field");
    // The token text is already unquoted, so a path with spaces is checked as the name it stands
    // for.
    if (auto split = splitPath(list[0].text); !split) return fail(split.error());
    if (list[1].quoted || !parseFieldRef(list[1].text, field))
        return fail("expected Component.field, not \"" + list[1].text + "\"");
    path = list[0].text;
    return {};
}

StepParse parseGet(std::string_view rest) {
    Result<Tokens> tokens = tokenizeLine(rest);
    if (!tokens) return fail(tokens.error());
    GetStep step;
    if (Result<> target = parseTarget(tokens.value(), "get", step.path, step.field); !target)
        return fail(target.error());
    if (tokens->size() > 2) return fail("unexpected text after " + step.field.text());
    return done(std::move(step));
}

StepParse parseExpect(std::string_view rest) {
    Result<Tokens> tokens = tokenizeLine(rest);
    if (!tokens) return fail(tokens.error());
    ExpectStep step;
    if (Result<> target = parseTarget(tokens.value(), "expect", step.path, step.field); !target)
        return fail(target.error());
    if (tokens->size() < 3) return fail("expect needs a value after " + step.field.text());
    // Taken from the raw line, not from the token, because JSON needs the quotes around a string.
    // It runs to the end of the line, so "3 4" reaches the JSON parser whole and is refused.
    std::string_view literal = trimSpaces(rest.substr(tokens.value()[2].begin));
    step.value = nlohmann::json::parse(literal, nullptr, false);
    if (step.value.is_discarded() || !(step.value.is_number() || step.value.is_string() || step.value.is_boolean()))
        return fail("value must be a number, a \"quoted string\", true or false: " + std::string(literal));
    return done(std::move(step));
}

StepParse parseTree(std::string_view rest) {
    // A bare "tree" is handled here because parsePathArgument refuses an empty path.
    if (trimSpaces(rest).empty()) return done(TreeStep{});
    return parsePathStep<TreeStep>(rest, "tree");
}

template <typename Step>
StepParse parseBare(std::string_view rest, std::string_view name) {
    if (!trimSpaces(rest).empty()) return fail(std::string(name) + " takes no arguments");
    return done(Step{});
}

StepParse parseScreenshot(std::string_view r) {
    Result<std::string> file = parseFreeArgument(r, "screenshot", "a file name");
    if (!file) return fail(file.error());
    return done(ScreenshotStep{std::move(file.value())});
}

// The language's own steps; a game step can never take one of these names.
struct BuiltInStep {
    std::string_view name;
    // Receives the text right after the step's name, leading blank included.
    StepParse (*parse)(std::string_view rest);
};

// Lambdas without captures convert to the function pointer and supply the step name that the
// shared templates need but the pointer's signature has no room for. Names are compared whole, so
// the order of the rows does not matter.
constexpr BuiltInStep kBuiltInSteps[] = {
    {"wait", parseWait},
    {"until", parseUntil},
    {"click", [](std::string_view r) { return parsePathStep<ClickStep>(r, "click"); }},
    {"press", [](std::string_view r) { return parsePathStep<PressStep>(r, "press"); }},
    {"release", [](std::string_view r) { return parsePathStep<ReleaseStep>(r, "release"); }},
    {"pointer", parsePointer},
    {"key", parseKey},
    {"tilt", parseTilt},
    {"get", parseGet},
    {"expect", parseExpect},
    {"state", [](std::string_view r) { return parseBare<StateStep>(r, "state"); }},
    {"tree", parseTree},
    {"screenshot", parseScreenshot},
    {"quit", [](std::string_view r) { return parseBare<QuitStep>(r, "quit"); }},
};

}  // namespace

std::string ScriptError::text() const { return "script:" + std::to_string(lineNumber) + ": " + message; }

// `game` may be null, in which case only the built-in steps are known.
Result<std::optional<ScriptStep>> parseStepLine(std::string_view line, const Automation* game) {
    // Measured before trimming, so blanks and comments count towards the limit too.
    if (line.size() > kMaxScriptLineBytes)
        return fail("line longer than " + std::to_string(kMaxScriptLineBytes) + " bytes");
    std::string_view text = trimSpaces(line);
    // '#' starts a comment only as the first character of the trimmed line; later in the line it
    // belongs to the arguments.
    if (text.empty() || text.front() == '#') return std::optional<ScriptStep>();
    std::size_t wordEnd = 0;
    while (wordEnd < text.size() && text[wordEnd] != ' ' && text[wordEnd] != '\t') ++wordEnd;
    std::string_view word = text.substr(0, wordEnd);
    std::string_view rest = text.substr(wordEnd);
    // Searched before the game's steps, which is what reserves the built-in names.
    for (const BuiltInStep& builtIn : kBuiltInSteps) {
        if (builtIn.name == word) return builtIn.parse(rest);
    }
    if (const StepParser* parser = game ? game->step(word) : nullptr) {
        // The game's parser checks the arguments now and hands back a StepRun, which is stored in
        // the step and not called here.
        Result<StepRun> run = (*parser)(rest);
        if (!run) return fail(run.error());
        return done(GameStep{.name = std::string(word), .run = std::move(run.value())});
    }
    return fail("unknown step \"" + std::string(word) + "\"");
}

ScriptParse parseScript(std::string_view text, const Automation* game) {
    ScriptParse out;
    if (text.size() > kMaxScriptBytes) {
        out.error = {.lineNumber = 1, .message = "script larger than " + std::to_string(kMaxScriptBytes) + " bytes"};
        return out;
    }
    int lineNumber = 0;
    std::size_t start = 0;
    // `start` reaches the size after a final newline, so "a\nb\n" counts as two lines, not three.
    while (start < text.size()) {
        std::size_t newline = text.find('\n', start);
        std::string_view line = text.substr(start, newline == text.npos ? text.npos : newline - start);
        start = newline == text.npos ? text.size() : newline + 1;
        ++lineNumber;
        if (line.find('\0') != line.npos) {
            out.error = {.lineNumber = lineNumber, .message = "NUL byte in line"};
            out.lines.clear();
            return out;
        }
        Result<std::optional<ScriptStep>> step = parseStepLine(line, game);
        if (!step) {
            out.error = {.lineNumber = lineNumber, .message = step.error()};
            out.lines.clear();
            return out;
        }
        // Blank and comment lines are counted but not stored, so each step keeps its place in the
        // file: a comment, an empty line and "wait 1" give one entry with lineNumber 3.
        if (step.value()) out.lines.push_back({.lineNumber = lineNumber, .step = std::move(*step.value())});
    }
    return out;
}

}  // namespace engine
