/*
 * Moves a keyboard and gamepad focus among the reachable buttons and draws a ring round the
 * focused one. Each update() reads at most one command, refreshes the focus from its list entry,
 * collects the reachable buttons, then handles Back, a lost focus, Press and Move in that order,
 * stopping at the first that applies. Focus inside a scrolling list is remembered as an entry
 * number as well as a button, and the entry decides which button has it on the next update. A
 * command shows the ring and a pointer press hides it.
 */
#include "engine/ui/FocusNavigator.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/ImageSlice.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// The screen counts as still once no reachable button moved more than this for a few frames:
// a slide's last hundredth of its way is below it.
constexpr float kStillPixels = 0.5f;
constexpr int kStillFramesNeeded = 2;
constexpr float kStickPush = 0.6f;  // a stick pushed this far acts as a d-pad press
constexpr float kListScrollSeconds = 0.25f;

// Entries are compared by position, so the same buttons in another order count as a changed
// screen.
bool sameScreen(const std::vector<Focusable>& a, const std::vector<Focusable>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(a[i].button == b[i].button)) return false;
        if (glm::any(glm::greaterThan(glm::abs(a[i].screen.min - b[i].screen.min), glm::vec2(kStillPixels))) ||
            glm::any(glm::greaterThan(glm::abs(a[i].screen.max - b[i].screen.max), glm::vec2(kStillPixels))))
            return false;
    }
    return true;
}

// A stick crossing the push line in one direction counts once, like a d-pad press.
bool pushed(float now, float before, float sign) { return now * sign >= kStickPush && before * sign < kStickPush; }
}  // namespace

Button* FocusNavigator::focused() const { return focused_.get(); }

void FocusNavigator::reset() {
    focused_.reset();
    list_.reset();
    listEntry_ = -1;
    ringShown_ = false;
    stillFrames_ = 0;
    lastSeen_.clear();
}

// A press on something other than a button, or on nothing, hides the ring but keeps the focus.
void FocusNavigator::pointerPressed(Component* pressed) {
    ringShown_ = false;
    if (auto* button = dynamic_cast<Button*>(pressed)) focus(button);
}

void FocusNavigator::focus(Button* button) {
    focused_ = Handle<Button>(button);
    // The old entry must go first: left in place, followListEntry() would pull the focus back to
    // the list on the next update.
    list_.reset();
    listEntry_ = -1;
    if (!button) return;
    if (ScrollList* list = ScrollList::owning(button->object())) {
        // Climbs from the button because it may sit deeper than the cell; the first ancestor that
        // entryOf() recognises gives the entry.
        for (Object* cell = &button->object(); cell; cell = cell->parent()) {
            const int entry = list->entryOf(*cell);
            if (entry < 0) continue;
            list_ = Handle<ScrollList>(list);
            listEntry_ = entry;
            break;
        }
    }
}

void FocusNavigator::followListEntry() {
    ScrollList* list = list_.get();
    if (!list || listEntry_ < 0) return;
    Object* cell = list->cellFor(listEntry_);
    Button* button = cell ? cell->getComponent<Button>() : nullptr;
    // An entry without a cell empties focused_ but keeps the entry, so the focus comes back with
    // the cell unless update() has picked another button first.
    focused_ = Handle<Button>(button);
}

FocusNavigator::Commands FocusNavigator::read(const Input& in) {
    Commands c;
    auto move = [&c](FocusMove m) {
        c.command = Command::Move;
        c.move = m;
    };
    // The vertical axis is negated so that up is positive, as the pushed() calls below expect.
    const glm::vec2 stick{in.gamepadAxis(GamepadAxis::LeftX), -in.gamepadAxis(GamepadAxis::LeftY)};
    // The first match wins, so moves go before Press and Press before Back. A stick going from 0.5
    // to 0.7 counts as a push; from 0.7 to 0.9 it does not.
    if (in.wasPressed("Up") || in.gamepadPressed(GamepadButton::DpadUp) || pushed(stick.y, stick_.y, 1.0f)) move(FocusMove::Up);
    else if (in.wasPressed("Down") || in.gamepadPressed(GamepadButton::DpadDown) || pushed(stick.y, stick_.y, -1.0f)) move(FocusMove::Down);
    else if (in.wasPressed("Left") || in.gamepadPressed(GamepadButton::DpadLeft) || pushed(stick.x, stick_.x, -1.0f)) move(FocusMove::Left);
    else if (in.wasPressed("Right") || in.gamepadPressed(GamepadButton::DpadRight) || pushed(stick.x, stick_.x, 1.0f)) move(FocusMove::Right);
    else if (in.wasPressed("Tab")) move(in.isHeld("Left Shift") || in.isHeld("Right Shift") ? FocusMove::Previous : FocusMove::Next);
    else if (in.wasPressed("Return") || in.wasPressed("Keypad Enter") || in.wasPressed("Space") || in.gamepadPressed(GamepadButton::A))
        c.command = Command::Press;
    else if (in.wasPressed("Backspace") || in.gamepadPressed(GamepadButton::B)) c.command = Command::Back;
    stick_ = stick;
    return c;
}

int FocusNavigator::indexOfFocused(const std::vector<Focusable>& reachable) const {
    for (std::size_t i = 0; i < reachable.size(); ++i) {
        if (reachable[i].button == focused_) return static_cast<int>(i);
    }
    return -1;
}

int FocusNavigator::firstInOrder(const std::vector<Focusable>& reachable) const {
    if (reachable.empty()) return -1;
    // A list is entered at the entry it shows in its middle, not at its leftmost cell.
    if (ScrollList* list = ScrollList::owning(reachable[0].button->object())) {
        // When the middle entry has no cell, or its cell is not a reachable button, the first
        // button in order is used.
        if (Object* cell = list->cellFor(list->focusedEntry())) {
            for (std::size_t i = 0; i < reachable.size(); ++i) {
                if (&reachable[i].button->object() == cell) return static_cast<int>(i);
            }
        }
    }
    return 0;
}

bool FocusNavigator::screenHeldStill(const std::vector<Focusable>& reachable) {
    // After lastSeen_ is cleared, a screen with buttons that stays put counts 0, 1, 2, so the
    // third call is the first to return true.
    stillFrames_ = sameScreen(reachable, lastSeen_) ? stillFrames_ + 1 : 0;
    lastSeen_ = reachable;
    return stillFrames_ >= kStillFramesNeeded;
}

bool FocusNavigator::moveInList(FocusMove move) {
    ScrollList* list = list_.get();
    if (!list || listEntry_ < 0 || (move != FocusMove::Left && move != FocusMove::Right)) return false;
    // In a list of 5, Right from entry 4 gives 5, which is refused; Up and Down were turned away
    // above and leave the list by geometry.
    const int entry = listEntry_ + (move == FocusMove::Right ? 1 : -1);
    if (entry >= 0 && entry < list->entryCount()) {
        listEntry_ = entry;
        list->scrollTo(entry, kListScrollSeconds);
        followListEntry();
    }
    return true;  // at either end the focus stays on the list
}

void FocusNavigator::update(Runtime& runtime, UiSystem& ui, const Input* input) {
    // Input is read even with no scope up, to keep stick_ current; otherwise a stick already held
    // over would count as a new push when a panel opens.
    Commands commands = input ? read(*input) : Commands{};
    if (!ui.anyFocusScope()) {
        reset();
        return;
    }
    followListEntry();
    restedSeconds_ += runtime.time().unscaledDeltaTime;
    std::vector<Focusable> reachable = ui.focusables(runtime);
    if (commands.command != Command::None) ringShown_ = true;

    // Handled before the search for a lost focus, so Back works while nothing is focused.
    if (commands.command == Command::Back) {
        for (const Focusable& f : reachable) {
            if (!f.button->backButton) continue;
            Handle<Button> back = f.button;
            focus(back.get());
            // The click can change or destroy what is on screen, so update() ends here without
            // using the collected buttons again.
            back->click();
            return;
        }
        return;
    }

    int current = indexOfFocused(reachable);
    if (current < 0) {
        // Lost: wait for the screen to settle, unless the player asks for a move now.
        const bool still = screenHeldStill(reachable);
        if (!still && commands.command == Command::None) return;
        const int first = firstInOrder(reachable);
        // Nothing to reach (a drive with no panel up): no focus rather than a stale one.
        focus(first >= 0 ? reachable[static_cast<std::size_t>(first)].button.get() : nullptr);
        restedSeconds_ = 0.0f;
        stillFrames_ = 0;
        lastSeen_.clear();
        return;  // the key that found the focus does not also move or press it
    }
    // With the focus present, the count is cleared so that the next loss waits for a full settling
    // period.
    stillFrames_ = 0;
    lastSeen_.clear();

    if (commands.command == Command::Press) {
        const FocusScope* scope = reachable[static_cast<std::size_t>(current)].scope.get();
        // The time runs from when a lost focus was last regained, unscaled; moving between buttons
        // does not restart it. With a delay of 0.3, a press at 0.2 is dropped, not kept for later.
        if (scope && restedSeconds_ < scope->pressDelaySeconds) return;
        Handle<Button> pressed = focused_;
        pressed->click();
        return;
    }
    if (commands.command != Command::Move) return;
    if (moveInList(commands.move)) return;
    std::vector<Rect> rects;
    rects.reserve(reachable.size());
    for (const Focusable& f : reachable) rects.push_back(f.screen);
    const int next = moveFocus(rects, current, commands.move);
    if (next >= 0 && next != current) {
        Button* button = reachable[static_cast<std::size_t>(next)].button.get();
        focus(button);
        // focus() has just set list_ if the new button is in a list, so its entry is scrolled to.
        if (ScrollList* list = list_.get()) list->scrollTo(listEntry_, kListScrollSeconds);
    }
}

void FocusNavigator::appendRing(std::vector<UiDrawItem>& out, glm::vec2 screenPixels) const {
    Button* button = focused_.get();
    if (!ringShown_ || !button || !button->object().activeInHierarchy()) return;
    const FocusScope* scope = nullptr;
    // The nearest scope at or above the button supplies the ring's look; without one no ring is
    // drawn.
    for (Object* o = &button->object(); o && !scope; o = o->parent()) scope = o->getComponent<FocusScope>();
    if (!scope) return;
    const Canvas* canvas = RectTransform::canvasOf(button->object());
    const float scale = canvas ? canvas->scaleFactorFor(screenPixels) : 1.0f;
    // The box is in screen pixels, so padding and border are multiplied by the canvas scale to
    // match.
    Rect box = boundsOf(RectTransform::frameOf(button->object(), screenPixels).corners());
    const float pad = scope->ringPaddingUnits * scale;
    box.min -= glm::vec2(pad);
    box.max += glm::vec2(pad);
    const float border = scope->ringBorderUnits * scale;
    const float f = scope->ringBorderFraction;
    UiQuad style;
    style.color = scope->ringColor;
    style.texture = scope->ringSprite;
    for (const SlicePiece& piece : slicePieces(box, SliceBorder{{f, f, f, f}, {border, border, border, border}})) {
        // The ring has no middle: the button shows through.
        if (piece.local.min.x > box.min.x + border - 0.01f &&
            piece.local.max.x < box.max.x - border + 0.01f && piece.local.min.y > box.min.y + border - 0.01f &&
            piece.local.max.y < box.max.y - border + 0.01f)
            continue;
        UiQuad quad = style;
        // Corners and uvs must be listed in the same order, or the sprite would be turned or
        // mirrored on the piece.
        quad.corners = {piece.local.min, glm::vec2{piece.local.min.x, piece.local.max.y}, piece.local.max,
                        glm::vec2{piece.local.max.x, piece.local.min.y}};
        quad.uvs = {piece.uv.min, glm::vec2{piece.uv.min.x, piece.uv.max.y}, piece.uv.max,
                    glm::vec2{piece.uv.max.x, piece.uv.min.y}};
        out.emplace_back(std::move(quad));
    }
}

}  // namespace engine
