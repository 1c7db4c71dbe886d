#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

namespace {
// SDL unloads the GL driver when the window closes, before the leak check runs at exit; what
// the driver still holds in its own globals then looks leaked with no module to blame. Keeping
// the libraries mapped lets the check see that memory as reachable while our own leaks are
// still reported. Only sanitizer builds need it.
void keepGlDriversMapped() {
    for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGL.so.1", "libglapi.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
}
}  // namespace
#endif

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "game/GameSetup.h"

int main(int argc, char** argv) {
#if defined(__SANITIZE_ADDRESS__)
    keepGlDriversMapped();
#endif
    engine::CommandLineResult parsed = engine::parseCommandLine(argc, argv, PARKLINE_CONTENT_DIR);
    switch (parsed.action) {
        case engine::CommandLineAction::ShowHelp:
            std::fputs(parsed.message.c_str(), stdout);
            return parsed.exitStatus;
        case engine::CommandLineAction::Fail:
            std::fprintf(stderr, "%s\n", parsed.message.c_str());
            return parsed.exitStatus;
        case engine::CommandLineAction::Run:
            break;
    }
    engine::Application app(parsed.options);
    return app.run(game::setUpGame);
}
