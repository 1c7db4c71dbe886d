#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/text/LocalizeTable.h"
#include "game/text/TableText.h"

namespace game {

// What the catalogue needs from the outside world, so the language rules run in tests with
// tables held in memory and a recording store.
struct TextCatalogHooks {
    // The bytes of a resource such as "Localization/English", or nothing when it is absent.
    std::function<std::optional<std::string>(std::string_view resourcePath)> loadResource;
    // Remembers the language last set (the "localization" setting).
    std::function<void(std::string_view name)> storeLocalization;
    // Told after every switch, so bound labels rewrite their texts.
    std::function<void()> changed;
    TableTextLimits limits = {};
};

// The current language and its table, and the rules for switching: a language without a table
// falls back to English (the request is still the one remembered), a missing English table
// leaves every key missing. The text service wraps one of these.
class TextCatalog {
public:
    static constexpr std::string_view kDefaultLocalizationName = "English";
    static constexpr std::string_view kLocalizationPath = "Localization/";

    TextCatalog(TextCatalogHooks hooks, engine::Log& log);

    // Sets the preferred language, then reads its table once more so the table surely
    // matches the language in force.
    void start(std::string_view preferredName);

    // Name of the language whose table is in force (after a fallback: "English").
    const std::string& localization() const { return localization_; }
    // Switches language: loads, falls back, stores the requested name, notifies.
    void setLocalization(std::string_view name);
    void loadDefault() { setLocalization(kDefaultLocalizationName); }

    // "Localization/" followed by the current language's name.
    std::string localizationFilePath() const;

    std::string getTextByKey(std::string_view key) const;
    const TextTable& table() const { return table_; }
    // Every key of the current table, sorted (for tools and checks).
    std::vector<std::string> keys() const;

    // Reads the current language's resource into the table; false (table untouched) when the
    // resource is absent or unusable.
    bool loadCurrentTable();

    // Parses a resource's bytes, logging what was repaired or ignored. Nothing (with an error
    // line) when the bytes are too large to be a table or its layout is damaged
    // (CheckTableStructure).
    static std::optional<TextTable> ReadTable(std::string_view bytes, std::string_view resourcePath,
                                              const TableTextLimits& limits, engine::Log& log);

private:
    TextCatalogHooks hooks_;
    engine::Log& log_;
    std::string localization_{kDefaultLocalizationName};
    TextTable table_;
};

}  // namespace game
