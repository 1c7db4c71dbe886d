#include "game/shared/DownloadedJson.h"

namespace game {

namespace {
// Our documents are flat objects; anything deeper is damage or an attack on the reader.
constexpr int kDeepest = 8;
}  // namespace

engine::Result<nlohmann::json> ReadDownloadedObject(std::string_view body) {
    bool tooDeep = false;
    nlohmann::json::parser_callback_t depthGuard = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                               nlohmann::json&) {
        if (depth > kDeepest) tooDeep = true;
        return !tooDeep;  // what lies below the limit is dropped as it is read
    };
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(body.begin(), body.end(), depthGuard, /*allow_exceptions=*/false);
    } catch (const std::exception& e) {
        // The callback form may still throw on a document it cannot build; never let it out.
        return engine::fail(std::string("not JSON: ") + e.what());
    }
    if (tooDeep) return engine::fail("nested deeper than our documents ever are");
    if (document.is_discarded()) return engine::fail("not JSON");
    if (!document.is_object()) return engine::fail("not a JSON object");
    return document;
}

const std::string* StringMember(const nlohmann::json& document, const char* name) {
    auto it = document.find(name);
    if (it == document.end() || !it->is_string()) return nullptr;
    return it->get_ptr<const std::string*>();
}

bool BoolMember(const nlohmann::json& document, const char* name, bool fallback) {
    auto it = document.find(name);
    if (it == document.end() || !it->is_boolean()) return fallback;
    return it->get<bool>();
}

}  // namespace game
