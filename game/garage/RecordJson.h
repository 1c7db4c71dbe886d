#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/Result.h"

namespace game::record_json {

// Shared by the two records' readers: take a member when it is present, of the field's type and
// in its range; otherwise leave the field at its default and say why in `notes` (one line each,
// for the log). An absent member is no damage: older records lack newer fields.
using FieldNotes = std::vector<std::string>;

inline engine::Result<nlohmann::json> parseObject(std::string_view text) {
    engine::Result<nlohmann::json> document = engine::parseJson(text, "record", engine::JsonLimits::record());
    if (!document) return engine::fail("not JSON: " + document.error());
    if (!document->is_object()) return engine::fail("record text is not a JSON object");
    return document;
}

// The stored value as the note quotes it, short enough for one line.
inline std::string quoted(const nlohmann::json& value) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

template <typename Integer>
void take(const nlohmann::json& object, const char* name, Integer& field, FieldNotes& notes,
          Integer lowest = std::numeric_limits<Integer>::min(), Integer highest = std::numeric_limits<Integer>::max()) {
    auto member = object.find(name);
    if (member == object.end()) return;
    bool fits = false;
    if (member->is_number_unsigned()) {
        const auto value = member->get<std::uint64_t>();
        fits = value >= std::uint64_t(std::max<std::int64_t>(lowest, 0)) && value <= std::uint64_t(highest);
        if (fits) field = Integer(value);
    } else if (member->is_number_integer()) {
        const auto value = member->get<std::int64_t>();
        fits = value >= std::int64_t(lowest) && value <= std::int64_t(highest);
        if (fits) field = Integer(value);
    }
    if (!fits) {
        notes.push_back(std::string(name) + " " + quoted(*member) + " is not a whole number from " +
                        std::to_string(std::int64_t(lowest)) + " to " + std::to_string(std::int64_t(highest)) +
                        "; it reads as " + std::to_string(std::int64_t(field)));
    }
}

inline void take(const nlohmann::json& object, const char* name, bool& field, FieldNotes& notes) {
    auto member = object.find(name);
    if (member == object.end()) return;
    if (member->is_boolean()) {
        field = member->get<bool>();
        return;
    }
    notes.push_back(std::string(name) + " " + quoted(*member) + " is not true or false; it reads as " +
                    (field ? "true" : "false"));
}

inline void take(const nlohmann::json& object, const char* name, std::vector<bool>& field, FieldNotes& notes) {
    auto member = object.find(name);
    if (member == object.end()) return;
    std::vector<bool> values;
    bool usable = member->is_array();
    if (usable) {
        values.reserve(member->size());
        for (const nlohmann::json& element : *member) {
            if (!element.is_boolean()) {
                usable = false;
                break;
            }
            values.push_back(element.get<bool>());
        }
    }
    if (usable) {
        field = std::move(values);
        return;
    }
    notes.push_back(std::string(name) + " " + quoted(*member) + " is not a list of true and false; it reads as the default list");
}

}  // namespace game::record_json
