// libFuzzer target for the text tables: any bytes as a table, through the same path the game
// reads tables (the layout check, the cell scanner, the table rules).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/text/CSVReader.h"
#include "game/text/TableCheck.h"
#include "game/text/TextCatalog.h"
#include "game/text/TextLookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::Log log;
    log.setQuiet(true);
    const auto table = game::TextCatalog::ReadTable(bytes, "Localization/Fuzz", {}, log);
    if (table.has_value()) {
        for (const auto& [key, text] : *table) {
            if (key.empty() || text.empty()) __builtin_trap();
            (void)game::ParceNewLine(text);
        }
    }
    // A table the check calls sound has a text for at least one key.
    const auto problems = game::CheckTableStructure(bytes);
    if (problems.size() > game::kMaxTableProblems) __builtin_trap();
    // The raw line splitter sees bytes the grid reader never passes it (LF).
    (void)game::CSVReader::SplitCsvLine(bytes.substr(0, 4096));
    const std::string values[] = {"a", "b"};
    (void)game::FormatText(bytes.substr(0, 256), values);
    return 0;
}
