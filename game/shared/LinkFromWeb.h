#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/shared/Links.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The addresses of the game's social pages and privacy policy, one set for the whole game: the
// menu's link buttons and the gifts panel open them. The built-in defaults hold until a link
// document replaces them, for the rest of the run (nothing of it is stored).
//
// The component downloads that document from `jsonUrl` each time it starts, that is on every
// load of the menu scene. A member of the document replaces its link only when it is an
// absolute https address with a host; a missing, empty or unfit member leaves the built-in
// address, so a damaged document can never leave a button that opens nothing.
class LinkFromWeb : public engine::Component {
public:
    static constexpr const char* kDefaultFacebook = "https://www.facebook.com/parklinegame";
    static constexpr const char* kDefaultYoutube = "https://www.youtube.com/@parklinegame";
    static constexpr const char* kDefaultInstagram = "https://www.instagram.com/parklinegame";
    static constexpr const char* kDefaultPrivacyPolicy = "https://parklinegame.com/privacy";

    static inline std::string facebook = kDefaultFacebook;
    static inline std::string youtube = kDefaultYoutube;
    static inline std::string instagram = kDefaultInstagram;
    static inline std::string privacyPolicy = kDefaultPrivacyPolicy;

    // The link document's address (scene content); --online-base may move it to another server.
    std::string jsonUrl;
    // Wall-clock seconds the download may take before it is given up.
    float timeoutSeconds = 20.0f;

    static void Register(engine::TypeRegistry& types);
    // Back to the built-in addresses (tests start a new run).
    static void BeginRun();

    // Downloads the link document and applies it; logs and keeps the links on any failure.
    engine::Routine LoadLinks();
    // Replaces the link set from a document, as above; each unfit member is logged.
    void ApplyLinks(const Links& document);

protected:
    void start() override;
};

}  // namespace game
