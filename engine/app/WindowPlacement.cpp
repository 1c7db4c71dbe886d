/*
 * Converts between the settings store's integers and a window placement. Reading begins with the
 * command line's values and lets stored ones replace them only where none was given and, for the
 * size, a range check passes. Writing checks nothing, so bad numbers are caught on the next read.
 */
#include "engine/app/WindowPlacement.h"

#include "engine/app/AppOptions.h"
#include "engine/prefs/SettingsStore.h"

#include <cstdlib>

namespace engine {

namespace {
constexpr const char* kWidth = "window.width";
constexpr const char* kHeight = "window.height";
constexpr const char* kX = "window.x";
constexpr const char* kY = "window.y";
constexpr const char* kFullscreen = "window.fullscreen";
constexpr int kLargest = 16384;
constexpr int kFarthest = 1 << 20;  // a desktop coordinate beyond this is damage, not a display
}  // namespace

WindowPlacement readWindowPlacement(const SettingsStore& store, const AppOptions& options) {
    WindowPlacement out;
    out.size = {options.widthPixels, options.heightPixels};
    out.fullscreen = options.fullscreen;
    // Both halves must be stored, or a remembered width would be paired with an unrelated height.
    if (!options.sizeGiven && store.has(kWidth) && store.has(kHeight)) {
        const glm::ivec2 size{store.getInt(kWidth), store.getInt(kHeight)};
        // The pair stands or falls together: a stored 1920 by 0 leaves the size from the options
        // untouched.
        if (size.x >= 1 && size.y >= 1 && size.x <= kLargest && size.y <= kLargest) out.size = size;
    }
    if (store.has(kX) && store.has(kY)) {
        const glm::ivec2 at{store.getInt(kX), store.getInt(kY)};
        // Negative coordinates are valid, since a display left of the main one may start at x =
        // -1920.
        if (std::abs(at.x) < kFarthest && std::abs(at.y) < kFarthest) out.position = at;
    }
    if (!options.fullscreenGiven && store.has(kFullscreen)) out.fullscreen = store.getInt(kFullscreen) != 0;
    return out;
}

void writeWindowPlacement(SettingsStore& store, const WindowPlacement& placement) {
    store.setInt(kWidth, placement.size.x);
    store.setInt(kHeight, placement.size.y);
    if (placement.position) {
        store.setInt(kX, placement.position->x);
        store.setInt(kY, placement.position->y);
    }
    store.setInt(kFullscreen, placement.fullscreen ? 1 : 0);
}

}  // namespace engine
