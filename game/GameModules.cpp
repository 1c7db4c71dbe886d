/*
 * Hands one runtime to the registration functions of the game's modules, in a fixed sequence; the
 * text module also gets the locale lookup, while the asset and world types receive just the
 * runtime's type registry.
 */
#include "game/GameModules.h"

#include "engine/core/Runtime.h"
#include "game/ads/AdsModule.h"
#include "game/assets/AssetTypes.h"
#include "game/autopilot/AutopilotModule.h"
#include "game/driving/DrivingModule.h"
#include "game/flow/FlowModule.h"
#include "game/garage/GarageModule.h"
#include "game/menu/MenuModule.h"
#include "game/rules/RulesModule.h"
#include "game/text/TextModule.h"
#include "game/world/WorldTypes.h"

namespace game {

void RegisterGameModules(engine::Runtime& runtime, const std::function<const char*(const char*)>& lookUp) {
    RegisterTextModule(runtime, lookUp);
    registerAssetTypes(runtime.types());
    registerWorldTypes(runtime.types());
    RegisterMenuModule(runtime);
    RegisterGarageModule(runtime);
    RegisterFlowModule(runtime);
    RegisterDrivingModule(runtime);
    RegisterRulesModule(runtime);
    RegisterAdsModule(runtime);
    RegisterAutopilotModule(runtime);
}

}  // namespace game
