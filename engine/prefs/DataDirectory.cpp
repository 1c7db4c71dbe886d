/*
 * Finds the directory for the player's data in three stages: gather the sources, choose a path
 * from them, then create it. Only the first stage reads the command line and environment, so the
 * choice can be made from hand-filled sources. Failures travel in the result's error string, which
 * callers check before using the directory.
 */
#include "engine/prefs/DataDirectory.h"

#include <cstdlib>
#include <system_error>

namespace engine {

std::optional<std::filesystem::path> findDataDirOption(int argc, const char* const* argv) {
    constexpr std::string_view kOption = "--data-dir";
    std::optional<std::filesystem::path> found;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i] ? argv[i] : "";
        // The next argument is taken as the value whatever it looks like, and skipped by the loop.
        // A trailing --data-dir with nothing after it is ignored.
        if (argument == kOption && i + 1 < argc && argv[i + 1]) {
            found = argv[++i];
        } else if (argument.size() > kOption.size() && argument.starts_with(kOption) &&
                   argument[kOption.size()] == '=') {
            found = std::string(argument.substr(kOption.size() + 1));
        }
    }
    // An empty last value counts as no option at all: "--data-dir=/a --data-dir=" gives nothing,
    // not /a.
    if (found && found->empty()) found.reset();
    return found;
}

DataDirectorySources dataDirectorySources(int argc, const char* const* argv) {
    DataDirectorySources sources;
    sources.dataDirOption = findDataDirOption(argc, argv);
    // getenv returns null for an unset variable, which must not be assigned to a std::string.
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) sources.xdgDataHome = xdg;
    if (const char* home = std::getenv("HOME")) sources.home = home;
    return sources;
}

DataDirectoryResult chooseDataDirectory(const DataDirectorySources& sources) {
    DataDirectoryResult result;
    std::filesystem::path chosen;
    if (sources.dataDirOption) {
        chosen = *sources.dataDirOption;
    } else if (!sources.xdgDataHome.empty() && std::filesystem::path(sources.xdgDataHome).is_absolute()) {
        chosen = std::filesystem::path(sources.xdgDataHome) / "parkline";
    } else if (!sources.home.empty()) {
        chosen = std::filesystem::path(sources.home) / ".local" / "share" / "parkline";
    } else {
        result.error = "no data directory: neither --data-dir, XDG_DATA_HOME nor HOME is set";
        return result;
    }
    std::error_code error;
    // A relative option is resolved against the current directory.
    std::filesystem::path absolute = std::filesystem::absolute(chosen, error);
    if (error) {
        result.error = "data directory " + chosen.string() + ": " + error.message();
        return result;
    }
    // One spelling per directory: the record keys are built from this path.
    result.directory = absolute.lexically_normal();
    // A trailing slash leaves an empty filename, so "/a/b/" becomes "/a/b" and both spellings
    // match. The root keeps its slash.
    if (result.directory.has_filename() == false && result.directory != result.directory.root_path())
        result.directory = result.directory.parent_path();
    return result;
}

DataDirectoryResult prepareDataDirectory(const DataDirectorySources& sources) {
    DataDirectoryResult result = chooseDataDirectory(sources);
    if (!result.error.empty()) return result;
    std::error_code error;
    std::filesystem::create_directories(result.directory, error);
    // A creation error skips the second test, so its message survives for the text below.
    if (error || !std::filesystem::is_directory(result.directory, error)) {
        result.error = "cannot create data directory " + result.directory.string() +
                       (error ? ": " + error.message() : std::string());
        result.directory.clear();
    }
    return result;
}

}  // namespace engine
