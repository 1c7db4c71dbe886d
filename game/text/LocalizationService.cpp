/*
 * Connects the text catalog to the engine: it reads table files, picks the starting language and
 * passes the catalog's language changes on to the settings store and the subscribers. Initialize
 * builds the catalog with three hooks, through which the catalog loads a resource, stores a name
 * or announces a change. The static _localization mirrors the catalog's current name and also
 * decides which file the static table readers open. Until Initialize has run, catalog_ is null and
 * the members that use it answer from nothing or do nothing.
 */
#include "game/text/LocalizationService.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/text/DeviceLanguage.h"
#include "engine/prefs/SettingsStore.h"
#include "game/text/TextLookup.h"

namespace game {

void LocalizationService::Register(engine::TypeRegistry& types) {
    // The message "SetLocalization" is bound to SetLocalizationProperty, which switches the
    // language; the member named SetLocalization only writes the setting.
    types.component<LocalizationService>("LocalizationService")
        .operation("LoadDefault", &LocalizationService::LoadDefault)
        .message("SetLocalization", &LocalizationService::SetLocalizationProperty);
}

void LocalizationService::BeginRun() {
    // The base clears the instance and the destroyed mark; _localization is static as well, so the
    // last run's language would otherwise carry over.
    SingletonComponent<LocalizationService>::BeginRun();
    _localization = std::string(DefaultLocalizationName);
}

namespace {

// A language name comes from stored settings, which may be damaged: the resource must stay
// inside the content folder.
bool isSafeResourcePath(std::string_view path) {
    // Windows also takes a backslash as a separator, which the split on '/' below would miss.
    if (path.empty() || path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        // A leading, trailing or doubled slash leaves an empty part. That also stops "/x", which
        // operator/ would treat as absolute and use in place of contentDir.
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

std::optional<std::string> LocalizationService::LoadResource(const std::filesystem::path& contentDir,
                                                             std::string_view path, engine::Log& log,
                                                             const TableTextLimits& limits) {
    if (!isSafeResourcePath(path)) {
        log.warning("Text table name " + std::string(path) + " is not a plain name; not read");
        return std::nullopt;
    }
    const std::filesystem::path file = contentDir / (std::string(path) + ".csv");
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    if (size > limits.maxBytes) {
        log.warning("Text table " + std::string(path) + " is larger than " + std::to_string(limits.maxBytes) +
                    " bytes; not read");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The file may have shrunk since its size was taken; only the bytes read are kept, not the
    // zero padding.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

void LocalizationService::Initialize() {
    engine::Runtime& rt = runtime();
    const std::filesystem::path contentDir = rt.contentDir();
    engine::Log& log = rt.log();
    // The hooks hold `this` and a reference to the log, so both must outlive the catalog.
    catalog_ = std::make_unique<TextCatalog>(
        TextCatalogHooks{
            .loadResource = [contentDir, &log](std::string_view path) { return LoadResource(contentDir, path, log); },
            .storeLocalization = [this](std::string_view name) { SetLocalization(name); },
            .changed =
                [this] {
                    // Updated before the handlers run, so a label that reads Localization() in its
                    // handler sees the new name.
                    _localization = catalog_->localization();
                    SafetyAction::SafeInvoke(OnChangeLocalization);
                },
        },
        rt.log());
    catalog_->start(GetLocalization());
    _localization = catalog_->localization();
}

std::string LocalizationService::GetTextByKey(std::string_view key) const {
    if (!catalog_) return LookUpText(TextTable{}, key);
    return catalog_->getTextByKey(key);
}

void LocalizationService::SetLocalizationProperty(std::string_view name) {
    if (!catalog_) return;
    catalog_->setLocalization(name);
    _localization = catalog_->localization();
}

std::string LocalizationService::GetLocalization() const {
    const engine::Runtime& rt = runtime();
    std::optional<std::string> stored;
    const engine::SettingsStore* settings = rt.service<engine::SettingsStore>();
    // Asked only when present: a default for a missing setting would count as stored and hide the
    // device language.
    if (settings && settings->has(kLocalizationSetting)) stored = settings->getString(kLocalizationSetting);
    const LocaleEnvironment* environment = rt.service<LocaleEnvironment>();
    return PreferredLanguage(stored, environment ? *environment : LocaleEnvironment{});
}

// Only writes the setting; the table in use stays as it is.
void LocalizationService::SetLocalization(std::string_view name) {
    if (auto* settings = runtime().service<engine::SettingsStore>()) settings->setString(kLocalizationSetting, name);
}

bool LocalizationService::LoadLocalizeFileHelper() { return catalog_ && catalog_->loadCurrentTable(); }

void LocalizationService::LoadDefault() { SetLocalizationProperty(DefaultLocalizationName); }

std::vector<std::string> LocalizationService::GetLocalizations() const {
    return catalog_ ? catalog_->keys() : std::vector<std::string>{};
}

std::optional<TextTable> LocalizationService::GetLocalizationKeyValue(const std::filesystem::path& contentDir,
                                                                      engine::Log& log) {
    // One limits object bounds both the file read and the parse. With _localization "English" the
    // path is "Localization/English", and LoadResource adds ".csv".
    const TableTextLimits limits;
    const std::string path = LocalizationFilePath();
    const std::optional<std::string> bytes = LoadResource(contentDir, path, log, limits);
    if (!bytes) return std::nullopt;
    return TextCatalog::ReadTable(*bytes, path, limits, log);
}

std::optional<std::vector<std::string>> LocalizationService::GetLocalizationKeys(const std::filesystem::path& contentDir,
                                                                                 engine::Log& log) {
    std::optional<TextTable> table = GetLocalizationKeyValue(contentDir, log);
    if (!table) return std::nullopt;
    std::vector<std::string> keys;
    for (const auto& [key, text] : *table) keys.push_back(key);
    // The hash map has no fixed order; sorting makes the key list repeatable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace game
