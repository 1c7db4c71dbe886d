#pragma once

#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/System.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/PointerQueue.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class Component;
class FocusScope;
class Graphic;
class Object;
class PointerHandler;
class TextMesh;

struct UiSystemSettings {
    glm::vec2 screenSizePixels{1920.0f, 1080.0f};
    // How far a pressed pointer moves before it counts as a drag (and cancels a button's click
    // when the drag goes to a widget below the button).
    float dragThresholdPixels = 5.0f;
};

// Runs the screen-space UI: in the input phase it delivers the frame's pointer events to the
// widgets under them; in the render phase it lays out every canvas for the current screen and
// builds the frame's draw list. Add it to the runtime before the renderer, which reads
// drawList() in its own render step, and before any scene is loaded: canvases and world texts
// join it when they are created.
//
//   auto& ui = runtime.addSystem(std::make_unique<UiSystem>());
//   registerUiTypes(runtime.types());
//   // each frame, before runtime.frame(dt):
//   ui.setScreenSize({width, height});
//   ui.pointers().down(finger, screenPointFromTopLeft({x, y}, {width, height}));
//
// Hit testing goes from the top of the draw order down: canvases by sort order, and within a
// canvas later siblings and children over earlier ones. Only active graphics with
// raycastTarget set catch a pointer, inside their rectangle and inside every RectMask above.
class UiSystem : public System {
public:
    explicit UiSystem(UiSystemSettings settings = {});

    // The window code and the automation driver push here; taken at the start of each frame.
    PointerQueue& pointers() { return pointers_; }
    // Set by the application each frame (the window can be resized).
    void setScreenSize(glm::vec2 pixels);
    glm::vec2 screenSize() const { return settings_.screenSizePixels; }

    void input(Runtime& runtime) override;
    void render(Runtime& runtime) override;
    void sceneUnloaded(Runtime&) override {
        pressed_.clear();
        focus_.reset();
    }

    // The frame's UI as built by the last render step.
    const UiDrawList& drawList() const { return drawList_; }
    void buildDrawList(Runtime& runtime, UiDrawList& out);
    // Whether the render step builds the draw list; it lays out the canvases either way (the
    // game reads the interface objects' transforms). Off for headless runs, which draw only the
    // frames a screenshot captures: building the list was two thirds of their render step.
    void setDrawListEachFrame(bool each) { drawListEachFrame_ = each; }
    // The list to draw now: the render step's, or while it builds none, one built now from the
    // canvases as they stand (which leaves the transforms as they are).
    const UiDrawList& currentDrawList(Runtime& runtime);

    // Delivers one pointer event now (what input() does for each queued event).
    void dispatch(Runtime& runtime, const PointerEvent& event);
    // The object of the top graphic at a screen point, or nullptr.
    Object* raycast(Runtime& runtime, glm::vec2 screenPixels);

    // Called by canvases and world texts when they are created; kept until they are destroyed.
    void addCanvas(Canvas& canvas);
    void addWorldText(TextMesh& text);
    void addFocusScope(FocusScope& scope);

    // Keyboard and gamepad focus (see FocusScope): the focused button's object, or nullptr.
    Object* focusedObject() const;
    bool focusRingShown() const { return focus_.ringShown(); }
    bool anyFocusScope();
    // The buttons the keyboard can reach now, in the order of the screen tree.
    std::vector<Focusable> focusables(Runtime& runtime);

    // The automation driver's steps, through the same path as a finger at the widget's centre.
    // Each returns an empty string on success, or why it could not be done: the widget is
    // inactive, its centre is off the screen, or another widget covers it there.
    std::string clickAt(Object& widget);
    std::string pressAt(Object& widget);    // down, held until releaseAt
    std::string releaseAt(Object& widget);  // up at the widget's centre
    // Pointer ids the automation driver uses; real pointers stay below.
    static constexpr int kScriptPointerBase = 1 << 20;

private:
    struct PointerState {
        Handle<Component> press;  // takes down, up and click
        Handle<Component> dragTarget;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastPosition{0.0f};
        bool dragging = false;
        bool eligibleForClick = false;
    };
    struct Visit {
        Object* object;
        const Graphic* graphic;
        const RectFrame* frame;
        const ClipRect* clip;
        bool hasButton;  // a live Button among the object's components
    };
    using Visitor = std::function<void(const Visit&)>;

    // Every enabled graphic on an active object of a canvas, in draw order; with no visitor,
    // only the layout (the transforms written when syncTransforms).
    void walk(Runtime& runtime, const Visitor& visit, bool syncTransforms);
    void walkObject(Object& object, const RectFrame& parentFrame, ClipRect clip, const Visitor& visit, bool sync);
    void down(Runtime& runtime, int id, glm::vec2 p);
    void move(Runtime& runtime, int id, glm::vec2 p);
    void up(Runtime& runtime, int id, glm::vec2 p);
    std::string checkReachable(Object& widget, glm::vec2& centre);
    void fillDrawList(Runtime& runtime, UiDrawList& out, bool syncTransforms);
    // Whether any button the keyboard could reach lies inside an enabled FocusScope.
    bool anyButtonInScope();
    // What a component is to the layout, worked out once per component type: the walk meets
    // every component of every UI object each frame, and casts are dear by comparison.
    enum Role : unsigned { kCanvas = 1, kRect = 2, kGraphic = 4, kMask = 8, kButton = 16 };
    unsigned rolesOf(const Component& component);
    struct TypeRoles {
        const std::type_info* type;
        unsigned roles;
    };
    std::vector<TypeRoles> roles_;
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Handle<TextMesh>> worldTexts_;
    std::vector<Handle<FocusScope>> scopes_;
    FocusNavigator focus_;

    UiSystemSettings settings_;
    PointerQueue pointers_;
    std::map<int, PointerState> pressed_;
    std::vector<std::pair<Handle<Object>, int>> scriptPresses_;
    int nextScriptPointer_ = kScriptPointerBase;
    UiDrawList drawList_;
    bool drawListEachFrame_ = true;
};

// The first active, enabled component on the object or one of its parents that takes presses
// (or drags), or nullptr.
Component* findPressHandler(Object* from);
Component* findDragHandler(Object* from);

}  // namespace engine
