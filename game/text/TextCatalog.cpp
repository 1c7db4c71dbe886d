/*
 * Switches languages and turns a resource's bytes into the table that lookups use. A switch sets
 * the name, loads through the hooks, passes the bytes to ReadTable and swaps the table in if that
 * succeeds; otherwise it runs again for English. The store and change hooks come last, when name
 * and table already agree.
 */
#include "game/text/TextCatalog.h"

#include <algorithm>

#include "game/text/CSVReader.h"
#include "game/text/TableCheck.h"
#include "game/text/TextLookup.h"

namespace game {

TextCatalog::TextCatalog(TextCatalogHooks hooks, engine::Log& log) : hooks_(std::move(hooks)), log_(log) {}

void TextCatalog::start(std::string_view preferredName) {
    setLocalization(preferredName);
    // After a fallback localization_ already says English, so this reads the English table again.
    // The result can be ignored, because a failed read leaves the table as it was.
    loadCurrentTable();
}

std::string TextCatalog::localizationFilePath() const {
    std::string path(kLocalizationPath);
    path += localization_;
    return path;
}

void TextCatalog::setLocalization(std::string_view name) {
    // Copied first because `name` may view localization_ itself, which the next line overwrites.
    const std::string requested(name);
    localization_ = requested;
    if (!loadCurrentTable()) {
        if (requested != kDefaultLocalizationName) {
            // The nested call runs to its end, hooks included, and stores "English"; the outer
            // call stores the request afterwards, so the request is what stays. The test above
            // keeps a missing English table from recursing forever.
            loadDefault();
        } else {
            // Without this the previous language's texts would stay on show under the name
            // English.
            table_.clear();
        }
    }
    // The request, not the fallback, is remembered: the next start tries it again.
    if (hooks_.storeLocalization) hooks_.storeLocalization(requested);
    if (hooks_.changed) hooks_.changed();
}

std::string TextCatalog::getTextByKey(std::string_view key) const { return LookUpText(table_, key); }

std::vector<std::string> TextCatalog::keys() const {
    std::vector<std::string> keys;
    keys.reserve(table_.size());
    for (const auto& [key, text] : table_) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool TextCatalog::loadCurrentTable() {
    if (!hooks_.loadResource) return false;
    const std::string path = localizationFilePath();
    const std::optional<std::string> bytes = hooks_.loadResource(path);
    if (!bytes.has_value()) return false;
    std::optional<TextTable> table = ReadTable(*bytes, path, hooks_.limits, log_);
    if (!table.has_value()) return false;
    // Replaced only now that reading has succeeded, so a failure above costs none of the current
    // texts.
    table_ = std::move(*table);
    return true;
}

std::optional<TextTable> TextCatalog::ReadTable(std::string_view bytes, std::string_view resourcePath,
                                                const TableTextLimits& limits, engine::Log& log) {
    const TableText text = PrepareTableText(bytes, limits);
    if (text.tooLarge) {
        log.warning("Text table " + std::string(resourcePath) + " is larger than " +
                    std::to_string(limits.maxBytes) + " bytes; not read");
        return std::nullopt;
    }
    if (text.invalidSequences > 0) {
        log.warning("Text table " + std::string(resourcePath) + " has " + std::to_string(text.invalidSequences) +
                    " byte sequences that are not UTF-8 (first at byte " + std::to_string(text.firstInvalidOffset) +
                    "); they show as U+FFFD");
    }
    // A table whose layout is broken would show a screen of missing keys with no word why:
    // it is refused, with the first fault, and the language falls back as if it had none.
    const std::vector<TableProblem> problems = CheckTableStructure(text.text);
    // Damage is looked for in a pass of its own, so a refused table logs one error and none of the
    // layout warnings.
    for (const TableProblem& problem : problems) {
        if (problem.fault != TableFault::Damage) continue;
        log.error("Text table " + std::string(resourcePath) + " is damaged (" + DescribeTableProblem(problem) +
                  "); it is not used");
        return std::nullopt;
    }
    for (const TableProblem& problem : problems) {
        // Repeated keys and extra texts have their own lines below.
        if (problem.fault == TableFault::Repeat) continue;
        log.warning("Text table " + std::string(resourcePath) + ": " + DescribeTableProblem(problem));
    }
    ParsedTextTable parsed = ParseLocalizeFile(CSVReader::SplitCsvGrid(text.text));
    for (const std::string& key : parsed.ignoredCellKeys) log.error("Key " + key + " already exist");
    // The key list may be shorter than the count: 25 ignored cells with 20 listed report 5 more.
    // The test also keeps the unsigned subtraction from wrapping.
    if (parsed.ignoredCellCount > parsed.ignoredCellKeys.size()) {
        log.error("Text table " + std::string(resourcePath) + ": " +
                  std::to_string(parsed.ignoredCellCount - parsed.ignoredCellKeys.size()) +
                  " more ignored cells not listed");
    }
    // A member of a local is not moved implicitly; without std::move the whole table would be
    // copied.
    return std::move(parsed.texts);
}

}  // namespace game
