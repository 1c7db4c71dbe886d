#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// How much a JSON text from outside may ask of the reader. Every JSON the program takes in
// (content files, saved records, script literals, downloads) is read through parseJson with the
// limits of its kind, so a damaged or hostile text costs bounded memory and stack and comes
// back as one line saying where it went wrong.
struct JsonLimits {
    std::size_t maxBytes = 0;
    // Arrays and objects nested deeper than this are refused: anything that walks the document
    // recursively (writing it out, comparing it) then stays far inside the stack.
    int maxDepth = 64;
    bool allowComments = false;

    // Scenes, templates, assets, worlds and levels: the largest shipped file is a few hundred
    // kilobytes. Comments are allowed.
    static JsonLimits content() { return {4u << 20, 64, true}; }
    // One saved record's JSON text (a few hundred bytes in practice).
    static JsonLimits record() { return {64u << 10, 64, false}; }
    // A value written in an automation script line.
    static JsonLimits script() { return {64u << 10, 64, false}; }
    // A document fetched over the network.
    static JsonLimits download() { return {1u << 20, 64, false}; }
};

// Parses `text` as one JSON document. The error is one line, "NAME:LINE:COLUMN: what" (without
// "NAME:" when the name is empty), for a text that is too large, nested too deep, malformed or
// holding a number no double can hold. Never throws.
Result<nlohmann::json> parseJson(std::string_view text, std::string_view name, const JsonLimits& limits);
// The same, keeping the members of every object in the order they were written.
Result<nlohmann::ordered_json> parseOrderedJson(std::string_view text, std::string_view name,
                                                const JsonLimits& limits);

// "LINE:COLUMN" (both from 1) of a byte offset in text, for errors found after parsing.
std::string jsonTextPosition(std::string_view text, std::size_t byteOffset);

}  // namespace engine
