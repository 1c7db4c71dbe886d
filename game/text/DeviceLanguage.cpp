/*
 * Turns the locale variables into the language name the text service starts with. Control runs
 * down from PreferredLanguage: a stored name ends the search, otherwise MessagesLocale picks one
 * variable and LanguageNameOfLocale cuts it into language, territory and modifier and looks the
 * language up in kLanguages. The functions share no mutable state, and the names that leave as
 * std::string do not depend on the environment they came from.
 */
#include "game/text/DeviceLanguage.h"

#include <array>
#include <cctype>

namespace game {
namespace {

struct LanguageCode {
    std::string_view code;
    std::string_view name;
};

// ISO 639 codes (two-letter, plus the old and three-letter forms some systems still report).
constexpr std::array kLanguages = {
    LanguageCode{"af", "Afrikaans"},  LanguageCode{"ar", "Arabic"},      LanguageCode{"eu", "Basque"},
    LanguageCode{"be", "Belarusian"}, LanguageCode{"bg", "Bulgarian"},   LanguageCode{"ca", "Catalan"},
    LanguageCode{"zh", "Chinese"},    LanguageCode{"cs", "Czech"},       LanguageCode{"da", "Danish"},
    LanguageCode{"nl", "Dutch"},      LanguageCode{"en", "English"},     LanguageCode{"et", "Estonian"},
    LanguageCode{"fo", "Faroese"},    LanguageCode{"fi", "Finnish"},     LanguageCode{"fr", "French"},
    LanguageCode{"de", "German"},     LanguageCode{"el", "Greek"},       LanguageCode{"he", "Hebrew"},
    LanguageCode{"iw", "Hebrew"},     LanguageCode{"hi", "Hindi"},       LanguageCode{"hu", "Hungarian"},
    LanguageCode{"is", "Icelandic"},  LanguageCode{"id", "Indonesian"},  LanguageCode{"in", "Indonesian"},
    LanguageCode{"it", "Italian"},    LanguageCode{"ja", "Japanese"},    LanguageCode{"ko", "Korean"},
    LanguageCode{"lv", "Latvian"},    LanguageCode{"lt", "Lithuanian"},  LanguageCode{"nb", "Norwegian"},
    LanguageCode{"nn", "Norwegian"},  LanguageCode{"no", "Norwegian"},   LanguageCode{"pl", "Polish"},
    LanguageCode{"pt", "Portuguese"}, LanguageCode{"ro", "Romanian"},    LanguageCode{"ru", "Russian"},
    LanguageCode{"sr", "SerboCroatian"}, LanguageCode{"hr", "SerboCroatian"}, LanguageCode{"bs", "SerboCroatian"},
    LanguageCode{"sh", "SerboCroatian"}, LanguageCode{"sk", "Slovak"},   LanguageCode{"sl", "Slovenian"},
    LanguageCode{"es", "Spanish"},    LanguageCode{"sv", "Swedish"},     LanguageCode{"th", "Thai"},
    LanguageCode{"tr", "Turkish"},    LanguageCode{"uk", "Ukrainian"},   LanguageCode{"vi", "Vietnamese"},
    LanguageCode{"tur", "Turkish"},   LanguageCode{"eng", "English"},    LanguageCode{"deu", "German"},
    LanguageCode{"ger", "German"},    LanguageCode{"zho", "Chinese"},    LanguageCode{"chi", "Chinese"},
};

// Makes codes comparable whatever their case, since the table and the literals here are lower
// case.
std::string lowered(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, so a byte above 0x7F has to go
    // through unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isTraditionalChinese(std::string_view territory, std::string_view modifier) {
    const std::string t = lowered(territory);
    const std::string m = lowered(modifier);
    // A script named in the modifier or territory overrides the region.
    if (m == "hans" || t == "hans") return false;
    if (m == "hant" || t == "hant") return true;
    // Without a script the region decides: "TW" gives true, "CN" or an empty territory false.
    return t == "tw" || t == "hk" || t == "mo";
}

}  // namespace

LocaleEnvironment ReadLocaleEnvironment(const std::function<const char*(const char*)>& lookUp) {
    const auto read = [&](const char* name) -> std::optional<std::string> {
        // An empty std::function would throw when called; here it makes the variable count as
        // unset.
        const char* value = lookUp ? lookUp(name) : nullptr;
        if (value == nullptr) return std::nullopt;
        // Copied because a later getenv call may overwrite the buffer the pointer refers to.
        return std::string(value);
    };
    return {.lcAll = read("LC_ALL"), .lcMessages = read("LC_MESSAGES"), .lang = read("LANG")};
}

// The view points into `environment`, which must outlive it.
std::string_view MessagesLocale(const LocaleEnvironment& environment) {
    for (const auto* value : {&environment.lcAll, &environment.lcMessages, &environment.lang}) {
        if (value->has_value() && !(*value)->empty()) return **value;
    }
    return {};
}

std::string LanguageNameOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; some systems write "zh-TW" or "zh_Hant_TW".
    const std::size_t at = locale.find('@');
    const std::string_view modifier = at == std::string_view::npos ? std::string_view{} : locale.substr(at + 1);
    // The modifier is cut off first, so a '.' inside it is not taken for the codeset's:
    // "zh_TW.UTF-8@hant" leaves "zh_TW", then language "zh" and territory "TW".
    std::string_view head = locale.substr(0, at);
    head = head.substr(0, head.find('.'));
    const std::size_t separator = head.find_first_of("_-");
    const std::string language = lowered(head.substr(0, separator));
    // Keeps everything after the first separator, so for "zh_Hant_TW" it is "Hant_TW" and is split
    // again below.
    std::string_view territory = separator == std::string_view::npos ? std::string_view{} : head.substr(separator + 1);

    // "C.UTF-8" ends up here too, its codeset already cut off.
    if (language == "c" || language == "posix") return "English";
    for (const LanguageCode& entry : kLanguages) {
        if (entry.code != language) continue;
        if (entry.name == "Chinese") {
            // "Hant_TW": the script comes first and decides.
            const std::size_t next = territory.find_first_of("_-");
            const std::string_view first = territory.substr(0, next);
            return isTraditionalChinese(first, modifier) ? "ChineseTraditional" : "Chinese";
        }
        return std::string(entry.name);
    }
    // An empty locale would also land here, which is why DeviceLanguageName handles that case
    // itself.
    return "Unknown";
}

std::string DeviceLanguageName(const LocaleEnvironment& environment) {
    const std::string_view locale = MessagesLocale(environment);
    // No locale at all: the system speaks the C locale, which is English.
    if (locale.empty()) return "English";
    return LanguageNameOfLocale(locale);
}

std::string PreferredLanguage(const std::optional<std::string>& storedLocalization,
                              const LocaleEnvironment& environment) {
    // Any stored value wins, even an empty one; only nullopt falls through to the locale.
    if (storedLocalization.has_value()) return *storedLocalization;
    return DeviceLanguageName(environment);
}

}  // namespace game
