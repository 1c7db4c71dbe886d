#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// Whole-file helpers for the game's data folder. Reads are bounded so a damaged or hostile
// file cannot exhaust memory; writes are atomic so a crash leaves the old file or the new
// one, never half of each.

// Fails when the file is missing, is not a regular file, cannot be read, or holds more than
// maxBytes.
Result<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path, std::size_t maxBytes);
Result<std::string> readTextFile(const std::filesystem::path& path, std::size_t maxBytes);

// Writes a temporary file beside the target, flushes it to disk, then renames it over the
// target. The parent folder must exist.
Result<> writeFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
Result<> writeTextFileAtomic(const std::filesystem::path& path, std::string_view text);

// True for an existing regular file (a folder of that name does not count).
bool fileExists(const std::filesystem::path& path);
bool directoryExists(const std::filesystem::path& path);
// Creates the folder and any missing parents; success when it already exists.
Result<> createDirectories(const std::filesystem::path& path);

}  // namespace engine
