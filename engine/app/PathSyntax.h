#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// Object paths name an object by the names of its ancestors joined with '/'. Siblings may
// share a name, so the second and later ones carry their 0-based occurrence: "List/Cell",
// "List/Cell[1]". Only a trailing "[digits]" is an index, and only the last one, so a name that
// itself ends in "[2]" stays addressable: its first occurrence is written "Cell[2][0]".
struct PathSegment {
    std::string name;
    std::size_t occurrence = 0;  // 0 = the first sibling of that name

    bool operator==(const PathSegment&) const = default;
};

// Rejects an empty path, an empty segment ("A//B", "/A", "A/") and a segment that is only an
// index ("[1]"), so a typo fails at once instead of matching nothing frames later.
Result<std::vector<PathSegment>> splitPath(std::string_view path);

// The inverse of one segment: the name as written in a path for its occurrence index.
std::string formatSegment(std::string_view name, std::size_t occurrence);
std::string joinPath(const std::vector<PathSegment>& segments);

// Occurrences beyond this are refused; no scene holds that many same-named siblings, and the
// bound keeps a hostile "[99999999999999999999]" from overflowing.
inline constexpr std::size_t kMaxPathOccurrence = 1'000'000;

}  // namespace engine
