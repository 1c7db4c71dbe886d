#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// The engine's log. One is owned by the application and handed by reference to whatever
// writes to it; nothing reaches it through a global. Lines at or above the level go to
// stderr as "warning: text"; a capture sink, when set, receives every line regardless of the
// level so tests can assert literal messages.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    void setLevel(LogLevel level) { level_ = level; }
    LogLevel level() const { return level_; }

    // Returns the sink that was installed before, so a scoped capture can restore it.
    Sink setCapture(Sink sink);
    // Lines stop reaching stderr while quiet (tests that expect noisy warnings).
    void setQuiet(bool quiet) { quiet_ = quiet; }

    void write(LogLevel level, std::string_view text);
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }

    static std::string_view levelName(LogLevel level);
    // Parses "info", "warning" or "error"; false for anything else.
    static bool parseLevel(std::string_view name, LogLevel& out);

private:
    LogLevel level_ = LogLevel::Info;
    bool quiet_ = false;
    Sink capture_;
};

}  // namespace engine
