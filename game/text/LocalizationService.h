#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/text/LocalizeTable.h"
#include "game/text/SafetyAction.h"
#include "game/text/SingletonComponent.h"
#include "game/text/TextCatalog.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The text service: the current language's table, lookups by key, the language switch with
// its change notification, and the remembered language. Created on the first lookup and kept
// across scene loads. It reads from the runtime, when provided: the settings store (the
// language last set, "localization") and LocaleEnvironment (the desktop's locale, for the
// first start). Without a store it simply remembers nothing.
// Tables are files "<content>/Localization/<Language>.csv".
class LocalizationService : public SingletonComponent<LocalizationService> {
public:
    static constexpr std::string_view DefaultLocalizationName = "English";
    static constexpr std::string_view kLocalizationSetting = "localization";
    static inline std::string LocalizationPath = "Localization/";
    // Name of the language in force; English until the service starts.
    static inline std::string _localization = "English";
    static std::string LocalizationFilePath() { return LocalizationPath + _localization; }

    // Labels subscribe here; it runs after every switch.
    MulticastAction<> OnChangeLocalization;

    static void Register(engine::TypeRegistry& types);
    // Starts a new run: no instance, English, not destroyed.
    static void BeginRun();

    std::string GetTextByKey(std::string_view key) const;
    const std::string& Localization() const { return _localization; }
    void SetLocalizationProperty(std::string_view name);  // writing `Localization`

    void Initialize();
    // The stored language, or the device language when none is stored.
    std::string GetLocalization() const;
    void SetLocalization(std::string_view name);
    bool LoadLocalizeFileHelper();
    void LoadDefault();

    // Every key of the current table.
    std::vector<std::string> GetLocalizations() const;
    // The current language's resource read afresh: its keys, or its whole table; nothing when
    // the resource is missing.
    static std::optional<std::vector<std::string>> GetLocalizationKeys(const std::filesystem::path& contentDir,
                                                                       engine::Log& log);
    static std::optional<TextTable> GetLocalizationKeyValue(const std::filesystem::path& contentDir, engine::Log& log);

    // The bytes of a resource such as "Localization/English", bounded by `limits`; nothing
    // when the file is missing or unreadable, or (logged) too large.
    static std::optional<std::string> LoadResource(const std::filesystem::path& contentDir, std::string_view path,
                                                   engine::Log& log, const TableTextLimits& limits = {});

protected:
    void awake() override { Initialize(); }

private:
    std::unique_ptr<TextCatalog> catalog_;
};

}  // namespace game
