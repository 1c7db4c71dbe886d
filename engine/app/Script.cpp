#include "engine/app/Script.h"

#include "engine/app/LineTokens.h"
#include "engine/app/PathSyntax.h"

#include <charconv>

namespace engine {
namespace {

struct StepArgs {
    std::string_view word;  // the step's name
    std::string_view rest;  // everything after it, untrimmed
};

StepParse fail(std::string message) {
    StepParse out;
    out.error = std::move(message);
    return out;
}

StepParse done(ScriptStep step) {
    StepParse out;
    out.step = std::move(step);
    return out;
}

// "1.5s" -> 1.5; refuses a missing 's', zero, negatives and absurd lengths.
std::optional<double> parseDuration(std::string_view word) {
    if (word.size() < 2 || word.back() != 's') return std::nullopt;
    std::optional<double> seconds = parseFiniteNumber(word.substr(0, word.size() - 1));
    if (!seconds || *seconds <= 0 || *seconds > kMaxWaitSeconds) return std::nullopt;
    return seconds;
}

// Paths are validated here so that "Canvas//Play" fails before the first frame.
StepParse parsePathArgument(std::string_view rest, std::string_view stepName, std::string& path) {
    FreeText text = parseFreeText(rest);
    if (!text.ok()) return fail(text.error);
    if (text.text.empty()) return fail(std::string(stepName) + " needs an object path");
    PathSplit split = splitPath(text.text);
    if (!split.ok()) return fail(split.error);
    path = std::move(text.text);
    return {};
}

StepParse parseFreeArgument(std::string_view rest, std::string_view stepName, std::string_view what,
                            std::string& out) {
    FreeText text = parseFreeText(rest);
    if (!text.ok()) return fail(text.error);
    if (text.text.empty()) return fail(std::string(stepName) + " needs " + std::string(what));
    out = std::move(text.text);
    return {};
}

bool parseFieldRef(std::string_view text, FieldRef& out) {
    std::size_t dot = text.find('.');
    if (dot == text.npos || dot == 0 || dot + 1 == text.size()) return false;
    out.component = std::string(text.substr(0, dot));
    out.field = std::string(text.substr(dot + 1));
    return true;
}

StepParse parseWait(std::string_view rest) {
    LineTokens tokens = tokenizeLine(rest);
    if (!tokens.ok()) return fail(tokens.error);
    if (tokens.tokens.size() != 1 || tokens.tokens[0].quoted)
        return fail("wait needs a number of frames or seconds: wait 10, wait 1.5s");
    const std::string& word = tokens.tokens[0].text;
    if (word.back() == 's') {
        std::optional<double> seconds = parseDuration(word);
        if (!seconds) return fail("bad duration \"" + word + "\": a positive number of seconds like 1.5s");
        return done(WaitSecondsStep{.seconds = *seconds});
    }
    long long frames = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), frames);
    if (ec != std::errc() || end != word.data() + word.size() || frames < 0 || frames > kMaxWaitFrames)
        return fail("bad frame count \"" + word + "\": a whole number from 0 to " + std::to_string(kMaxWaitFrames));
    return done(WaitFramesStep{.frames = frames});
}

StepParse parseUntil(std::string_view rest) {
    LineTokens tokens = tokenizeLine(rest);
    if (!tokens.ok()) return fail(tokens.error);
    const auto& list = tokens.tokens;
    if (list.size() < 3 || list[list.size() - 2].quoted || list[list.size() - 2].text != "timeout")
        return fail("until needs an expression and \"timeout Ns\" at the end");
    std::optional<double> timeout = parseDuration(list.back().text);
    if (!timeout || list.back().quoted)
        return fail("bad timeout \"" + list.back().text + "\": a positive number of seconds like 5s");
    std::string_view conditionText = trimSpaces(rest.substr(0, list[list.size() - 2].begin));
    ExpressionParse expression = parseExpression(conditionText);
    if (!expression.ok()) return fail(expression.error);
    return done(UntilStep{.condition = std::move(expression.expression),
                          .conditionText = std::string(conditionText),
                          .timeoutSeconds = *timeout});
}

template <typename Step>
StepParse parsePathStep(std::string_view rest, std::string_view name) {
    Step step;
    if (StepParse bad = parsePathArgument(rest, name, step.path); !bad.ok()) return bad;
    return done(std::move(step));
}

StepParse parsePointer(std::string_view rest) {
    LineTokens tokens = tokenizeLine(rest);
    if (!tokens.ok()) return fail(tokens.error);
    const auto& list = tokens.tokens;
    if (list.size() != 3) return fail("pointer needs down|drag|up X Y");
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
    LineTokens tokens = tokenizeLine(rest);
    if (!tokens.ok()) return fail(tokens.error);
    const auto& list = tokens.tokens;
    if (list.size() < 2) return fail("key needs a key name and down or up");
    KeyStep step;
    const LineToken& last = list.back();
    if (last.text == "down" && !last.quoted) step.down = true;
    else if (last.text == "up" && !last.quoted) step.down = false;
    else return fail("key must end with down or up, not \"" + last.text + "\"");
    if (StepParse bad = parseFreeArgument(rest.substr(0, last.begin), "key", "a key name", step.name); !bad.ok())
        return bad;
    return done(std::move(step));
}

StepParse parseTilt(std::string_view rest) {
    LineTokens tokens = tokenizeLine(rest);
    if (!tokens.ok()) return fail(tokens.error);
    if (tokens.tokens.size() != 3) return fail("tilt needs X Y Z");
    double values[3];
    for (int i = 0; i < 3; ++i) {
        std::optional<double> value = parseFiniteNumber(tokens.tokens[i].text);
        if (!value) return fail("tilt needs three numbers, not \"" + tokens.tokens[i].text + "\"");
        values[i] = *value;
    }
    return done(TiltStep{.x = values[0], .y = values[1], .z = values[2]});
}

// get/expect: the path is the first word (quoted when it holds spaces), then Component.field.
StepParse parseTarget(const LineTokens& tokens, std::string_view name, std::string& path, FieldRef& field) {
    const auto& list = tokens.tokens;
    if (list.size() < 2) return fail(std::string(name) + " needs an object path and Component.field");
    PathSplit split = splitPath(list[0].text);
    if (!split.ok()) return fail(split.error);
    if (list[1].quoted || !parseFieldRef(list[1].text, field))
        return fail("expected Component.field, not \"" + list[1].text + "\"");
    path = list[0].text;
    return {};
}

StepParse parseGet(std::string_view rest) {
    LineTokens tokens = tokenizeLine(rest);
    if (!tokens.ok()) return fail(tokens.error);
    GetStep step;
    if (StepParse bad = parseTarget(tokens, "get", step.path, step.field); !bad.ok()) return bad;
    if (tokens.tokens.size() > 2) return fail("unexpected text after " + step.field.text());
    return done(std::move(step));
}

StepParse parseExpect(std::string_view rest) {
    LineTokens tokens = tokenizeLine(rest);
    if (!tokens.ok()) return fail(tokens.error);
    ExpectStep step;
    if (StepParse bad = parseTarget(tokens, "expect", step.path, step.field); !bad.ok()) return bad;
    if (tokens.tokens.size() < 3) return fail("expect needs a value after " + step.field.text());
    std::string_view literal = trimSpaces(rest.substr(tokens.tokens[2].begin));
    step.value = nlohmann::json::parse(literal, nullptr, false);
    if (step.value.is_discarded() || !(step.value.is_number() || step.value.is_string() || step.value.is_boolean()))
        return fail("value must be a number, a \"quoted string\", true or false: " + std::string(literal));
    return done(std::move(step));
}

StepParse parseTree(std::string_view rest) {
    TreeStep step;
    if (trimSpaces(rest).empty()) return done(step);
    if (StepParse bad = parsePathArgument(rest, "tree", step.path); !bad.ok()) return bad;
    return done(std::move(step));
}

StepParse parseAutopilot(std::string_view rest) {
    LineTokens tokens = tokenizeLine(rest);
    if (!tokens.ok()) return fail(tokens.error);
    const auto& list = tokens.tokens;
    if (list.empty()) return done(AutopilotStep{.timeoutSeconds = kDefaultAutopilotTimeoutSeconds});
    if (list.size() != 2 || list[0].text != "timeout") return fail("autopilot takes only \"timeout Ns\"");
    std::optional<double> timeout = parseDuration(list[1].text);
    if (!timeout) return fail("bad timeout \"" + list[1].text + "\": a positive number of seconds like 60s");
    return done(AutopilotStep{.timeoutSeconds = *timeout});
}

template <typename Step>
StepParse parseBare(std::string_view rest, std::string_view name) {
    if (!trimSpaces(rest).empty()) return fail(std::string(name) + " takes no arguments");
    return done(Step{});
}

struct StepParser {
    std::string_view name;
    StepParse (*parse)(std::string_view rest);
};

StepParse parseScreenshot(std::string_view r) {
    ScreenshotStep step;
    if (StepParse bad = parseFreeArgument(r, "screenshot", "a file name", step.file); !bad.ok()) return bad;
    return done(std::move(step));
}

StepParse parseText(std::string_view r) {
    TextStep step;
    if (StepParse bad = parseFreeArgument(r, "text", "a text key", step.key); !bad.ok()) return bad;
    return done(std::move(step));
}

StepParse parseLanguage(std::string_view r) {
    LanguageStep step;
    if (StepParse bad = parseFreeArgument(r, "language", "a language name", step.name); !bad.ok()) return bad;
    return done(std::move(step));
}

constexpr StepParser kStepParsers[] = {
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
    {"autopilot", parseAutopilot},
    {"text", parseText},
    {"language", parseLanguage},
    {"quit", [](std::string_view r) { return parseBare<QuitStep>(r, "quit"); }},
};

}  // namespace

std::string ScriptError::text() const { return "script:" + std::to_string(lineNumber) + ": " + message; }

StepParse parseStepLine(std::string_view line) {
    if (line.size() > kMaxScriptLineBytes)
        return fail("line longer than " + std::to_string(kMaxScriptLineBytes) + " bytes");
    std::string_view text = trimSpaces(line);
    if (text.empty() || text.front() == '#') return {};
    std::size_t wordEnd = 0;
    while (wordEnd < text.size() && text[wordEnd] != ' ' && text[wordEnd] != '\t') ++wordEnd;
    StepArgs args{.word = text.substr(0, wordEnd), .rest = text.substr(wordEnd)};
    for (const StepParser& parser : kStepParsers) {
        if (parser.name == args.word) return parser.parse(args.rest);
    }
    return fail("unknown step \"" + std::string(args.word) + "\"");
}

ScriptParse parseScript(std::string_view text) {
    ScriptParse out;
    if (text.size() > kMaxScriptBytes) {
        out.error = {.lineNumber = 1, .message = "script larger than " + std::to_string(kMaxScriptBytes) + " bytes"};
        return out;
    }
    int lineNumber = 0;
    std::size_t start = 0;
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
        StepParse step = parseStepLine(line);
        if (!step.ok()) {
            out.error = {.lineNumber = lineNumber, .message = std::move(step.error)};
            out.lines.clear();
            return out;
        }
        if (step.step) out.lines.push_back({.lineNumber = lineNumber, .step = std::move(*step.step)});
    }
    return out;
}

}  // namespace engine
