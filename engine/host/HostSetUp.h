#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

class AdvertBridge;
class Log;
class Runtime;

// Where the desktop host's settings live in the content folder.
inline constexpr std::string_view kDesktopHostSettings = "adverts/desktop_host.json";

// Makes the bridge for the host a command line named ("desktop", "script", "silent"; empty:
// silent when headless, desktop otherwise), adds it to the runtime as a system and a service
// and registers the card type and the script's `host` step. A desktop host whose settings
// cannot be read falls back to the silent one, with a warning.
AdvertBridge& setUpAdvertHost(Runtime& runtime, std::string_view hostName, bool headless);

}  // namespace engine
