/*
 * Walks the active canvases to draw the UI, to find what lies under a pointer and to feed presses
 * to components. One tree walk works out each object's frame and clip and hands its graphics to a
 * visitor: drawing appends items, raycast keeps the last hit, focusables collects buttons. Pointer
 * events go through dispatch to down, move and up, which share the per-pointer state in pressed_
 * and look handlers up again between calls, since a handler may change the scene. Scripted presses
 * use the same down and up with pointer ids of their own.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMesh.h"

namespace engine {

namespace {
// A cast across to a sibling base class, so it needs dynamic_cast; null for a component that takes
// no pointers.
PointerHandler* asHandler(Component* c) { return dynamic_cast<PointerHandler*>(c); }

// Climbs from the object to the root and returns the nearest component that wants the event, so a
// hit on a button's label leads to the button. On one object the first match in component order
// wins. A null start gives null.
template <class Want>
Component* findHandler(Object* from, Want want) {
    for (Object* o = from; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (!c->alive() || !c->isActiveAndEnabled()) continue;
            if (PointerHandler* h = asHandler(c.get()); h && want(*h)) return c.get();
        }
    }
    return nullptr;
}

// The handler of a held pointer, while it can still take events.
PointerHandler* live(const Handle<Component>& handle) {
    Component* c = handle.get();
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    return asHandler(c);
}

bool isSelfOrBelow(const Object* candidate, const Object& widget) {
    for (const Object* o = candidate; o; o = o->parent()) {
        if (o == &widget) return true;
    }
    return false;
}
}  // namespace

Component* findPressHandler(Object* from) {
    return findHandler(from, [](PointerHandler& h) { return h.takesPresses(); });
}
Component* findDragHandler(Object* from) {
    return findHandler(from, [](PointerHandler& h) { return h.takesDrags(); });
}

UiSystem::UiSystem(UiSystemSettings settings) : settings_(settings) { setScreenSize(settings.screenSizePixels); }

void UiSystem::setScreenSize(glm::vec2 pixels) {
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return;
    // At least one pixel each way: a window reported as 0 × 0 counts as 1 × 1.
    settings_.screenSizePixels = glm::max(pixels, glm::vec2(1.0f));
}

// ---------------------------------------------------------------- walking the canvases

void UiSystem::addCanvas(Canvas& canvas) { canvases_.emplace_back(canvas); }
void UiSystem::addWorldText(TextMesh& text) { worldTexts_.emplace_back(text); }
void UiSystem::addFocusScope(FocusScope& scope) { scopes_.emplace_back(scope); }

bool UiSystem::anyFocusScope() {
    // Handles of destroyed scopes go first, so the loop can dereference the rest without a test.
    std::erase_if(scopes_, [](const Handle<FocusScope>& h) { return !h; });
    for (const auto& scope : scopes_) {
        if (scope->isActiveAndEnabled()) return true;
    }
    return false;
}

// A cheap first test for focusables. It asks less than that does, ignoring canvases, covering
// graphics and the screen's edges, so a yes may still lead to an empty list there. Tightening it
// beyond the tests in focusables would lose buttons.
bool UiSystem::anyButtonInScope() {
    std::erase_if(scopes_, [](const Handle<FocusScope>& h) { return !h; });
    for (const auto& scope : scopes_) {
        if (!scope->enabled() || !scope->object().activeInHierarchy()) continue;
        for (const Button* button : scope->object().getComponentsInChildren<Button>()) {
            if (button->interactable && button->isActiveAndEnabled()) return true;
        }
    }
    return false;
}

Object* UiSystem::focusedObject() const {
    Button* button = focus_.focused();
    return button ? &button->object() : nullptr;
}

// Visits graphics in draw order: outermost canvases by sortOrder, then each tree with parents
// before children. `visit` may be null, which leaves only the layout work. With syncTransforms the
// results are also written into the objects' transforms.
void UiSystem::walk(Runtime&, const Visitor& visit, bool syncTransforms) {
    std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h; });
    // Canvases inside another canvas are met on the way down from the outer one.
    std::vector<Canvas*> canvases;
    for (const auto& handle : canvases_) {
        Canvas* canvas = handle.get();
        if (!canvas->enabled() || !canvas->object().activeInHierarchy()) continue;
        bool nested = false;
        for (Object* up = canvas->object().parent(); up && !nested; up = up->parent()) {
            for (const auto& c : up->components()) {
                if (c->alive() && c->enabled() && (rolesOf(*c) & kCanvas)) nested = true;
            }
        }
        if (!nested) canvases.push_back(canvas);
    }
    // Stable, so canvases with equal sortOrder keep the order in which they were added.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* canvas : canvases) {
        Object& o = canvas->object();
        // Only a canvas without a parent is placed this way, at the centre of the screen: (960,
        // 540) on 1920 × 1080.
        if (syncTransforms && !o.parent()) {
            // So that world positions read from the transforms of UI objects are screen pixels.
            float scale = canvas->scaleFactorFor(screenSize());
            o.transform().localPosition = glm::vec3(screenSize() * 0.5f, 0.0f);
            o.transform().localScale = glm::vec3(scale, scale, 1.0f);
        }
        walkObject(o, RectFrame{}, ClipRect{}, visit, syncTransforms);
    }
}

// Remembers for each class which UI types it is, as a set of bits, so the dynamic_casts run once
// per class and not for every component on every walk.
unsigned UiSystem::rolesOf(const Component& c) {
    const std::type_info& type = typeid(c);
    // A type's info is one object within the program: the address settles nearly every look-up,
    // and comparing by name (a string compare here) is left for a type met through another
    // library's copy of its info.
    for (const TypeRoles& r : roles_) {
        if (r.type == &type) return r.roles;
    }
    for (const TypeRoles& r : roles_) {
        if (*r.type == type) return r.roles;
    }
    unsigned roles = 0;
    if (dynamic_cast<const Canvas*>(&c)) roles |= kCanvas;
    if (dynamic_cast<const RectTransform*>(&c)) roles |= kRect;
    if (dynamic_cast<const Graphic*>(&c)) roles |= kGraphic;
    if (dynamic_cast<const RectMask*>(&c)) roles |= kMask;
    if (dynamic_cast<const Button*>(&c)) roles |= kButton;
    roles_.push_back({&type, roles});
    return roles;
}

// `clip` is a copy, so a mask narrows it for its own subtree and leaves siblings alone. An
// inactive object ends the walk for everything below it.
void UiSystem::walkObject(Object& object, const RectFrame& parentFrame, ClipRect clip, const Visitor& visit, bool sync) {
    if (!object.activeSelf() || object.isDestroyed()) return;
    const auto& components = object.components();
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    bool masks = false, hasGraphics = false, hasButton = false;
    for (const auto& owned : components) {
        Component* c = owned.get();
        if (!c->alive()) continue;
        unsigned roles = rolesOf(*c);
        // The role bits come from a dynamic_cast on this same class, which is what makes the
        // static_casts here valid.
        if ((roles & kCanvas) && !canvas && c->enabled()) canvas = static_cast<Canvas*>(c);
        if ((roles & kRect) && !rect) rect = static_cast<RectTransform*>(c);
        if ((roles & kMask) && c->enabled()) masks = true;
        if (roles & kGraphic) hasGraphics = true;
        if (roles & kButton) hasButton = true;
    }
    RectFrame frame;
    // A canvas takes its frame from the screen and not from the parent; an object with neither
    // canvas nor rectangle passes its parent's frame on unchanged.
    if (canvas) {
        frame = canvas->frameFor(screenSize());
    } else if (rect) {
        // Layout alone needs the rectangles, not the way to the screen.
        if (visit) {
            frame = rect->frameIn(parentFrame);
        } else {
            // toScreen stays the identity on this path, so frame.corners() would not be screen
            // pixels; the graphics and mask steps below therefore also depend on `visit`.
            frame.local = rect->localIn(parentFrame.local);
        }
        if (sync) {
            // Only x and y follow the layout; the object keeps its own z.
            glm::vec2 p = rect->pivotIn(parentFrame.local);
            object.transform().localPosition.x = p.x;
            object.transform().localPosition.y = p.y;
        }
    } else {
        frame = parentFrame;
    }
    if (hasGraphics && visit) {
        for (const auto& owned : components) {
            Component* c = owned.get();
            if (!c->alive() || !c->enabled() || !(rolesOf(*c) & kGraphic)) continue;
            // The visit points at the frame and clip of this call, so a visitor must copy what it
            // wants to keep, as focusables does.
            visit({&object, static_cast<const Graphic*>(c), &frame, &clip, hasButton});
        }
    }
    // Comes after the object's own graphics, so a mask clips its children but not itself. The clip
    // is an upright box: a rotated mask clips to its bounds. Nested masks intersect, so 0..100
    // inside 50..200 leaves 50..100.
    if (masks && visit) {
        Rect box = boundsOf(frame.corners());
        clip.pixels = clip.enabled ? clip.pixels.intersect(box) : box;
        clip.enabled = true;
    }
    // Visitors only read, so the tree cannot change under the walk.
    const auto& children = object.children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (Object* c = children[i].get()) walkObject(*c, frame, clip, visit, sync);
    }
}

// ---------------------------------------------------------------- drawing

void UiSystem::render(Runtime& runtime) {
    // Without a list for each frame the walk still runs, with no visitor, to keep the transforms
    // in step with the layout.
    if (drawListEachFrame_) {
        fillDrawList(runtime, drawList_, true);
        return;
    }
    drawList_.clear();
    drawList_.screenSize = screenSize();
    walk(runtime, nullptr, true);
}

void UiSystem::buildDrawList(Runtime& runtime, UiDrawList& out) { fillDrawList(runtime, out, true); }

const UiDrawList& UiSystem::currentDrawList(Runtime& runtime) {
    // Built on request, leaving the transforms as they are.
    if (!drawListEachFrame_) fillDrawList(runtime, drawList_, false);
    return drawList_;
}

void UiSystem::fillDrawList(Runtime& runtime, UiDrawList& out, bool syncTransforms) {
    out.clear();
    out.screenSize = screenSize();
    walk(runtime, [&](const Visit& v) { v.graphic->appendDrawItems(out.items, *v.frame, *v.clip); }, syncTransforms);
    // Added after all the canvases' items, so the focus ring is drawn on top of them.
    focus_.appendRing(out.items, screenSize());
    std::erase_if(worldTexts_, [](const Handle<TextMesh>& h) { return !h; });
    for (const auto& handle : worldTexts_) {
        TextMesh* mesh = handle.get();
        if (mesh->isActiveAndEnabled() && !mesh->text.empty()) out.worldTexts.push_back(mesh->drawItem());
    }
}

// ---------------------------------------------------------------- pointers

Object* UiSystem::raycast(Runtime& runtime, glm::vec2 p) {
    // The walk goes in draw order, so the last hit is the topmost one. The result is the object
    // that was hit, not the one that handles the press; findPressHandler climbs from here.
    Object* top = nullptr;
    walk(runtime, [&](const Visit& v) {
        if (!v.graphic->raycastTarget) return;
        if (v.clip->enabled && !v.clip->pixels.contains(p)) return;
        if (quadContains(v.frame->corners(), p)) top = v.object;
    }, false);
    return top;
}

void UiSystem::input(Runtime& runtime) {
    // Pointers go before the focus update, so focus sees the widgets as these events left them.
    for (const PointerEvent& e : pointers_.takeAll()) dispatch(runtime, e);
    focus_.update(runtime, *this, runtime.service<Input>());
}

// Lists the buttons focus may land on: interactable, inside an enabled FocusScope, centred on the
// screen and not covered. One walk gathers both the buttons and everything that can be hit, so
// testing each button's centre needs no further raycast.
std::vector<Focusable> UiSystem::focusables(Runtime& runtime) {
    struct Target {
        Object* object;
        Corners corners;
        ClipRect clip;
    };
    struct Candidate {
        Button* button;
        Corners corners;
    };
    // A drive has no panel up: the walk of the whole screen tree is spared when it could find
    // nothing.
    if (!anyButtonInScope()) return {};
    std::vector<Target> targets;
    std::vector<Candidate> candidates;
    walk(runtime, [&](const Visit& v) {
        if (v.graphic->raycastTarget) targets.push_back({v.object, v.frame->corners(), *v.clip});
        // An object's graphics are met one after another: one candidate per button.
        if (!v.hasButton || (!candidates.empty() && &candidates.back().button->object() == v.object)) return;
        Button* button = v.object->getComponent<Button>();
        if (button && button->interactable && button->isActiveAndEnabled()) candidates.push_back({button, v.frame->corners()});
    }, false);

    std::vector<Focusable> out;
    const glm::vec2 screen = screenSize();
    for (const Candidate& c : candidates) {
        FocusScope* scope = nullptr;
        // The nearest enabled scope wins, so a scope inside another keeps its own buttons.
        for (Object* o = &c.button->object(); o && !scope; o = o->parent()) {
            FocusScope* s = o->getComponent<FocusScope>();
            if (s && s->enabled()) scope = s;
        }
        if (!scope) continue;
        const Rect box = boundsOf(c.corners);
        const glm::vec2 centre = box.center();
        if (centre.x < 0.0f || centre.y < 0.0f || centre.x > screen.x || centre.y > screen.y) continue;
        Object* top = nullptr;
        // Goes backwards from the last drawn, so the first hit is the topmost, as in raycast.
        for (auto it = targets.rbegin(); it != targets.rend() && !top; ++it) {
            if (it->clip.enabled && !it->clip.pixels.contains(centre)) continue;
            if (quadContains(it->corners, centre)) top = it->object;
        }
        // A press at the centre must reach this very button. It would not if the top graphic lies
        // outside the button's tree, or if another handler between that graphic and the button
        // takes the press first.
        if (!top || !isSelfOrBelow(top, c.button->object()) || findPressHandler(top) != c.button) continue;
        out.push_back({Handle<Button>(c.button), box, Handle<FocusScope>(scope)});
    }
    return out;
}

void UiSystem::dispatch(Runtime& runtime, const PointerEvent& e) {
    switch (e.action) {
        case PointerAction::Down: down(runtime, e.pointerId, e.positionPixels); break;
        case PointerAction::Move: move(runtime, e.pointerId, e.positionPixels); break;
        case PointerAction::Up: up(runtime, e.pointerId, e.positionPixels); break;
    }
}

void UiSystem::down(Runtime& runtime, int id, glm::vec2 p) {
    // A second down without an up (a lost release): finish the first press where it was.
    if (auto it = pressed_.find(id); it != pressed_.end()) up(runtime, id, it->second.lastPosition);

    Object* hit = raycast(runtime, p);
    PointerState state;
    // Looked up separately, as the two may differ: inside a scroll list a button can take the
    // press while the list takes the drag.
    state.press = Handle<Component>(findPressHandler(hit));
    state.dragTarget = Handle<Component>(findDragHandler(hit));
    state.pressPosition = state.lastPosition = p;
    state.eligibleForClick = bool(state.press);
    // Stored before pointerDown runs, so code called from there already finds the pointer held.
    pressed_[id] = state;
    // Script presses are not a player's hand on the screen: they leave the focus ring alone.
    if (id < kScriptPointerBase) focus_.pointerPressed(state.press.get());
    if (PointerHandler* h = live(state.press)) h->pointerDown({id, p, {0.0f, 0.0f}, p});
}

void UiSystem::move(Runtime& runtime, int id, glm::vec2 p) {
    auto it = pressed_.find(id);
    if (it == pressed_.end()) return;  // hovering: nothing takes it
    PointerState& s = it->second;
    PointerEventData data{id, p, p - s.lastPosition, s.pressPosition};
    // An event at the same spot is dropped, so handlers hear only of real movement.
    if (data.delta == glm::vec2(0.0f)) return;
    s.lastPosition = p;

    // The distance is measured from the press, not from the last event, so slow movement adds up:
    // with a threshold of 10, moves of 4 pixels in one direction start the drag at the third, at
    // 12.
    if (!s.dragging && live(s.dragTarget) && glm::length(p - s.pressPosition) >= settings_.dragThresholdPixels) {
        s.dragging = true;
        // A component that takes both, like Slider, keeps its press and may still get a click on
        // release.
        if (s.press && !(s.press == s.dragTarget)) {
            // The drag belongs to a widget below the pressed one: the press is cancelled.
            Handle<Component> cancelled = s.press;
            // Cleared before the handler is told, so a later `up` sends it neither a second
            // pointerUp nor a click.
            s.press.reset();
            s.eligibleForClick = false;
            if (PointerHandler* h = live(cancelled)) h->pointerUp(data);
        }
        if (PointerHandler* h = live(s.dragTarget)) h->beginDrag(data);
    }
    // A handler may have ended this pointer's press (a scene change); look it up again.
    it = pressed_.find(id);
    if (it == pressed_.end()) return;
    PointerState& now = it->second;
    if (now.dragging) {
        if (PointerHandler* h = live(now.dragTarget)) h->drag(data);
    } else if (PointerHandler* h = live(now.press)) {
        // Tells the pressed widget whether the pointer is still over it, by the same test that
        // decides on a click in `up`.
        h->pointerOverPressed(findPressHandler(raycast(runtime, p)) == now.press.get());
    }
}

void UiSystem::up(Runtime& runtime, int id, glm::vec2 p) {
    auto it = pressed_.find(id);
    if (it == pressed_.end()) return;
    // Copied and erased before any handler runs, so a handler may press or release the same id
    // again without disturbing the rest of this call.
    PointerState s = it->second;
    pressed_.erase(it);
    PointerEventData data{id, p, p - s.lastPosition, s.pressPosition};
    if (PointerHandler* h = live(s.press)) {
        h->pointerUp(data);
        // A click needs the release to land on the component that took the press. Both the raycast
        // and the handle are evaluated after pointerUp, which may have moved, disabled or
        // destroyed widgets.
        if (s.eligibleForClick && findPressHandler(raycast(runtime, p)) == s.press.get()) {
            if (PointerHandler* again = live(s.press)) again->pointerClick(data);
        }
    }
    // Independent of the press, so a drag that cancelled its press still gets its end.
    if (s.dragging) {
        if (PointerHandler* h = live(s.dragTarget)) h->endDrag(data);
    }
}

// ---------------------------------------------------------------- automation

std::string UiSystem::checkReachable(Object& widget, glm::vec2& centre) {
    // An empty result means a pointer can reach the widget, and `centre` is then the point to
    // press; any other result says why not.
    Runtime& runtime = widget.runtime();
    std::string path = runtime.pathOf(widget);
    if (widget.isDestroyed()) return path + " is destroyed";
    if (!widget.activeInHierarchy()) return path + " is inactive";
    centre = RectTransform::frameOf(widget, screenSize()).screenCenter();
    glm::vec2 screen = screenSize();
    // Written as a negated in-range test so that a NaN centre also counts as off the screen.
    if (!(centre.x >= 0.0f && centre.y >= 0.0f && centre.x <= screen.x && centre.y <= screen.y)) {
        return path + ": its centre (" + std::to_string(static_cast<int>(std::lround(centre.x))) + ", " +
               std::to_string(static_cast<int>(std::lround(centre.y))) + ") is off the screen";
    }
    Object* hit = raycast(runtime, centre);
    if (!hit) return path + ": nothing takes a pointer at its centre";
    // A hit on something inside the widget, such as its label, counts as reaching it.
    if (!isSelfOrBelow(hit, widget)) return path + " is covered by " + runtime.pathOf(*hit);
    return {};
}

// Press and release follow within one call, with no frame between them. Empty on success, like the
// two calls it is made of.
std::string UiSystem::clickAt(Object& widget) {
    if (auto error = pressAt(widget); !error.empty()) return error;
    return releaseAt(widget);
}

std::string UiSystem::pressAt(Object& widget) {
    glm::vec2 centre;
    if (auto error = checkReachable(widget, centre); !error.empty()) return error;
    std::erase_if(scriptPresses_, [](const auto& p) { return !p.first; });
    for (const auto& [object, id] : scriptPresses_) {
        if (object.get() == &widget) return widget.runtime().pathOf(widget) + " is already pressed";
    }
    int id = nextScriptPointer_++;
    // Starts again at kScriptPointerBase before the int can overflow; ids below that base belong
    // to the player's pointers, which `down` tells apart by this.
    if (nextScriptPointer_ == std::numeric_limits<int>::max()) nextScriptPointer_ = kScriptPointerBase;
    // Recorded before `down`, so a handler that calls releaseAt from there finds the press.
    scriptPresses_.emplace_back(Handle<Object>(widget), id);
    down(widget.runtime(), id, centre);
    return {};
}

std::string UiSystem::releaseAt(Object& widget) {
    auto it = std::find_if(scriptPresses_.begin(), scriptPresses_.end(),
                           [&](const auto& p) { return p.first.get() == &widget; });
    if (it == scriptPresses_.end()) return widget.runtime().pathOf(widget) + " is not pressed";
    int id = it->second;
    // Removed before `up`, so a handler may press the widget again.
    scriptPresses_.erase(it);
    // Worked out anew, since the widget may have moved since the press. Reachability is not
    // checked again: if something now covers the centre, `up` ends the press without a click.
    glm::vec2 centre = RectTransform::frameOf(widget, screenSize()).screenCenter();
    up(widget.runtime(), id, centre);
    return {};
}

}  // namespace engine
