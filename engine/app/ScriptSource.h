#pragma once

#include <istream>
#include <string>

#include "engine/core/Result.h"

namespace engine {

// The text of the script named by --script, or of `standardInput` for "-"; the error says
// "cannot open ..." or "script ... is larger than ...". The read stops at the parser's size
// bound, so a script piped from a runaway producer cannot fill memory.
Result<std::string> readScriptSource(const std::string& path, std::istream& standardInput);

}  // namespace engine
