/*
 * Runs the game's own table reading and structure rules over the CSV files directly under
 * Localization and gathers what they find as problems. Each file is read under the game's size
 * limit, prepared as text and then checked for layout; a problem in one file does not keep the
 * others from being checked.
 */
#include "tools/contentcheck/TextTableCheck.h"

#include <algorithm>
#include <vector>

#include "engine/io/FileIo.h"
#include "game/text/TableCheck.h"
#include "game/text/TableText.h"

namespace contentcheck {

Problems checkTextTables(const std::filesystem::path& contentDir) {
    Problems out;
    const std::filesystem::path folder = contentDir / "Localization";
    std::error_code error;
    std::vector<std::filesystem::path> tables;
    // A folder that is missing or cannot be opened sets `error` here instead of throwing, and ends
    // up in the same problem as an empty one.
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == ".csv") tables.push_back(it->path());
    }
    if (error || tables.empty()) {
        out.push_back({"Localization", "no text tables (the game needs at least English.csv)"});
        return out;
    }
    // Directory order is unspecified; sorting keeps the output the same between runs.
    std::sort(tables.begin(), tables.end());
    const game::TableTextLimits limits;
    for (const std::filesystem::path& file : tables) {
        const std::string where = std::filesystem::relative(file, contentDir).generic_string();
        engine::Result<std::string> bytes = engine::readTextFile(file, limits.maxBytes);
        if (!bytes) {
            out.push_back({where, bytes.error()});
            continue;
        }
        const game::TableText text = game::PrepareTableText(*bytes, limits);
        if (text.invalidSequences > 0) {
            out.push_back({where, std::to_string(text.invalidSequences) + " byte sequences are not UTF-8 (first at byte " +
                                      std::to_string(text.firstInvalidOffset) + ")"});
        }
        // Bad UTF-8 does not end the check: the structure rules still run on the prepared text.
        for (const game::TableProblem& problem : game::CheckTableStructure(text.text))
            out.push_back({where, game::DescribeTableProblem(problem)});
    }
    return out;
}

}  // namespace contentcheck
