/*
 * Reads saved records leniently: the text has to be a JSON object, but each member is judged
 * alone. A missing, mistyped or out-of-range member leaves its field unchanged, so callers set
 * defaults first.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace game::record_json {

// Shared by the two records' readers: take a member when it is present and of the field's
// type, leave the field alone otherwise.

inline engine::Result<nlohmann::json> parseObject(std::string_view text) {
    // The last argument turns exceptions off, so broken text comes back as a discarded value and
    // is reported as a failed Result.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) return engine::fail("record text is not JSON");
    if (!document.is_object()) return engine::fail("record text is not a JSON object");
    return document;
}

// The range is checked before narrowing: for an 8-bit unsigned field, 200 is taken, while 300 and
// -1 are ignored instead of wrapping.
template <typename Integer>
void take(const nlohmann::json& object, const char* name, Integer& field) {
    auto member = object.find(name);
    if (member == object.end() || !member->is_number_integer()) return;
    // Unsigned values are compared as unsigned, since one above the signed 64-bit maximum would
    // turn negative otherwise.
    if (member->is_number_unsigned()) {
        auto value = member->get<std::uint64_t>();
        if (value <= std::uint64_t(std::numeric_limits<Integer>::max())) field = Integer(value);
    } else {
        auto value = member->get<std::int64_t>();
        if (value >= std::int64_t(std::numeric_limits<Integer>::min()) &&
            value <= std::int64_t(std::numeric_limits<Integer>::max()))
            field = Integer(value);
    }
}

inline void take(const nlohmann::json& object, const char* name, bool& field) {
    auto member = object.find(name);
    if (member != object.end() && member->is_boolean()) field = member->get<bool>();
}

inline void take(const nlohmann::json& object, const char* name, std::vector<bool>& field) {
    auto member = object.find(name);
    if (member == object.end() || !member->is_array()) return;
    std::vector<bool> values;
    values.reserve(member->size());
    for (const nlohmann::json& element : *member) {
        // One element of the wrong type rejects the whole list, so the field is never half
        // replaced.
        if (!element.is_boolean()) return;
        values.push_back(element.get<bool>());
    }
    field = std::move(values);
}

}  // namespace game::record_json
