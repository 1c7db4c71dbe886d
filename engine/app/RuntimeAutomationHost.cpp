/*
 * Carries out automation requests on the live runtime. Pointer gestures and screenshots go to
 * hooks of the UiAutomation service, keys and tilt go to Input, and field values and the object
 * tree are read from the runtime directly. Objects and the service are looked up again on each
 * call, so no pointer is held while the scene changes between steps. Failures come back as a
 * Result with a message for the script's author.
 */
#include "engine/app/RuntimeAutomationHost.h"

#include "engine/core/AppControl.h"
#include "engine/app/UiAutomation.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// May return null, and a hook inside the service may be empty as well, so callers test both before
// calling.
UiAutomation* ui(Runtime& runtime) { return runtime.service<UiAutomation>(); }
const char* kNoUi = "this build has no user interface to press";
}  // namespace

nlohmann::ordered_json RuntimeAutomationHost::state() { return runtime_.automation().state(); }

// A missing object is an ordinary answer here, not a failure as in click, because a condition may
// be waiting for the object to appear or go away.
ObjectActivity RuntimeAutomationHost::activity(const std::string& path) {
    Object* object = runtime_.findByPath(path);
    if (!object) return ObjectActivity::Missing;
    return object->activeInHierarchy() ? ObjectActivity::Active : ObjectActivity::Inactive;
}

Result<> RuntimeAutomationHost::click(const std::string& path) {
    // The path is tested before the service, so a mistyped path is reported as such even in a
    // build without a user interface. The object found is not used further; the hook receives the
    // path.
    if (!runtime_.findByPath(path)) return fail("no object " + path);
    UiAutomation* u = ui(runtime_);
    if (!u || !u->click) return fail(kNoUi);
    return u->click(path);
}
Result<> RuntimeAutomationHost::press(const std::string& path) {
    if (!runtime_.findByPath(path)) return fail("no object " + path);
    UiAutomation* u = ui(runtime_);
    if (!u || !u->press) return fail(kNoUi);
    return u->press(path);
}
Result<> RuntimeAutomationHost::release(const std::string& path) {
    if (!runtime_.findByPath(path)) return fail("no object " + path);
    UiAutomation* u = ui(runtime_);
    if (!u || !u->release) return fail(kNoUi);
    return u->release(path);
}
Result<> RuntimeAutomationHost::pointer(PointerPhase phase, double xPixels, double yPixels) {
    UiAutomation* u = ui(runtime_);
    if (!u || !u->pointer) return fail(kNoUi);
    return u->pointer(phase, xPixels, yPixels);
}

Result<> RuntimeAutomationHost::key(const std::string& name, bool down) {
    if (down) input_.pressKey(name);
    else input_.releaseKey(name);
    return Result<>();
}

Result<> RuntimeAutomationHost::tilt(double x, double y, double z) {
    // The casts are required: braces do not allow an implicit narrowing from double to float.
    input_.setAcceleration({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    return Result<>();
}

// Only the first name of the field is looked up in the component's type info. That field is turned
// into JSON, and further names such as the "x" of "offset.x" are followed inside the JSON.
Result<nlohmann::json> RuntimeAutomationHost::get(const std::string& path, const FieldRef& field) {
    Object* object = runtime_.findByPath(path);
    if (!object) return fail("no object " + path);
    Component* component = object->getComponent(field.component);
    if (!component) return fail("no component " + field.component + " on " + path);
    const TypeInfo* info = component->typeInfo();
    // "offset.x" reads the member x of the field offset.
    std::string head = field.field.substr(0, field.field.find('.'));
    // A component without type info ends in the same "has no field" message as an unknown name.
    const FieldInfo* f = info ? info->field(head) : nullptr;
    if (!f) return fail(field.component + " has no field " + head);
    // This is a JSON copy of the field, so stepping into it below leaves the component unchanged.
    nlohmann::json value = f->write(info->componentPointer(*component));
    std::size_t dot = field.field.find('.');
    while (dot != std::string::npos) {
        std::size_t next = field.field.find('.', dot + 1);
        // Takes the name between two dots, or up to the end after the last one: "a.b.c" has dots
        // at 1 and 3, which gives 1 character from position 2, "b".
        std::string member = field.field.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
        static const char* kAxes[] = {"x", "y", "z", "w"};
        bool found = false;
        if (value.is_object() && value.contains(member)) {
            // Assigning a child to its own parent works because json's assignment takes its
            // argument by value: the child is copied before the old value goes.
            value = value[member];
            found = true;
        } else if (value.is_array()) {
            // Array elements are reached by axis name, not by number: "y" is element 1. The size
            // bound makes "w" an error on a three-element array.
            for (std::size_t i = 0; i < 4 && i < value.size(); ++i) {
                if (member == kAxes[i]) {
                    value = value[i];
                    found = true;
                    break;
                }
            }
        }
        if (!found) return fail(field.text() + ": no member " + member);
        dot = next;
    }
    return value;
}

// Walks depth first with its own stack instead of recursion and returns one JSON object per line,
// parents before their children. An empty path lists the whole scene from its roots.
Result<std::vector<std::string>> RuntimeAutomationHost::tree(const std::string& path) {
    std::vector<Object*> start;
    if (path.empty()) {
        start = runtime_.roots();
    } else {
        Object* object = runtime_.findByPath(path);
        if (!object) return fail("no object " + path);
        start.push_back(object);
    }
    std::vector<std::string> out;
    // The stack gives back the last entry first, so objects are pushed in reverse to come out in
    // order. With roots A and B, A is popped first and its children land above B, so A's subtree
    // is complete before B starts.
    std::vector<Object*> stack(start.rbegin(), start.rend());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // The ordered variant prints keys in the order they are inserted, so the order of the
        // assignments below is the order in the output.
        nlohmann::ordered_json line;
        line["path"] = runtime_.pathOf(*o);
        line["active"] = o->activeInHierarchy();
        line["tag"] = o->tag;
        nlohmann::ordered_json components = nlohmann::ordered_json::array();
        nlohmann::ordered_json bound = nlohmann::ordered_json::array();
        for (const auto& c : o->components()) {
            if (!c->alive()) continue;
            std::string_view name = c->typeName();
            // A component without a name is listed as "?" so that it still shows up on the object.
            components.push_back(name.empty() ? std::string("?") : std::string(name));
            for (auto& b : c->boundOperations()) bound.push_back(b);
        }
        line["components"] = components;
        line["bound"] = bound;
        out.push_back(line.dump());
        const auto& children = o->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            // Entries that hold no object are skipped, since the loop above dereferences whatever
            // it pops.
            if (Object* c = it->get()) stack.push_back(c);
        }
    }
    return out;
}

Result<> RuntimeAutomationHost::screenshot(const std::string& file) {
    UiAutomation* u = ui(runtime_);
    if (!u || !u->screenshot) return fail("screenshot: this run has no renderer that can draw a picture");
    return u->screenshot(file);
}

void RuntimeAutomationHost::quit() { control_.requestQuit(0); }

double RuntimeAutomationHost::frameTimeSeconds() { return runtime_.time().unscaledDeltaTime; }
double RuntimeAutomationHost::gameFrameSeconds() { return runtime_.time().deltaTime; }

}  // namespace engine
