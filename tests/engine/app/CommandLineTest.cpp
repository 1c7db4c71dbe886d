/*
 * Checks the command line parser with tables of argument lists. Good lists must set the right
 * option, bad ones must give a one-line message and exit status 2, and a request for help must win
 * over mistakes. The parse helper passes a fixed content directory, so the default and the help
 * text can be compared exactly. The tests look at the action first, because it tells whether the
 * options or the message is the part of the result that counts.
 */
#include "engine/app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace engine {
namespace {

// Takes the vector by value, so it lives until the parser has finished with the span over it. The
// string_views inside point at string literals in these tests, so they stay valid after this
// returns.
CommandLineResult parse(std::vector<std::string_view> args) {
    return parseCommandLine(std::span<const std::string_view>(args), "/repo/content");
}

// An empty list is a valid command line: it must lead to Run, not to an error or to the help text.
TEST(CommandLine, NoArgumentsGiveTheDefaults) {
    CommandLineResult result = parse({});
    ASSERT_EQ(result.action, CommandLineAction::Run);
    EXPECT_EQ(result.exitStatus, 0);
    const AppOptions& o = result.options;
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.dataDir, "");
    // This default comes from the caller: it is the second argument that the helper hands to the
    // parser.
    EXPECT_EQ(o.contentDir, "/repo/content");
    EXPECT_EQ(o.scriptPath, "");
    // frames and seed are optionals, so "not given" stays apart from a given 0; the next test has
    // "--frames 0" as a row of its own.
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_EQ(o.logLevel, LogLevel::Info);
    EXPECT_EQ(o.widthPixels, 1280);
    EXPECT_EQ(o.heightPixels, 720);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_EQ(o.caFile, "");
    EXPECT_EQ(o.onlineBase, "");
}

// An argument list that must parse, with a predicate over the options it produces. A predicate
// lets a row name just the fields it is about, without spelling out a whole AppOptions. Since a
// predicate cannot print itself, `what` names the row when it fails.
struct GoodCase {
    std::vector<std::string_view> args;
    std::function<bool(const AppOptions&)> holds;
    const char* what;
};

// Values may follow as the next argument or after "=", and both spellings must land in the same
// field. 18446744073709551615 is the largest 64-bit unsigned number, and 1 and 16384 are the
// smallest and largest sizes accepted. A repeated option keeps its last value, so "--width 800
// --width 640" gives 640, also when the two spellings are mixed as in the last advert host row. A
// lone "-" after --script is a value, not an option.
TEST(CommandLine, EveryOptionReachesItsField) {
    const GoodCase cases[] = {
        {{"--headless"}, [](const AppOptions& o) { return o.headless; }, "headless"},
        {{"--fullscreen"}, [](const AppOptions& o) { return o.fullscreen; }, "fullscreen"},
        {{"--data-dir", "/tmp/d"}, [](const AppOptions& o) { return o.dataDir == "/tmp/d"; }, "data dir"},
        {{"--data-dir=/tmp/e"}, [](const AppOptions& o) { return o.dataDir == "/tmp/e"; }, "data dir ="},
        {{"--content-dir", "c d"}, [](const AppOptions& o) { return o.contentDir == "c d"; }, "content dir"},
        {{"--script", "a.txt"}, [](const AppOptions& o) { return o.scriptPath == "a.txt"; }, "script"},
        {{"--script", "-"}, [](const AppOptions& o) { return o.scriptPath == "-"; }, "script stdin"},
        {{"--script=-"}, [](const AppOptions& o) { return o.scriptPath == "-"; }, "script stdin ="},
        {{"--frames", "0"}, [](const AppOptions& o) { return o.frames == 0u; }, "frames 0"},
        {{"--frames", "600"}, [](const AppOptions& o) { return o.frames == 600u; }, "frames"},
        {{"--seed", "18446744073709551615"},
         [](const AppOptions& o) { return o.seed == 18446744073709551615u; },
         "largest seed"},
        {{"--seed=42"}, [](const AppOptions& o) { return o.seed == 42u; }, "seed ="},
        {{"--log-level", "warning"}, [](const AppOptions& o) { return o.logLevel == LogLevel::Warning; }, "warning"},
        {{"--log-level", "error"}, [](const AppOptions& o) { return o.logLevel == LogLevel::Error; }, "error"},
        {{"--log-level", "info"}, [](const AppOptions& o) { return o.logLevel == LogLevel::Info; }, "info"},
        {{"--width", "1", "--height", "16384"},
         [](const AppOptions& o) { return o.widthPixels == 1 && o.heightPixels == 16384; },
         "size bounds"},
        {{"--width", "800", "--width", "640"}, [](const AppOptions& o) { return o.widthPixels == 640; }, "last wins"},
        {{"--ca-file", "certs/test.pem"}, [](const AppOptions& o) { return o.caFile == "certs/test.pem"; }, "ca file"},
        {{"--online-base", "http://127.0.0.1:8080"},
         [](const AppOptions& o) { return o.onlineBase == "http://127.0.0.1:8080"; },
         "online base"},
        {{"--online-base=https://mirror.example/"},
         [](const AppOptions& o) { return o.onlineBase == "https://mirror.example/"; },
         "online base ="},
        {{"--advert-host", "script"}, [](const AppOptions& o) { return o.advertHost == "script"; }, "advert host"},
        {{"--advert-host=desktop", "--advert-host", "silent"},
         [](const AppOptions& o) { return o.advertHost == "silent"; },
         "advert host, last wins"},
        {{"--headless", "--frames", "5", "--seed", "7", "--script", "s.txt"},
         [](const AppOptions& o) { return o.headless && o.frames == 5u && o.seed == 7u && o.scriptPath == "s.txt"; },
         "together"},
    };
    for (const GoodCase& c : cases) {
        CommandLineResult result = parse(c.args);
        // ASSERT ends the test here, since the options of a refused command line say nothing about
        // the field. A wrong field is only an EXPECT, so the later rows still run.
        ASSERT_EQ(result.action, CommandLineAction::Run) << c.what << ": " << result.message;
        EXPECT_TRUE(c.holds(result.options)) << c.what;
    }
}

// An argument list that must be refused. messagePart may occur anywhere in the message, so a row
// fixes the wording it cares about and leaves the rest free to change.
struct BadCase {
    std::vector<std::string_view> args;
    std::string_view messagePart;
};

// "--width --height 9" shows that a following option is not swallowed as the value, while
// "--frames -1" does take "-1" as the value and then refuses it as a number. 18446744073709551616
// is one more than 64 bits can hold and must be refused, not wrapped round to 0. Sizes fail just
// outside their range, at 0 and at 16385. An empty value after "=" counts as given, so it gets a
// message about its content instead of "needs a value".
TEST(CommandLine, BadInputIsOneLineAndStatusTwo) {
    const BadCase cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--bogus=1"}, "unknown option \"--bogus\""},
        {{"-x"}, "unexpected argument \"-x\""},
        {{"level1"}, "unexpected argument \"level1\""},
        {{"--"}, "unexpected argument \"--\""},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--fullscreen=1"}, "--fullscreen takes no value"},
        {{"--frames"}, "--frames needs a value"},
        {{"--width", "--height", "9"}, "--width needs a value"},
        {{"--frames", "-1"}, "not \"-1\""},
        {{"--frames", "+3"}, "not \"+3\""},
        {{"--frames", "10x"}, "not \"10x\""},
        {{"--frames", "1.5"}, "not \"1.5\""},
        {{"--frames="}, "not \"\""},
        {{"--seed", "18446744073709551616"}, "not \"18446744073709551616\""},
        {{"--seed", "abc"}, "not \"abc\""},
        {{"--width", "0"}, "--width needs a size from 1 to 16384"},
        {{"--height", "16385"}, "--height needs a size from 1 to 16384"},
        {{"--height", "-720"}, "not \"-720\""},
        {{"--width", "99999999999999999999999"}, "--width needs a size"},
        {{"--log-level", "debug"}, "--log-level must be info, warning or error, not \"debug\""},
        {{"--log-level", "INFO"}, "not \"INFO\""},
        {{"--data-dir="}, "--data-dir needs a non-empty DIR"},
        {{"--content-dir", ""}, "--content-dir needs a non-empty DIR"},
        {{"--script="}, "--script needs a non-empty FILE"},
        {{"--ca-file="}, "--ca-file needs a non-empty FILE"},
        {{"--online-base", "mirror.example"}, "--online-base needs an http or https address"},
        {{"--online-base", "ftp://mirror.example"}, "not \"ftp://mirror.example\": its scheme"},
        {{"--online-base", "https://mirror.example/parkline"}, "it has a path"},
        {{"--online-base", "http://"}, "--online-base needs an http or https address"},
        {{"--online-base="}, "--online-base needs an http or https address"},
        {{"--online-base", "https://a.example/\nforged"}, "--online-base needs"},
        {{"--advert-host", "phone"}, "--advert-host must be desktop, script or silent, not \"phone\""},
        {{"--advert-host="}, "--advert-host must be desktop, script or silent, not \"\""},
        {{"--advert-host"}, "--advert-host needs a value"},
    };
    for (const BadCase& c : cases) {
        CommandLineResult result = parse(c.args);
        // Labels the row by its first argument, with a guard because args[0] does not exist in an
        // empty list. Rows for the same option share a label; the checks on the message print the
        // message itself, which tells them apart.
        std::string what = c.args.empty() ? "" : std::string(c.args[0]);
        EXPECT_EQ(result.action, CommandLineAction::Fail) << what;
        EXPECT_EQ(result.exitStatus, 2) << what;
        EXPECT_NE(result.message.find(c.messagePart), std::string::npos) << result.message;
        // One row has a line break inside the address. The message must stay on one line even
        // then, so that text from the command line cannot pass for a second line of output.
        EXPECT_EQ(result.message.find('\n'), std::string::npos) << result.message;
        // rfind with position 0 can match only at index 0, so this asks whether the message starts
        // with "game: " without searching the rest.
        EXPECT_EQ(result.message.rfind("game: ", 0), 0u) << result.message;
    }
}

// In the last two lists a mistake stands before --help, so the parser may not settle on the first
// error it meets. Help must still come out with status 0, as if the mistake were not there.
TEST(CommandLine, HelpShowsEveryOptionAndWinsOverMistakes) {
    for (std::vector<std::string_view> args : {std::vector<std::string_view>{"--help"},
                                               {"-h"},
                                               {"--bogus", "--help"},
                                               {"--frames", "x", "--help"}}) {
        CommandLineResult result = parse(args);
        EXPECT_EQ(result.action, CommandLineAction::ShowHelp);
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.message, usageText("/repo/content"));
    }
    // The usage text is built from the directory the caller passes in, so the printed default must
    // be the one that a run without --content-dir would use.
    std::string usage = usageText("/repo/content");
    EXPECT_NE(usage.find("(default: /repo/content)"), std::string::npos);
    // Options that take a value are searched for together with their placeholder, so the check
    // fails if the help shows "--seed" but drops the "N".
    for (const char* option : {"--headless", "--data-dir DIR", "--content-dir DIR", "--script FILE", "--frames N",
                               "--seed N", "--log-level LEVEL", "--width W", "--height H", "--fullscreen", "--ca-file FILE",
                               "--online-base URL", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

TEST(CommandLine, ArgvFormSkipsTheProgramName) {
    // argv[0] is the program's path and is included in the count of 4. Read as an argument it
    // would be refused like "level1" in the table above, so reaching Run shows that it was
    // skipped.
    const char* argv[] = {"build/game", "--headless", "--frames", "3"};
    CommandLineResult result = parseCommandLine(4, argv, "/c");
    ASSERT_EQ(result.action, CommandLineAction::Run) << result.message;
    EXPECT_TRUE(result.options.headless);
    EXPECT_EQ(result.options.frames, 3u);
    EXPECT_EQ(result.options.contentDir, "/c");
}

}  // namespace
}  // namespace engine
