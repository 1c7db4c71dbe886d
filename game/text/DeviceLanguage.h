#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The desktop's locale variables, read by the caller (nothing here touches the environment).
// An unset variable is nullopt; a set but empty one counts as unset, as in POSIX.
struct LocaleEnvironment {
    std::optional<std::string> lcAll = std::nullopt;
    std::optional<std::string> lcMessages = std::nullopt;
    std::optional<std::string> lang = std::nullopt;
};

// Fills the environment through `lookUp` (such as std::getenv): the three variables by name,
// a null answer meaning unset.
LocaleEnvironment ReadLocaleEnvironment(const std::function<const char*(const char*)>& lookUp);

// The locale that decides the language of messages: LC_ALL, then LC_MESSAGES, then LANG.
// Empty when none is set.
std::string_view MessagesLocale(const LocaleEnvironment& environment);

// English name of the language of a POSIX locale such as "tr_TR.UTF-8" or "zh_TW@hant":
// "Turkish", "German", "Chinese" for Simplified Chinese and "ChineseTraditional" for
// Traditional (Taiwan, Hong Kong, Macau or a Hant script), "SerboCroatian" for Serbian,
// Croatian and Bosnian. "C" and "POSIX" are English; anything unrecognised is "Unknown".
std::string LanguageNameOfLocale(std::string_view locale);

// The device language's name, as the text service uses it at first start.
std::string DeviceLanguageName(const LocaleEnvironment& environment);

// The language to start in: the stored "localization" value when there is one, else the
// device language.
std::string PreferredLanguage(const std::optional<std::string>& storedLocalization,
                              const LocaleEnvironment& environment);

}  // namespace game
