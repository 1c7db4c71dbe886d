/*
 * Passes advert requests to the host bridge and pays the reward when the host answers. ShowAD by
 * placement finds or makes the front, applies the removed-adverts and consent gates, stores the
 * callback, then calls the host by name; Video_CallBack later runs that callback. The current
 * placement and the callback map are static, so they are shared by all callers and outlive a
 * front, while the timer and the consent answer belong to the instance.
 */
#include "game/ads/ADManager.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/host/AdvertBridge.h"
#include "game/ads/RemovedAdsSource.h"

namespace game {

namespace {
constexpr const char* kFrontName = "ADManager";

engine::AdvertBridge* bridgeOf(engine::Runtime& runtime) { return runtime.service<engine::AdvertBridge>(); }
}  // namespace

void ADManager::Register(engine::TypeRegistry& types) {
    types.component<ADManager>("ADManager")
        .field("autoAdStart", &ADManager::autoAdStart)
        .field("timer", &ADManager::timer)
        .field("timerTime", &ADManager::timerTime)
        .operation("AutoAdStart", &ADManager::AutoAdStart)
        .operation("AutoAdStop", &ADManager::AutoAdStop)
        .message("Video_CallBack", &ADManager::VideoAnswer);
}

void ADManager::awake() {
    // A second front destroys its own object and leaves the first in charge; one that is already
    // registered passes the check as itself.
    if (instance && instance.get() != this) {
        runtime().destroy(object());
        return;
    }
    instance = engine::Handle<ADManager>(this);
}

void ADManager::start() {
    // Only an empty map is filled: InitCallBacks clears it, which would drop a reward already
    // pending.
    if (callBackDictionary.empty()) InitCallBacks();
    runtime().keepAcrossLoads(object());
}

void ADManager::onDestroy() {
    // A destroyed duplicate must not clear the handle of the front that stays.
    if (instance.get() == this) instance.reset();
}

ADManager& ADManager::Instance(engine::Runtime& runtime) {
    if (ADManager* front = instance.get()) return *front;
    if (ADManager* found = runtime.findComponent<ADManager>()) {
        instance = engine::Handle<ADManager>(found);
        return *found;
    }
    return CreateInstance(runtime);
}

ADManager& ADManager::CreateInstance(engine::Runtime& runtime) {
    engine::Object& object = runtime.createObject(kFrontName);
    ADManager& front = object.addComponent<ADManager>();
    instance = engine::Handle<ADManager>(&front);
    runtime.keepAcrossLoads(object);
    InitCallBacks();
    return front;
}

void ADManager::InitCallBacks() {
    callBackDictionary.clear();
    callBackDictionary[ADName::None] = nullptr;
    for (ADName placement : kPlacements) callBackDictionary[placement] = nullptr;
}

std::map<ADName, ADManager::Action>& ADManager::CallBackDictionary() {
    if (callBackDictionary.empty()) InitCallBacks();
    return callBackDictionary;
}

void ADManager::SetCallBack(ADName adName, Action callBack) {
    // A request without a reward (an automatic advert between the video's request and its end)
    // must not take away the reward the player is watching for.
    if (!callBack) return;
    // Clearing the others keeps at most one action in the map, so Video_CallBack, which is told no
    // placement, can pay the first one it finds.
    for (auto& [placement, action] : CallBackDictionary()) action = nullptr;
    callBackDictionary[adName] = std::move(callBack);
}

void ADManager::ShowAD(engine::Runtime& runtime, ADName adName, Action callBack) {
    if (adName == ADName::None) return;
    ADManager& front = Instance(runtime);
    currentAD = adName;
    const std::string name(NameOf(adName));
    if (adName != ADName::GetCoinsVideo && RemovedAdsSource::Removed(runtime)) {
        runtime.log().info("advert not shown, adverts are removed: " + name);
        return;
    }
    if (!front.RequestsMayGoOut()) {
        runtime.log().info("advert not shown, the player has not answered the consent question: " + name);
        return;
    }
    // Stored only past both gates, so a refused request leaves an older reward pending, and before
    // the host call, so an answer given during the call finds its reward.
    SetCallBack(adName, std::move(callBack));
    ShowAD(runtime, name);
}

void ADManager::ShowAD(engine::Runtime& runtime, std::string_view name) {
    if (PlacementNamed(name) == ADName::None) {
        runtime.log().warning("advert: no placement is called " + std::string(name) + "; nothing asked of the host");
        return;
    }
    runtime.log().info("ShowAD:" + std::string(name));
    // A host that cannot show it (none, no such method, a card already up) costs the player nothing.
    if (engine::AdvertBridge* bridge = bridgeOf(runtime)) (void)bridge->call(runtime, name, {});
}

void ADManager::AutoAdStop() {
    autoAdStart = false;
    // A full period, so a later start does not resume with the seconds left over.
    timer = timerTime;
}

void ADManager::AutoAdRunning() {
    if (!autoAdStart) return;
    // With the default values and automatic adverts on, the first request comes after 10 seconds
    // and later ones every 30. The overshoot is dropped, and a request stopped by a gate restarts
    // the period too.
    timer -= runtime().time().deltaTime;
    if (timer > 0.0f) return;
    ShowAD(runtime(), ADName::AutoAD45);
    timer = timerTime;
}

void ADManager::Video_CallBack() {
    runtime().log().info("视频回调");
    for (auto& [placement, action] : CallBackDictionary()) {
        if (!action) continue;
        // Taken out before it runs: a host answering twice for one video pays once.
        Action reward = std::move(action);
        // A moved-from std::function has no specified content, hence the explicit null.
        action = nullptr;
        reward();
        // Leaving at once matters: the reward may change the map this loop is walking.
        return;
    }
}

void ADManager::ConsentToHost(bool granted) {
    if (consentPassed_ && consentGranted_ == granted) return;
    consentPassed_ = true;
    consentGranted_ = granted;
    if (engine::AdvertBridge* bridge = bridgeOf(runtime()))
        (void)bridge->call(runtime(), "SetConsent", {granted ? "true" : "false"});
}

bool ADManager::RequestsMayGoOut() const {
    engine::AdvertBridge* bridge = bridgeOf(runtime());
    // Without a bridge the request passes, and ShowAD then only logs it.
    return !bridge || !bridge->asksConsent() || consentPassed_;
}

void ADManager::BeginRun() {
    currentAD = ADName::None;
    callBackDictionary.clear();
}

}  // namespace game
