#pragma once

#include <filesystem>

#include "tools/contentcheck/Problem.h"

namespace contentcheck {

// Every text table under Localization/: no larger than the game reads, UTF-8 throughout, and
// laid out as the game's table rules expect (a "Key" header, one key and one text a line,
// every key once, every quote closed, no control bytes). The game refuses a damaged table and
// reads past the rest; here each one is a problem.
Problems checkTextTables(const std::filesystem::path& contentDir);

}  // namespace contentcheck
