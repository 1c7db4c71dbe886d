#include "game/GameSetup.h"

#include <cstdlib>

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "game/GameModules.h"
#include "game/autopilot/AutopilotHooks.h"
#include "game/text/LocalizationService.h"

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
    RegisterGameModules(app.runtime(), std::getenv);
    setUpTextAutomation(app);
    ProvideAutopilot(app.runtime(), app.gameAutomation());
}

}  // namespace game
