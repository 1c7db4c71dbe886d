#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// A linked GL program as the driver hands it back (glGetProgramBinary).
struct ProgramBinary {
    std::uint32_t format = 0;
    std::vector<std::uint8_t> bytes;
};

// Linked programs kept between runs, one file each in a folder, named by what they were built
// from (the driver's name and version and the programs' sources: the key). A program loaded
// from here is never compiled from its source in this process, and on a software renderer
// that compile is what fills the heap with several megabytes of the driver's shader compiler
// for the whole run. A file that is damaged, cut short, too large or made for another key is
// ignored as if it were not there; storing is best effort, so a folder that cannot be written
// only means the programs are compiled again next time.
class ProgramBinaryCache {
public:
    // Without a folder, or with an empty one, nothing is kept.
    ProgramBinaryCache() = default;
    explicit ProgramBinaryCache(std::filesystem::path folder);

    std::optional<ProgramBinary> load(std::string_view key) const;
    void store(std::string_view key, const ProgramBinary& binary) const;

    bool enabled() const { return !folder_.empty(); }
    std::filesystem::path fileFor(std::string_view key) const;

    // Larger files are not read; a program of ours is a few tens of kilobytes.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

private:
    std::filesystem::path folder_;
};

}  // namespace engine
