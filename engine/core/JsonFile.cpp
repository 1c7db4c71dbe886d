/*
 * Reads a whole JSON file into memory and parses it, turning failures into messages that begin
 * with the file's path. The size is checked before the file is opened, so an oversized one is
 * refused without being read.
 */
#include "engine/core/JsonFile.h"

#include <fstream>
#include <sstream>

namespace engine {

Result<nlohmann::json> readJsonFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    // The error_code overload reports a missing file here instead of throwing.
    if (ec) return fail(file.string() + ": cannot read the file (" + ec.message() + ")");
    if (size > maxBytes) return fail(file.string() + ": file too large (" + std::to_string(size) + " bytes)");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(file.string() + ": cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text yields a discarded value, which is tested below.
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false,
                                                  /*ignore_comments=*/true);
    if (parsed.is_discarded()) {
        std::string error = file.string() + ": not JSON";
        // nlohmann reports the position only through exceptions; parse again for the message.
        try {
            // Uses the same text and comment setting as the first parse, so it stops at the same
            // fault; the second pass is paid for only on failure.
            auto again = nlohmann::json::parse(text.str(), nullptr, true, true);
            (void)again;
        } catch (const nlohmann::json::parse_error& e) {
            error += std::string(": ") + e.what();
        }
        return fail(error);
    }
    return parsed;
}

}  // namespace engine
