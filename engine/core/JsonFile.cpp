#include "engine/core/JsonFile.h"

#include <fstream>
#include <iterator>

namespace engine {

Result<nlohmann::json> readJsonFile(const std::filesystem::path& file, const JsonLimits& limits) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return fail(file.string() + ": cannot read the file (" + ec.message() + ")");
    if (size > limits.maxBytes) {
        return fail(file.string() + ": " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(limits.maxBytes) + " a data file may hold");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(file.string() + ": cannot open the file");
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    // The file may have grown since it was measured: read no more than the limit allows.
    char buffer[64 * 1024];
    while (in && text.size() <= limits.maxBytes) {
        in.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return fail(file.string() + ": cannot read the file");
    return parseJson(text, file.string(), limits);
}

}  // namespace engine
