#include "game/ads/ADManager.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void ADManager::Register(engine::TypeRegistry& types) { types.component<ADManager>("ADManager"); }

void ADManager::awake() {
    if (instance && instance.get() != this) {
        runtime().destroy(object());
        return;
    }
    instance = engine::Handle<ADManager>(this);
}

void ADManager::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void ADManager::SetCallBack(ADName adName, Action callBack) { callBackDictionary[adName] = std::move(callBack); }

void ADManager::ShowAD(engine::Runtime& runtime, ADName adName, Action callBack) {
    if (adName == ADName::None) return;
    currentAD = adName;
    SetCallBack(adName, std::move(callBack));
    runtime.log().info("advert requested: " + std::string(NameOf(adName)));
}

void ADManager::BeginRun() {
    currentAD = ADName::None;
    callBackDictionary.clear();
}

}  // namespace game
