#pragma once

#include <string>
#include <string_view>

#include "game/text/LocalizationService.h"
#include "game/text/TextLookup.h"

namespace engine {
class Runtime;
}

namespace game {

struct StringExtension {
    // The text of a key in the current language (creating the service on first use). After the
    // service is gone (the application ending) a missing key's text, never a crash.
    static std::string Translate(engine::Runtime& runtime, std::string_view key) {
        if (LocalizationService* service = LocalizationService::Instance(runtime)) return service->GetTextByKey(key);
        return LookUpText(TextTable{}, key);
    }
    static std::string ParceNewLine(std::string_view text) { return game::ParceNewLine(text); }
};

}  // namespace game
