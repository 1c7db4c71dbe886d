/*
 * Checks that a capture sink receives log lines that quiet mode and the level would hold back,
 * that it can be swapped out again, and that level names are matched exactly, case included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

using engine::Log;
using engine::LogLevel;

TEST(Log, CaptureSeesEveryLineWhateverTheLevelAndCanBeRestored) {
    Log log;
    log.setQuiet(true);
    log.setLevel(LogLevel::Error);
    std::vector<std::string> seen;
    // The sink that was in place is handed back. None was set, so it is empty, and passing it in
    // again below ends the capture.
    Log::Sink previous = log.setCapture([&](LogLevel level, std::string_view text) {
        seen.push_back(std::string(Log::levelName(level)) + ":" + std::string(text));
    });
    EXPECT_FALSE(previous);
    log.info("a");
    log.warning("b");
    log.error("c");
    EXPECT_EQ(seen, (std::vector<std::string>{"info:a", "warning:b", "error:c"}));
    Log::Sink mine = log.setCapture(std::move(previous));
    EXPECT_TRUE(mine);
    log.info("after");
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Log, LevelsParseByTheirNamesOnly) {
    struct Case {
        const char* text;
        bool ok;
        LogLevel level;
    };
    for (const Case& c : {Case{"info", true, LogLevel::Info}, Case{"warning", true, LogLevel::Warning},
                          Case{"error", true, LogLevel::Error}, Case{"Error", false, LogLevel::Info},
                          Case{"", false, LogLevel::Info}, Case{"warn", false, LogLevel::Info}}) {
        LogLevel level = LogLevel::Info;
        EXPECT_EQ(Log::parseLevel(c.text, level), c.ok) << c.text;
        // The level is compared after a successful parse only, so nothing is asserted about it
        // when the name is refused.
        if (c.ok) EXPECT_EQ(level, c.level) << c.text;
    }
}
