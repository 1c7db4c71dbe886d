#include "game/shared/DownloadedJson.h"

#include "engine/core/JsonReader.h"

namespace game {

engine::Result<nlohmann::json> ReadDownloadedObject(std::string_view body) {
    // Our documents are flat objects; anything deeper is damage or an attack on the reader.
    engine::JsonLimits limits = engine::JsonLimits::download();
    limits.maxDepth = 8;
    engine::Result<nlohmann::json> document = engine::parseJson(body, "", limits);
    if (!document) return engine::fail(document.error());
    if (!document->is_object()) return engine::fail("not a JSON object");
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
