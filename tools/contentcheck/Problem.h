#pragma once

#include <string>
#include <vector>

namespace contentcheck {

// One thing wrong with the content: the file (or level) it is in and what is wrong, printed as
// "where: what" on a line of its own.
struct Problem {
    std::string where;
    std::string what;
};

using Problems = std::vector<Problem>;

inline std::string describe(const Problem& problem) {
    return problem.where.empty() ? problem.what : problem.where + ": " + problem.what;
}

}  // namespace contentcheck
