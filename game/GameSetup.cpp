#include "game/GameSetup.h"

#include <cstdlib>

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "game/driving/DrivingModule.h"
#include "game/flow/FlowModule.h"
#include "game/garage/GarageModule.h"
#include "game/menu/MenuModule.h"
#include "game/assets/AssetTypes.h"
#include "game/world/WorldTypes.h"
#include "game/text/LocalizationService.h"
#include "game/text/TextModule.h"

namespace game {

namespace {
void setUpTextAutomation(engine::Application& app) {
    engine::Runtime& runtime = app.runtime();
    engine::GameAutomation& automation = app.gameAutomation();
    automation.text = [&runtime](const std::string& key) -> engine::HostValue {
        LocalizationService* service = LocalizationService::Instance(runtime);
        if (!service) return {nullptr, "text: the text service could not start"};
        return {service->GetTextByKey(key), {}};
    };
    automation.language = [&runtime](const std::string& name) -> engine::HostResult {
        LocalizationService* service = LocalizationService::Instance(runtime);
        if (!service) return engine::HostResult::failure("language: the text service could not start");
        service->SetLocalizationProperty(name);  // stores the choice and notifies the labels
        if (service->Localization() != name)
            return engine::HostResult::failure("language: no text table for " + name + "; " +
                                               service->Localization() + " is shown");
        return engine::HostResult::success();
    };
}
}  // namespace

void setUpGame(engine::Application& app) {
    RegisterTextModule(app.runtime(), std::getenv);
    registerAssetTypes(app.runtime().types());
    registerWorldTypes(app.runtime().types());
    RegisterMenuModule(app.runtime());
    RegisterGarageModule(app.runtime());
    RegisterFlowModule(app.runtime());
    RegisterDrivingModule(app.runtime());
    setUpTextAutomation(app);
}

}  // namespace game
