/*
 * Loads a whole script into memory from a file or the given input stream, failing once the text
 * passes kMaxScriptBytes.
 */
#include "engine/app/ScriptSource.h"

#include "engine/app/Script.h"

#include <fstream>

namespace engine {
namespace {

Result<std::string> readBounded(std::istream& in, const std::string& name) {
    std::string text;
    char buffer[16 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last block is usually short and sets the fail state, yet gcount() still tells how
        // many bytes arrived, so the tail is kept.
        text.append(buffer, std::size_t(in.gcount()));
        if (text.size() > kMaxScriptBytes)
            return fail("script " + name + " is larger than " + std::to_string(kMaxScriptBytes) + " bytes");
    }
    if (in.bad()) return fail("cannot read script " + name);
    return text;
}

}  // namespace

Result<std::string> readScriptSource(const std::string& path, std::istream& standardInput) {
    if (path == "-") return readBounded(standardInput, "from standard input");
    std::ifstream file(path, std::ios::binary);
    if (!file) return fail("cannot open script " + path);
    return readBounded(file, path);
}

}  // namespace engine
