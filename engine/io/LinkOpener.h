#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

// Opens web pages in the system's browser, for the game's link buttons. Only an address that
// passes linkProblem is handed on, whole and as one argument to the system's opener, never
// through a shell; anything else is refused with one log line. When the system cannot open it
// (no browser on the machine) the failure is logged and nothing else happens.
//
// Reached by the game as a runtime service: runtime.service<LinkOpener>()->open(address).
class LinkOpener {
public:
    // Hands an address to the system; an empty string back means it was taken, otherwise why not.
    using Launcher = std::function<std::string(const std::string& address)>;

    LinkOpener(Log& log, Launcher launcher) : log_(log), launcher_(std::move(launcher)) {}

    // True when the address was handed to the system and taken.
    bool open(std::string_view address);

private:
    Log& log_;
    Launcher launcher_;
};

}  // namespace engine
