// libFuzzer target for the one JSON reader: any bytes as a content file (comments allowed) and
// as a saved record's text. A document it accepts must write out and read back to itself, and
// a refusal must be one line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/JsonReader.h"

namespace {

void check(std::string_view text, const engine::JsonLimits& limits) {
    engine::Result<nlohmann::json> document = engine::parseJson(text, "fuzz.json", limits);
    if (!document) {
        if (document.error().find('\n') != std::string::npos) __builtin_trap();
        return;
    }
    const std::string written = document->dump();
    engine::JsonLimits again = limits;
    again.maxBytes = written.size();
    engine::Result<nlohmann::json> reread = engine::parseJson(written, "written", again);
    if (!reread || *reread != *document) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(text, engine::JsonLimits::content());
    check(text, engine::JsonLimits::record());
    if (engine::Result<nlohmann::ordered_json> ordered = engine::parseOrderedJson(text, "", engine::JsonLimits::record()))
        (void)ordered->dump();
    return 0;
}
