#include <dlfcn.h>

#include <initializer_list>

// The GL libraries SDL loads are unloaded again when the last window closes, before the leak
// check runs at exit; whatever the driver still holds from its own globals then looks leaked,
// with no module to blame. Keeping the libraries mapped for the life of the test process lets
// the check see that memory as reachable, while our own leaks are still reported.
namespace {
struct PinGlLibraries {
    PinGlLibraries() {
        for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGL.so.1",
                                    "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        }
    }
} pinGlLibraries;
}  // namespace
