#pragma once

#include <string>

namespace game {

// The addresses of the game's social pages and privacy policy, one set for the whole game: the
// menu's link buttons and the gifts panel open them. The built-in defaults hold until a link
// document replaces them for the rest of the run.
struct LinkFromWeb {
    static constexpr const char* kDefaultFacebook = "https://www.facebook.com/parklinegame";
    static constexpr const char* kDefaultYoutube = "https://www.youtube.com/@parklinegame";
    static constexpr const char* kDefaultInstagram = "https://www.instagram.com/parklinegame";
    static constexpr const char* kDefaultPrivacyPolicy = "https://parklinegame.com/privacy";

    static inline std::string facebook = kDefaultFacebook;
    static inline std::string youtube = kDefaultYoutube;
    static inline std::string instagram = kDefaultInstagram;
    static inline std::string privacyPolicy = kDefaultPrivacyPolicy;

    // Back to the built-in addresses (tests start a new run).
    static void BeginRun() {
        facebook = kDefaultFacebook;
        youtube = kDefaultYoutube;
        instagram = kDefaultInstagram;
        privacyPolicy = kDefaultPrivacyPolicy;
    }
};

}  // namespace game
