#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/core/Handle.h"
#include "engine/host/AdvertHost.h"

namespace engine {

class Log;
class Object;

// What the desktop host shows and says, read from a content file:
//
//     {"asksConsent": true, "closeAfterSeconds": 2,
//      "cards": {"Method": {"template": "templates/x.json"},
//                "Video": {"template": "...", "videoSeconds": 5,
//                          "watched": {"object": "Front", "method": "Watched"}}},
//      "answers": {"SetThing": "value"},
//      "accepts": ["Pressed"]}
//
// A call named in "cards" shows that card; one named in "answers" is answered at once on the
// object and method its first two arguments name, with the value given; one in "accepts" is
// taken and does nothing. Any other method is refused.
struct DesktopHostSettings {
    struct Card {
        std::string templatePath;
        float videoSeconds = 0.0f;
        std::string watchedObject;
        std::string watchedMethod;
    };
    bool asksConsent = true;
    float closeAfterSeconds = 2.0f;
    std::map<std::string, Card, std::less<>> cards;
    std::map<std::string, std::string, std::less<>> answers;
    std::set<std::string, std::less<>> accepts;
};

// Fails, saying where, on a file that is missing or not of the form above.
Result<DesktopHostSettings> readDesktopHostSettings(const std::filesystem::path& file);

// The host of the desktop game: its adverts are cards made from the game's own content (see
// AdvertCard), one at a time; a call while one is shown is refused.
class DesktopAdvertHost : public AdvertHost {
public:
    explicit DesktopAdvertHost(DesktopHostSettings settings) : settings_(std::move(settings)) {}

    std::string_view kind() const override { return "desktop"; }
    bool asksConsent() const override { return settings_.asksConsent; }
    Result<> call(Runtime& runtime, std::string_view method, const std::vector<std::string>& arguments) override;

    // The card shown now, or nullptr.
    Object* shownCard() const { return card_.get(); }

private:
    Result<> showCard(Runtime& runtime, const DesktopHostSettings::Card& card);

    DesktopHostSettings settings_;
    Handle<Object> card_;
};

}  // namespace engine
