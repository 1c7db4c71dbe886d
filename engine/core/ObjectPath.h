#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

// Paths join object names with '/' from a root: "Canvas/Main/Play". Among siblings (or roots)
// of the same name, the second and later get their 0-based occurrence: "Cell", "Cell[1]".
struct PathSegment {
    std::string name;
    int occurrence = 0;
};
std::vector<PathSegment> splitObjectPath(std::string_view path);
std::string formatPathSegment(const std::string& name, int occurrence);

// Finds the segment among candidate objects (siblings in order).
Object* matchPathSegment(const std::vector<Object*>& siblings, const PathSegment& segment);
// The name of `object` among its siblings, with its occurrence suffix when needed.
std::string segmentOf(const Object& object, const std::vector<Object*>& siblings);

}  // namespace engine
