/*
 * Converts object paths between text and segments: splitPath reads, joinPath writes through
 * formatSegment. Both directions use trailingIndexStart to decide whether a name ends like an
 * index, and that shared rule is what makes written paths read back the same. A '/' inside a name
 * is not escaped, so such a name would read back as two segments.
 */
#include "engine/app/PathSyntax.h"

#include <charconv>

namespace engine {
namespace {

// Finds a trailing "[digits]"; returns the position of '[' or npos.
std::size_t trailingIndexStart(std::string_view segment) {
    // The shortest index is "[0]", three characters.
    if (segment.size() < 3 || segment.back() != ']') return std::string_view::npos;
    std::size_t open = segment.rfind('[');
    // Requires at least one digit: "ab[]" has open 2 and size 4, and 4 > 3 makes it a plain name.
    if (open == std::string_view::npos || open + 2 > segment.size() - 1) return std::string_view::npos;
    for (std::size_t i = open + 1; i + 1 < segment.size(); ++i) {
        if (segment[i] < '0' || segment[i] > '9') return std::string_view::npos;
    }
    return open;
}

}  // namespace

Result<std::vector<PathSegment>> splitPath(std::string_view path) {
    std::vector<PathSegment> out;
    if (path.empty()) return fail("empty object path");
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        std::string_view segment = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (segment.empty()) return fail("empty name in object path \"" + std::string(path) + "\"");
        PathSegment parsed;
        std::size_t open = trailingIndexStart(segment);
        if (open == std::string_view::npos) {
            parsed.name = std::string(segment);
        } else {
            // For "Cell[12]" open is 4 and the size 8, so this takes 2 characters from position 5:
            // "12".
            std::string_view digits = segment.substr(open + 1, segment.size() - open - 2);
            std::size_t value = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // Digits that overflow size_t show up in `ec`, smaller ones above the limit in the
            // comparison; both get the same message.
            if (ec != std::errc() || end != digits.data() + digits.size() || value > kMaxPathOccurrence) return fail("index too large in object path \"" + std::string(path) + "\"");
            if (open == 0) return fail("index without a name in object path \"" + std::string(path) + "\"");
            parsed.name = std::string(segment.substr(0, open));
            // "Cell" and "Cell[0]" give equal segments, and formatSegment writes both as "Cell".
            parsed.occurrence = value;
        }
        out.push_back(std::move(parsed));
        if (slash == std::string_view::npos) break;
        // After a trailing slash `start` equals the path's size, so the next round finds an empty
        // segment and fails.
        start = slash + 1;
    }
    return out;
}

std::string formatSegment(std::string_view name, std::size_t occurrence) {
    std::string out(name);
    // A name that already ends like an index needs an explicit one, or it would be read back
    // as a different sibling.
    if (occurrence > 0 || trailingIndexStart(name) != std::string_view::npos) {
        out += '[';
        out += std::to_string(occurrence);
        out += ']';
    }
    return out;
}

std::string joinPath(const std::vector<PathSegment>& segments) {
    std::string out;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) out += '/';
        out += formatSegment(segments[i].name, segments[i].occurrence);
    }
    return out;
}

}  // namespace engine
