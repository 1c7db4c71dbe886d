#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/ads/ADName.h"

namespace engine {
class Runtime;
class TypeRegistry;
}  // namespace engine

namespace game {

// The front every advert request goes through, made on first use and kept for the whole run.
// A request names a placement; the host (whichever stands behind the runtime's AdvertBridge)
// is called by that name and, for a rewarded video, answers "Video_CallBack" on the object
// named "ADManager" once the video has been watched, and the reward registered with the
// request runs.
//
// What the front keeps from reaching the host: every placement but the player's own video once
// adverts are removed, and every placement until the player's consent choice has been passed to
// a host that asks for it.
class ADManager : public engine::Component {
public:
    using Action = std::function<void()>;

    static inline engine::Handle<ADManager> instance;
    // The placement requested last; None until the first request.
    static inline ADName currentAD = ADName::None;
    // The reward to run when the host reports a watched video, per placement. At most one entry
    // holds an action: the reward of the last rewarded request still unpaid.
    static inline std::map<ADName, Action> callBackDictionary;

    bool autoAdStart = false;
    float timer = 10.0f;      // seconds of game time left before the next automatic advert
    float timerTime = 30.0f;  // the automatic advert's period

    static void Register(engine::TypeRegistry& types);

    // The registered front, else the first one in the loaded scenes, else a new one.
    static ADManager& Instance(engine::Runtime& runtime);
    static ADManager& CreateInstance(engine::Runtime& runtime);
    static void InitCallBacks();
    static std::map<ADName, Action>& CallBackDictionary();
    static ADName CurrentAD() { return currentAD; }
    // Sets the placement's reward; a reward for one placement takes the place of any other
    // still unpaid, and an empty action leaves what is pending alone.
    static void SetCallBack(ADName adName, Action callBack);

    // Requests a placement; `callBack` (may be empty) runs when the host reports a watched video.
    static void ShowAD(engine::Runtime& runtime, ADName adName, Action callBack = nullptr);
    // The bare host call by a placement's name; any other name is refused and logged.
    static void ShowAD(engine::Runtime& runtime, std::string_view name);

    void AutoAdStart() { autoAdStart = true; }
    void AutoAdStop();
    void AutoAdRunning();
    // The host's answer after a rewarded video: pays the pending reward, once.
    void Video_CallBack();

    // Tells the host the player's answer about personalised adverts; requests wait for this
    // with a host that asks. Passing the same answer again tells the host nothing new.
    void ConsentToHost(bool granted);
    bool RequestsMayGoOut() const;

    // Forgets the requests and rewards of an earlier run (tests start a new one).
    static void BeginRun();

protected:
    void awake() override;
    void start() override;
    void update() override { AutoAdRunning(); }
    void onDestroy() override;

private:
    void VideoAnswer(const std::string&) { Video_CallBack(); }

    bool consentPassed_ = false;
    bool consentGranted_ = false;
};

}  // namespace game
