/*
 * Converts between path text and pairs of name and occurrence, and finds the object a segment
 * means. segmentOf and matchPathSegment both count same-named siblings from 0 in list order, so
 * they agree only when given the same list in the same order.
 */
#include "engine/core/ObjectPath.h"

#include <cctype>

#include "engine/core/Object.h"

namespace engine {

std::vector<PathSegment> splitObjectPath(std::string_view path) {
    std::vector<PathSegment> out;
    std::size_t start = 0;
    // The `<=` keeps empty parts: an empty path gives one empty segment, and "a/" gives "a" and
    // "".
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        PathSegment segment{std::string(part), 0};
        // A trailing "[digits]" is the occurrence; anything else is part of the name.
        if (part.size() >= 3 && part.back() == ']') {
            std::size_t open = part.rfind('[');
            // Asks for a name before the bracket and a character inside it, so "[3]" and "A[]"
            // stay plain names.
            if (open != std::string_view::npos && open > 0 && open + 2 < part.size()) {
                std::string_view digits = part.substr(open + 1, part.size() - open - 2);
                // At most six digits are taken, so stoi below cannot overflow. "Cell[12]" gives
                // the name "Cell" and occurrence 12.
                bool allDigits = !digits.empty() && digits.size() < 7;
                for (char ch : digits) allDigits = allDigits && std::isdigit(static_cast<unsigned char>(ch));
                if (allDigits) {
                    segment.name = std::string(part.substr(0, open));
                    segment.occurrence = std::stoi(std::string(digits));
                }
            }
        }
        out.push_back(std::move(segment));
        start = end + 1;
    }
    return out;
}

std::string formatPathSegment(const std::string& name, int occurrence) {
    return occurrence == 0 ? name : name + "[" + std::to_string(occurrence) + "]";
}

Object* matchPathSegment(const std::vector<Object*>& siblings, const PathSegment& segment) {
    int seen = 0;
    for (Object* o : siblings) {
        if (o->name != segment.name) continue;
        if (seen == segment.occurrence) return o;
        ++seen;
    }
    return nullptr;
}

std::string segmentOf(const Object& object, const std::vector<Object*>& siblings) {
    int occurrence = 0;
    for (Object* o : siblings) {
        // Counting stops at the object itself, so the third "Cell" becomes "Cell[2]".
        if (o == &object) break;
        if (o->name == object.name) ++occurrence;
    }
    return formatPathSegment(object.name, occurrence);
}

}  // namespace engine
