/*
 * Checks the script language at three levels: single lines through parseStepLine, whole texts
 * through parseScript, and loading the text through readScriptSource. Two tables pin down the
 * grammar, one pairing lines with the step they must equal, the other with a piece of the error
 * they must give. The whole-script tests cover what is added above single lines: line numbers,
 * comments, size limits and steps supplied by a game. A failed parse carries one error with its
 * line number and hands back no steps, even when earlier lines were good. The last test joins
 * random pieces with a fixed seed and checks the same contract on lines nobody wrote by hand.
 */
#include "engine/app/Script.h"
#include "engine/app/ScriptSource.h"
#include "engine/core/LineTokens.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <sstream>

namespace engine {
namespace {

// Builds the expected step by running the text through parseExpression, so table rows compare
// parsed conditions as well as their text. The expression has to be valid: EXPECT_TRUE records a
// failure but does not return, and value() is read right after it.
UntilStep until(const char* expression, double timeoutSeconds) {
    Result<Expression> parsed = parseExpression(expression);
    EXPECT_TRUE(parsed.ok()) << expression;
    return UntilStep{.condition = parsed.value(), .conditionText = expression, .timeoutSeconds = timeoutSeconds};
}

// One accepted line and the exact step it must produce, compared by kind and by every field the
// step's equality looks at.
struct GoodLine {
    const char* line;
    ScriptStep step;
};

TEST(Script, ParsesEveryStep) {
    // The rows fix rules that are easy to break. A final "s" picks seconds over frames: "wait 2s"
    // is not WaitFramesStep{2}. A path that ends the line may hold spaces unquoted, but one
    // followed by more words needs quotes, as in the "Canvas/Coin Label" row. Only the first dot
    // splits component from field, so RectTransform.anchoredPosition.x gives "anchoredPosition.x"
    // as the field. Quoting also decides a value's type: "100" in quotes is text, 1200 a number,
    // false a boolean.
    const GoodLine cases[] = {
        {"wait 10", WaitFramesStep{10}},
        {"wait 0", WaitFramesStep{0}},
        {"  wait\t3  ", WaitFramesStep{3}},
        {"wait 1.5s", WaitSecondsStep{1.5}},
        {"wait 2s", WaitSecondsStep{2}},
        {"until scene == 1 timeout 5s", until("scene == 1", 5)},
        {"until car.speed < 0.01 timeout 10s", until("car.speed < 0.01", 10)},
        {"until gameType == \"Drift\" timeout 0.5s", until("gameType == \"Drift\"", 0.5)},
        {"until active Canvas/Result Panel timeout 30s", until("active Canvas/Result Panel", 30)},
        {"until inactive Canvas/Loading timeout 2s", until("inactive Canvas/Loading", 2)},
        // An object may be called "timeout"; only the last two words are the timeout.
        {"until active Canvas/timeout timeout 1s", until("active Canvas/timeout", 1)},
        {"click Canvas/Play", ClickStep{"Canvas/Play"}},
        {"click Canvas/Main Menu/Play Button", ClickStep{"Canvas/Main Menu/Play Button"}},
        {"click \"Canvas/Main Menu/Play Button\"", ClickStep{"Canvas/Main Menu/Play Button"}},
        {"click Canvas/List/Cell[1]", ClickStep{"Canvas/List/Cell[1]"}},
        {"click Canvas/Item #2", ClickStep{"Canvas/Item #2"}},
        {"press Canvas/Gas", PressStep{"Canvas/Gas"}},
        {"release Canvas/Gas", ReleaseStep{"Canvas/Gas"}},
        {"pointer down 100 200", PointerStep{PointerPhase::Down, 100, 200}},
        {"pointer drag 150.5 -20", PointerStep{PointerPhase::Drag, 150.5, -20}},
        {"pointer up 0 0", PointerStep{PointerPhase::Up, 0, 0}},
        {"key W down", KeyStep{"W", true}},
        {"key Space up", KeyStep{"Space", false}},
        {"key Left Ctrl down", KeyStep{"Left Ctrl", true}},
        {"key \"Left Ctrl\" up", KeyStep{"Left Ctrl", false}},
        {"tilt 0 -9.81 0.5", TiltStep{0, -9.81, 0.5}},
        {"get Canvas/Coins Text.text", GetStep{"Canvas/Coins", {"Text", "text"}}},
        {"get \"Canvas/Coin Label\" RectTransform.anchoredPosition.x",
         GetStep{"Canvas/Coin Label", {"RectTransform", "anchoredPosition.x"}}},
        {"expect Canvas/Coins Text.text \"100\"", ExpectStep{"Canvas/Coins", {"Text", "text"}, "100"}},
        {"expect Canvas/Coins Text.text \"1 0 0\"", ExpectStep{"Canvas/Coins", {"Text", "text"}, "1 0 0"}},
        {"expect Car Rigidbody.mass 1200", ExpectStep{"Car", {"Rigidbody", "mass"}, 1200}},
        {"expect Car Rigidbody.mass -0.5", ExpectStep{"Car", {"Rigidbody", "mass"}, -0.5}},
        {"expect \"Canvas/Play Button\" Button.interactable false",
         ExpectStep{"Canvas/Play Button", {"Button", "interactable"}, false}},
        {"expect Canvas/T Text.text \"say \\\"hi\\\"\"", ExpectStep{"Canvas/T", {"Text", "text"}, "say \"hi\""}},
        {"state", StateStep{}},
        {"tree", TreeStep{""}},
        {"tree Canvas/Shop Panel", TreeStep{"Canvas/Shop Panel"}},
        {"screenshot out/menu.png", ScreenshotStep{"out/menu.png"}},
        {"screenshot \"out/my menu.png\"", ScreenshotStep{"out/my menu.png"}},
        {"quit", QuitStep{}},
        {"quit\r", QuitStep{}},
    };
    for (const GoodLine& c : cases) {
        Result<std::optional<ScriptStep>> parsed = parseStepLine(c.line);
        // ASSERT rather than EXPECT, since the value is read next and a failed result has none.
        ASSERT_TRUE(parsed.ok()) << c.line << ": " << parsed.error();
        // A result can be ok and still hold no step, so this is checked before the optional is
        // dereferenced below.
        ASSERT_TRUE(parsed.value().has_value()) << c.line;
        // Separates a wrong kind of step from a right kind with wrong contents. "wait 2s" read as
        // two frames would fail here and below; read as three seconds it would fail only below.
        EXPECT_EQ(parsed.value()->index(), c.step.index()) << c.line;
        EXPECT_TRUE(*parsed.value() == c.step) << c.line;
    }
}

// A line that must be refused. messagePart need only occur somewhere in the error, so the words
// around it can change without touching the table.
struct BadLine {
    const char* line;
    const char* messagePart;
};

TEST(Script, MalformedLinesSayWhatIsWrong) {
    // Near misses of the good lines, one mistake each. Frame counts are whole, not negative and
    // capped, so 1.5, -1 and 100000001 all fail. With a final "s" the rest must be a positive,
    // finite, reasonable number: "nans" and "infs" are nan and inf with the unit attached, and
    // 1e9s is finite but too long. A timeout needs its unit, so "timeout 5" is refused. "key down"
    // fails because its only word is taken as the direction, leaving no key name. Step words are
    // case-sensitive, hence "Click".
    const BadLine cases[] = {
        {"jump", "unknown step \"jump\""},
        {"Click Canvas/Play", "unknown step \"Click\""},
        {"wait", "wait needs a number of frames or seconds"},
        {"wait 1 2", "wait needs a number"},
        {"wait -1", "bad frame count \"-1\""},
        {"wait 1.5", "bad frame count \"1.5\""},
        {"wait 100000001", "bad frame count"},
        {"wait ten", "bad frame count \"ten\""},
        {"wait s", "bad duration \"s\""},
        {"wait 0s", "bad duration \"0s\""},
        {"wait -1s", "bad duration \"-1s\""},
        {"wait nans", "bad duration"},
        {"wait infs", "bad duration"},
        {"wait 1e9s", "bad duration"},
        {"wait \"5\"", "wait needs a number"},
        {"until scene == 1", "until needs an expression and \"timeout Ns\""},
        {"until timeout 5s", "until needs an expression"},
        {"until scene == 1 timeout 5", "bad timeout \"5\""},
        {"until scene == 1 timeout 0s", "bad timeout \"0s\""},
        {"until scene = 1 timeout 5s", "expected one of =="},
        {"until gameType == Drift timeout 5s", "value must be a number"},
        {"until active Canvas//X timeout 5s", "empty name"},
        {"click", "click needs an object path"},
        {"click   ", "click needs an object path"},
        {"click Canvas//Play", "empty name in object path"},
        {"click /Canvas", "empty name in object path"},
        {"click \"Canvas/Play", "unterminated quoted text"},
        {"click \"Canvas/Play\" now", "unexpected text after quoted text"},
        {"press", "press needs an object path"},
        {"release Canvas/", "empty name in object path"},
        {"pointer 1 2", "pointer needs down|drag|up X Y"},
        {"pointer press 1 2", "pointer phase must be down, drag or up"},
        {"pointer down 1", "pointer needs down|drag|up X Y"},
        {"pointer down x 2", "pointer needs X and Y"},
        {"pointer down 1 inf", "pointer needs X and Y"},
        {"key W", "key needs a key name and down or up"},
        {"key W pressed", "key must end with down or up"},
        {"key down", "key needs a key name and down or up"},
        {"key \"\" down", "key needs a key name"},
        {"tilt 1 2", "tilt needs X Y Z"},
        {"tilt 1 2 z", "tilt needs three numbers"},
        {"get Canvas/Coins", "get needs an object path and Component.field"},
        {"get Canvas/Coins Text", "expected Component.field"},
        {"get Canvas/Coins .text", "expected Component.field"},
        {"get Canvas/Coins Text.", "expected Component.field"},
        {"get Canvas/Coins Text.text more", "unexpected text after Text.text"},
        {"get Canvas//Coins Text.text", "empty name"},
        {"expect Canvas/Coins Text.text", "expect needs a value after Text.text"},
        {"expect Canvas/Coins Text.text 100 coins", "value must be a number"},
        {"expect Canvas/Coins Text.text hello", "value must be a number"},
        {"expect Canvas/Coins Text.text [1]", "value must be a number"},
        {"expect Canvas/Coins Text.text null", "value must be a number"},
        {"expect Canvas/Coins Text.text \"open", "unterminated quoted text"},
        {"state now", "state takes no arguments"},
        {"quit 0", "quit takes no arguments"},
        {"tree Canvas//X", "empty name"},
        {"screenshot", "screenshot needs a file name"},
    };
    for (const BadLine& c : cases) {
        Result<std::optional<ScriptStep>> parsed = parseStepLine(c.line);
        EXPECT_FALSE(parsed.ok()) << c.line;
        // Being refused is not enough; the reason must match too. "wait ten" has to mention bad
        // frame count "ten", so a line rejected by the wrong check still fails the test.
        EXPECT_NE(parsed.error().find(c.messagePart), std::string::npos) << c.line << " -> " << parsed.error();
    }
}

TEST(Script, NumbersLinesSkippingCommentsAndBlanks) {
    ScriptParse parsed = parseScript(
        "# open the shop\n"
        "\n"
        "click Canvas/Shop\r\n"
        "   # indented comment\n"
        "\t\n"
        "wait 2\n"
        "quit");
    ASSERT_TRUE(parsed.ok()) << parsed.error.text();
    // Stops the test on a wrong count, because the checks below index three entries.
    ASSERT_EQ(parsed.lines.size(), 3u);
    EXPECT_EQ(parsed.lines[0].lineNumber, 3);
    // The line ended in \r\n; the carriage return must not end up in the object path.
    EXPECT_TRUE(parsed.lines[0].step == ScriptStep(ClickStep{"Canvas/Shop"}));
    EXPECT_EQ(parsed.lines[1].lineNumber, 6);
    EXPECT_EQ(parsed.lines[2].lineNumber, 7);
    EXPECT_TRUE(std::holds_alternative<QuitStep>(parsed.lines[2].step));
}

TEST(Script, EmptyScriptHasNoSteps) {
    // Having nothing to do is not an error: the caller gets ok() with no lines, and must not take
    // an empty list as a sign of failure.
    for (const char* text : {"", "\n\n", "# only a comment\n"}) {
        ScriptParse parsed = parseScript(text);
        EXPECT_TRUE(parsed.ok()) << text;
        EXPECT_TRUE(parsed.lines.empty()) << text;
    }
}

TEST(Script, FirstBadLineStopsTheParseWithItsNumber) {
    ScriptParse parsed = parseScript("wait 1\n\nclick Canvas/Play\nfly away\nwait x\n");
    EXPECT_FALSE(parsed.ok());
    EXPECT_TRUE(parsed.lines.empty());
    EXPECT_EQ(parsed.error.lineNumber, 4);
    // text() puts "script:" and the line number in front of the bare message.
    EXPECT_EQ(parsed.error.text(), "script:4: unknown step \"fly\"");
}

TEST(Script, HostileInputIsBounded) {
    // The NUL is appended as a char because a literal passed as a C string would end there, and
    // the "B" after it would never reach the parser.
    std::string nul = std::string("wait 1\nclick A") + '\0' + "B\n";
    ScriptParse parsed = parseScript(nul);
    EXPECT_EQ(parsed.error.lineNumber, 2);

    // The six characters of "click " come on top of a path that already fills the limit, so the
    // line is six bytes too long. It is placed second to show that the error gives its real line
    // number.
    std::string longLine = "click " + std::string(kMaxScriptLineBytes, 'a');
    parsed = parseScript("wait 1\n" + longLine);
    EXPECT_EQ(parsed.error.lineNumber, 2);
    EXPECT_NE(parsed.error.message.find("line longer than"), std::string::npos);

    // One byte over the limit and made only of newlines. Each line is empty, so neither the line
    // limit nor a bad step can cause the refusal; only the total size can.
    std::string huge(kMaxScriptBytes + 1, '\n');
    parsed = parseScript(huge);
    EXPECT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error.message.find("larger than"), std::string::npos);
}

// A game's own steps are read with the script: their parser sees the rest of the line, and a
// mistake it finds stops the script before the first frame, like a mistake in a built-in step.
TEST(Script, GameStepsAreCheckedWhenTheScriptIsRead) {
    Automation game;
    std::vector<std::string> seen;
    // The parser for the game's step. It gets what follows the step word and either fails, which
    // becomes the script's error, or returns the function to run later. Recording each argument
    // text in seen shows how often it was called and with what.
    game.addStep("fly", [&seen](std::string_view arguments) -> Result<StepRun> {
        seen.emplace_back(arguments);
        if (trimSpaces(arguments).empty()) return fail("fly needs a height");
        // Never called in this test, which only reads scripts; it is here so that the parsed step
        // has something to hold.
        return StepRun([](double, const StepPrint&) -> Result<StepProgress> { return StepProgress::Done; });
    });
    // The language's own steps come first, whatever the game adds.
    game.addStep("wait", [](std::string_view) -> Result<StepRun> { return fail("the game's wait"); });

    // The game is passed by pointer and may be left out, as the last parse of this test does.
    ScriptParse parsed = parseScript("fly  12 m\nwait 3\n", &game);
    ASSERT_TRUE(parsed.ok()) << parsed.error.text();
    ASSERT_EQ(parsed.lines.size(), 2u);
    const auto* fly = std::get_if<GameStep>(&parsed.lines[0].step);
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->name, "fly");
    // The step keeps the function the game's parser returned, so the arguments need not be read
    // again when it runs.
    EXPECT_TRUE(fly->run);
    // One entry means one call for the one "fly" line. Both leading spaces are still there:
    // trimming is left to the game's parser.
    EXPECT_EQ(seen, std::vector<std::string>{"  12 m"});
    // Had the game's "wait" been used, the parse would have failed with its message instead of
    // giving three frames.
    EXPECT_TRUE(parsed.lines[1].step == ScriptStep(WaitFramesStep{3}));

    // "fly" without a height is turned down by the game's own parser, yet the error gets its line
    // number and drops the good "wait 1" just as for a built-in step.
    parsed = parseScript("wait 1\nfly\nwait 2\n", &game);
    EXPECT_FALSE(parsed.ok());
    EXPECT_TRUE(parsed.lines.empty());
    EXPECT_EQ(parsed.error.text(), "script:2: fly needs a height");

    // Without the game, its steps are unknown words.
    parsed = parseScript("fly 12 m\n");
    EXPECT_EQ(parsed.error.text(), "script:1: unknown step \"fly\"");
}

TEST(ScriptSource, ReadsStandardInputForDashAndRefusesMissingOrHugeFiles) {
    std::istringstream in("wait 1\nquit\n");
    // A dash selects the stream passed in; passing it as a parameter lets the test stand in for
    // standard input.
    Result<std::string> source = readScriptSource("-", in);
    ASSERT_TRUE(source.ok()) << source.error();
    EXPECT_EQ(source.value(), "wait 1\nquit\n");

    std::istringstream unused;
    source = readScriptSource("/nonexistent/dir/script.txt", unused);
    EXPECT_FALSE(source.ok());
    EXPECT_NE(source.error().find("cannot open script /nonexistent/dir/script.txt"), std::string::npos);

    // Ten bytes over the limit. The text would be one harmless comment, so it is the reader that
    // refuses it by size, before any parsing.
    std::istringstream huge(std::string(kMaxScriptBytes + 10, '#'));
    source = readScriptSource("-", huge);
    EXPECT_FALSE(source.ok());
    EXPECT_NE(source.error().find("larger than"), std::string::npos);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Scrambled steps (words of real steps mixed with quotes, brackets, operators and stray bytes)
// must each come back as a step or as an error naming their line; never a crash or a silent
// drop. Run under the sanitizers, this is where an off-by-one in the tokenizer shows up.
TEST(Script, ScrambledLinesParseOrFailWithTheirLineNumber) {
    // Besides step words there are pieces chosen to upset a tokenizer: lone quotes and
    // backslashes, unpaired brackets, bytes that are not complete UTF-8, and 1e999, which is too
    // large for a double. None contains a line break, so a scrambled line always stays one line.
    const std::string_view pieces[] = {
        "wait", "until", "click", "press", "release", "pointer", "key", "tilt", "get", "expect", "state",
        "tree", "screenshot", "autopilot", "text", "language", "quit", "timeout", "active", "inactive",
        "down", "up", "drag", "1", "-2.5", "1.5s", "0s", "\"", "\"a b\"", "\\", "\\\"", "[", "]", "[1]",
        "/", "//", "Canvas/List/Cell[1]", "==", "!=", "<", ">=", "=", "Text.text", ".", "true", "null",
        "#", "\t", " ", "\xff", "\xc3", "1e999", "nan", "{", "}",
    };
    // A fixed seed makes each run draw the same lines, so a failure can be repeated.
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    // Zero is included on purpose: it gives an empty line, which must be skipped.
    std::uniform_int_distribution<int> length(0, 8);
    for (int round = 0; round < 3000; ++round) {
        std::string line;
        for (int n = length(random); n > 0; --n) {
            line += pieces[pick(random)];
            // About a third of the pieces get no space after them and run into the next, so
            // "click" and "[" can become "click[" as well as two words.
            if (random() % 3 != 0) line += ' ';
        }
        ScriptParse parsed = parseScript("wait 1\n" + line + "\n");
        // Works out independently whether the line should be skipped: nothing but spaces and tabs,
        // or a # as its first other character.
        std::size_t first = line.find_first_not_of(" \t");
        bool blankOrComment = first == std::string::npos || line[first] == '#';
        if (parsed.ok()) {
            // One step comes from "wait 1" and one from the scrambled line unless it was to be
            // skipped. A count of 1 for any other line would mean it was dropped without a word.
            EXPECT_EQ(parsed.lines.size(), blankOrComment ? 1u : 2u) << line;
        } else {
            // A blank or comment line must never be the cause of an error.
            EXPECT_FALSE(blankOrComment) << line;
            EXPECT_EQ(parsed.error.lineNumber, 2) << line;
            EXPECT_FALSE(parsed.error.message.empty()) << line;
        }
    }
}

}  // namespace
}  // namespace engine
