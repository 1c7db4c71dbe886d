#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where the player's data lives: the --data-dir option when given, else
// $XDG_DATA_HOME/parkline/, else ~/.local/share/parkline/.
struct DataDirectorySources {
    std::optional<std::filesystem::path> dataDirOption;  // from --data-dir
    std::string xdgDataHome;                             // $XDG_DATA_HOME, empty when unset
    std::string home;                                    // $HOME, empty when unset
};

struct DataDirectoryResult {
    std::filesystem::path directory;  // absolute, empty on failure
    std::string error;
};

// The value of "--data-dir DIR" or "--data-dir=DIR", the last one given.
std::optional<std::filesystem::path> findDataDirOption(int argc, const char* const* argv);

// The sources as this process sees them: the option from argv, the variables from the environment.
DataDirectorySources dataDirectorySources(int argc, const char* const* argv);

// Picks the directory (a relative XDG_DATA_HOME is ignored, as the XDG rules say) without
// touching the disk.
DataDirectoryResult chooseDataDirectory(const DataDirectorySources& sources);

// Picks the directory and creates it with its parents when absent.
DataDirectoryResult prepareDataDirectory(const DataDirectorySources& sources);

// The data directory of this run, as the application hands it to the game (a runtime service).
struct DataDirectory {
    std::filesystem::path path;
};

// The settings store file inside a data directory.
inline std::filesystem::path settingsFile(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "settings.db";
}

}  // namespace engine
