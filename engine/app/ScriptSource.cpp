#include "engine/app/ScriptSource.h"

#include "engine/app/Script.h"

#include <fstream>

namespace engine {
namespace {

ScriptSource readBounded(std::istream& in, const std::string& name) {
    ScriptSource out;
    char buffer[16 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        out.text.append(buffer, std::size_t(in.gcount()));
        if (out.text.size() > kMaxScriptBytes) {
            out.text.clear();
            out.error = "script " + name + " is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
            return out;
        }
    }
    if (in.bad()) {
        out.text.clear();
        out.error = "cannot read script " + name;
    }
    return out;
}

}  // namespace

ScriptSource readScriptSource(const std::string& path, std::istream& standardInput) {
    if (path == "-") return readBounded(standardInput, "from standard input");
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ScriptSource out;
        out.error = "cannot open script " + path;
        return out;
    }
    return readBounded(file, path);
}

}  // namespace engine
