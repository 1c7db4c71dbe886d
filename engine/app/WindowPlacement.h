#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace engine {

class SettingsStore;
struct AppOptions;

// The window's size, place and fullscreen state as the settings store remembers them between
// runs. The size and position are those of the window when last not fullscreen, so leaving
// fullscreen brings back the window the player had.
struct WindowPlacement {
    glm::ivec2 size{1280, 720};
    std::optional<glm::ivec2> position;  // empty: centred
    bool fullscreen = false;
};

// What the window opens with: the command line's size and fullscreen where it gave them, the
// remembered ones otherwise, the defaults where neither says (or a stored value is damaged).
WindowPlacement readWindowPlacement(const SettingsStore& store, const AppOptions& options);
void writeWindowPlacement(SettingsStore& store, const WindowPlacement& placement);

}  // namespace engine
