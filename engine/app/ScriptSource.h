#pragma once

#include <istream>
#include <string>

namespace engine {

struct ScriptSource {
    std::string text;
    std::string error;  // "cannot open ...", "script larger than ..."

    bool ok() const { return error.empty(); }
};

// Reads the file named by --script, or `standardInput` for "-". The read stops at the parser's
// size bound, so a script piped from a runaway producer cannot fill memory.
ScriptSource readScriptSource(const std::string& path, std::istream& standardInput);

}  // namespace engine
