#pragma once

namespace engine {

class Input;
class UiSystem;
class AppControl;
class Window;

// Takes the window's pending SDL events and hands them to the same paths the automation
// driver uses: keys to Input, mouse and touch to the UI's pointer queue, gamepads to Input,
// closing the window to AppControl. F11 toggles fullscreen.
class SdlEvents {
public:
    SdlEvents();
    ~SdlEvents();
    SdlEvents(const SdlEvents&) = delete;
    SdlEvents& operator=(const SdlEvents&) = delete;

    void pump(Window& window, Input& input, UiSystem& ui, AppControl& control);

private:
    bool controllers_ = false;
    bool mouseDown_ = false;
};

}  // namespace engine
