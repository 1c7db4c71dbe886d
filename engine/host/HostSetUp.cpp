/*
 * Chooses an advert host by name and connects it to the runtime. The host is made first and handed
 * to a bridge, and the reference returned by `addSystem` is then shared by the service entry, the
 * script step and the caller.
 */
#include "engine/host/HostSetUp.h"

#include "engine/core/Runtime.h"
#include "engine/host/AdvertBridge.h"
#include "engine/host/AdvertCard.h"
#include "engine/host/DesktopAdvertHost.h"
#include "engine/host/ScriptedAdvertHost.h"
#include "engine/host/SilentAdvertHost.h"

namespace engine {

namespace {
std::unique_ptr<AdvertHost> makeHost(Runtime& runtime, std::string_view name, bool headless) {
    if (name.empty()) name = headless ? "silent" : "desktop";
    if (name == "script") return std::make_unique<ScriptedAdvertHost>();
    if (name == "desktop") {
        Result<DesktopHostSettings> settings =
            readDesktopHostSettings(runtime.contentDir() / std::string(kDesktopHostSettings));
        if (settings) return std::make_unique<DesktopAdvertHost>(std::move(settings.value()));
        runtime.log().warning("advert host: " + settings.error() + "; no adverts are shown");
    }
    // Reached for "silent", for an unknown name and for a desktop host whose settings failed to
    // load, so the bridge gets a host in each case.
    return std::make_unique<SilentAdvertHost>();
}
}  // namespace

AdvertBridge& setUpAdvertHost(Runtime& runtime, std::string_view hostName, bool headless) {
    AdvertCard::Register(runtime.types());
    AdvertBridge& bridge = runtime.addSystem(std::make_unique<AdvertBridge>(makeHost(runtime, hostName, headless)));
    runtime.provide(&bridge);
    addHostStep(runtime.automation(), runtime, bridge);
    return bridge;
}

}  // namespace engine
