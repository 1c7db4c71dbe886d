#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

namespace game {

// The gifts panel: each of the game's three social pages pays 2000 coins the first time the
// player visits it from here, once for the life of the stored settings ("facebook", "youtube",
// "instagram" hold 1 once paid). Each creation also draws the number that decides whether the
// cross promotion keeps out of the way this menu visit.
//
// It lives on an object that stays active for the whole menu scene: its start hides the badge
// of the main panel, and its tick routines must outlive the panel's slides.
class Gift : public engine::Component {
public:
    static constexpr std::int32_t kReward = 2000;
    static constexpr const char* kFacebookKey = "facebook";
    static constexpr const char* kYoutubeKey = "youtube";
    static constexpr const char* kInstagramKey = "instagram";
    static constexpr double kTickDelaySeconds = 2.5;
    static constexpr double kEarnedCoinSeconds = 2.0;

    // 0 to 3, drawn at every creation.
    std::int32_t randomInt = 0;
    // True when the last draw was 2 (one chance in four): the cross promotion is not shown.
    static inline bool isShowingAds = false;
    // True until the first start of a gifts component in this run.
    static inline bool isFirstStart = true;

    static void Register(engine::TypeRegistry& types);
    // Forgets the draw and the first start (tests start a new run).
    static void BeginRun();

    // The panel's buttons: open the page, and pay its reward the first time.
    void Facebook();
    void Youtube();
    void Instagram();
    // The panel's video and advert buttons do nothing.
    void WatchVideo() {}
    void ShowAd() {}

    // The platform reports a network.
    bool CheckInternet() const;
    // Shows the button's tick mark and hides its reward caption: of the rectangles of its
    // hierarchy, depth first with the button itself first, the second is shown and the third
    // hidden.
    static void ShowTick(engine::Object& button);
    // After 2.5 s of game time, ShowTick on the button, if it is still there.
    engine::Routine Wait(engine::Handle<engine::Object> button);
    // "+{amount}" on the earned-coin label for 2 s.
    engine::Routine ShowEarnedCoin(std::int32_t amount);

protected:
    void awake() override;
    void start() override;

private:
    void Visit(const char* key, const std::string& link, const engine::Handle<engine::Object>& button);
};

}  // namespace game
