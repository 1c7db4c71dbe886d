/*
 * Offers each line to the capture sink first and then prints it to stderr, unless the log is quiet
 * or the line is below the level. parseLevel accepts exactly the names that get printed, as both
 * come from levelName.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

Log::Sink Log::setCapture(Sink sink) {
    Sink previous = std::move(capture_);
    capture_ = std::move(sink);
    return previous;
}

void Log::write(LogLevel level, std::string_view text) {
    if (capture_) capture_(level, text);
    if (quiet_ || level < level_) return;
    std::string_view name = levelName(level);
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%.*s: %.*s\n", int(name.size()), name.data(), int(text.size()), text.data());
}

std::string_view Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

bool Log::parseLevel(std::string_view name, LogLevel& out) {
    for (LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        if (name == levelName(level)) {
            out = level;
            return true;
        }
    }
    return false;
}

}  // namespace engine
