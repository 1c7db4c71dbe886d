#include "game/text/TextModule.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/System.h"
#include "game/text/DeviceLanguage.h"
#include "game/text/LocalizationService.h"
#include "game/text/TextSteps.h"
#include "game/text/UILocalization.h"

namespace game {
namespace {

// Keeps the locale alive as long as the runtime: systems are owned by it. It takes no part in
// the frame.
class DeviceLocale : public engine::System {
public:
    explicit DeviceLocale(LocaleEnvironment environment) : environment(std::move(environment)) {}
    LocaleEnvironment environment;
};

}  // namespace

void RegisterTextModule(engine::Runtime& runtime, const std::function<const char*(const char*)>& lookUp) {
    LocalizationService::BeginRun();
    LocalizationService::Register(runtime.types());
    UILocalization::Register(runtime.types());
    UILocalizationKeys::Register(runtime.types());
    DeviceLocale& locale = runtime.addSystem(std::make_unique<DeviceLocale>(ReadLocaleEnvironment(lookUp)));
    runtime.provide(&locale.environment);
    AddTextSteps(runtime);
}

}  // namespace game
