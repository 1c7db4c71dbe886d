/*
 * Drains the SDL event queue and passes each event on as engine input: keys and gamepad controls
 * to Input, the left mouse button and touches to the UI's pointers, and a quit request to
 * AppControl. Mouse and touch positions are first brought to drawable pixels and then through
 * screenPointFromTopLeft(), so both reach the UI in the same space. The mouse button state is kept
 * between pump() calls, because a drag usually spans several frames.
 */
#include "engine/app/SdlEvents.h"

#include <SDL.h>

#include "engine/core/AppControl.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// The mouse is finger 0; touches count from 1 so the two never share an id.
constexpr int kMousePointer = 0;

// When `known` comes back false the returned axis is only a filler and must be ignored; buttonOf()
// follows the same rule.
GamepadAxis axisOf(Uint8 axis, bool& known) {
    known = true;
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
        default: known = false; return GamepadAxis::LeftX;
    }
}

GamepadButton buttonOf(Uint8 button, bool& known) {
    known = true;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        default: known = false; return GamepadButton::A;
    }
}
}  // namespace

// Remembers whether the start succeeded, so the destructor gives back only what was taken. SDL
// counts these calls per subsystem, and an unmatched quit could shut it down for another user.
SdlEvents::SdlEvents() { controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

SdlEvents::~SdlEvents() {
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlEvents::pump(Window& window, Input& input, UiSystem& ui, AppControl& control) {
    // Pointer positions come in window coordinates; the UI works in drawable pixels, which
    // differ on high-density screens.
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(window.sdlWindow(), &windowW, &windowH);
    glm::vec2 drawable = window.drawableSizePx();
    // An 800-wide window with 1600 drawable pixels gives a scale of 2, so a click at x 100 lands
    // at 200. The lower bound of 1 avoids dividing by zero.
    glm::vec2 scale{drawable.x / std::max(1, windowW), drawable.y / std::max(1, windowH)};
    auto toUi = [&](float x, float y) { return screenPointFromTopLeft({x * scale.x, y * scale.y}, drawable); };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                control.requestQuit(0);
                break;
            case SDL_KEYDOWN:
                // Auto-repeat of a held key is dropped, so Input sees one press per physical
                // press.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) {
                    window.setFullscreen(!window.isFullscreen());
                    break;
                }
                input.pressKey(SDL_GetKeyName(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                input.releaseKey(SDL_GetKeyName(e.key.keysym.sym));
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can also report a touch as a mouse event; those are skipped here because the
                // finger cases already deliver the same touch.
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
                mouseDown_ = true;
                ui.pointers().down(kMousePointer, toUi(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
                mouseDown_ = false;
                ui.pointers().up(kMousePointer, toUi(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                // Motion is forwarded only during a left-button drag, so plain hovering never
                // reaches the pointers.
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                    ui.pointers().move(kMousePointer, toUi(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Adding 1 keeps touches clear of the mouse's 0: finger 0 becomes 1, finger 5
                // becomes 6.
                int id = static_cast<int>(e.tfinger.fingerId % 1000) + 1;
                // SDL gives finger positions as fractions of the window, so they are multiplied by
                // the drawable size directly and skip the mouse scale.
                glm::vec2 at = screenPointFromTopLeft({e.tfinger.x * drawable.x, e.tfinger.y * drawable.y}, drawable);
                if (e.type == SDL_FINGERDOWN) ui.pointers().down(id, at);
                else if (e.type == SDL_FINGERUP) ui.pointers().up(id, at);
                else ui.pointers().move(id, at);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // A controller sends axis and button events only after it has been opened.
                if (SDL_GameControllerOpen(e.cdevice.which)) input.setGamepadConnected(true);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                input.setGamepadConnected(false);
                // Drops held input, so a button that was down when the controller went away does
                // not wait for a release event.
                input.releaseAll();
                break;
            case SDL_CONTROLLERAXISMOTION: {
                bool known = false;
                GamepadAxis axis = axisOf(e.caxis.axis, known);
                // Maps a full positive deflection of 32767 to 1.0, and 16384 to about 0.5.
                if (known) input.setGamepadAxis(axis, e.caxis.value / 32767.0f);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                bool known = false;
                GamepadButton button = buttonOf(e.cbutton.button, known);
                if (!known) break;
                if (e.type == SDL_CONTROLLERBUTTONDOWN) input.pressGamepadButton(button);
                else input.releaseGamepadButton(button);
                break;
            }
            case SDL_WINDOWEVENT:
                // Once focus is gone, key releases may go to another window, so held input is let
                // go here.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.releaseAll();
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
