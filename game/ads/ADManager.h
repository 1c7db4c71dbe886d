#pragma once

#include <functional>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/ads/ADName.h"

namespace engine {
class Runtime;
class TypeRegistry;
}  // namespace engine

namespace game {

// The front every advert request goes through. There is no advert host on the desktop yet:
// a request is remembered and logged ("advert requested: GameCompleteAD") and nothing is shown,
// so no video is ever watched and a registered reward never runs.
class ADManager : public engine::Component {
public:
    using Action = std::function<void()>;

    static inline engine::Handle<ADManager> instance;
    // The placement requested last; None until the first request.
    static inline ADName currentAD = ADName::None;
    // The reward to run when the host reports a watched video, per placement.
    static inline std::map<ADName, Action> callBackDictionary;

    static void Register(engine::TypeRegistry& types);

    // Requests a placement; `callBack` (may be empty) would run after a watched video.
    static void ShowAD(engine::Runtime& runtime, ADName adName, Action callBack = nullptr);
    static void SetCallBack(ADName adName, Action callBack);
    // Forgets the requests and rewards of an earlier run (tests start a new one).
    static void BeginRun();

protected:
    void awake() override;
    void onDestroy() override;
};

}  // namespace game
