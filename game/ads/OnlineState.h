#pragma once

namespace engine {
class Runtime;
}

namespace game {

// Registers the gifts, the link download and the cross promotion, with their fields of the
// automation state line:
//   "downloads": the requests still on the network or waiting to be handed over (absent
//            without an HTTP client): `until downloads == 0` waits for the menu's downloads;
//   "links": the four addresses of the link set now;
//   "gifts": {"facebook", "youtube", "instagram"} as stored (0 or 1), "randomInt" of the gifts
//            component of the menu now loaded (absent without one) and "isShowingAds";
//   "crossPromotion": {"gameId", "answer" (as stored for it: 0, 1 or 2), "isFirstOpen",
//            "prizesOwed" (games whose prize is not paid yet)}.
void RegisterOnlineExtras(engine::Runtime& runtime);

}  // namespace game
