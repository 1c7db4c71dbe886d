// What reaches components from outside the frame's own calls: operations and messages by name,
// and the physics events.
#include "engine/core/Runtime.h"

namespace engine {

// Runs operations that take no argument. One registered with parameters, or as a message, has an
// empty `call` and gives false here.
bool Runtime::callOperation(Component& component, std::string_view operation) {
    const TypeInfo* info = component.typeInfo_;
    if (!info || component.destroyed_) return false;
    const OperationInfo* op = info->operation(operation);
    if (!op || !op->call) return false;
    op->call(info->componentPointer(component));
    return true;
}

// Splits at the first dot: "Garage.SelectRim" looks for component type "Garage" and its operation
// "SelectRim". The first live component of that type decides the result; a second one of the same
// type is not tried, even when the first gives false.
bool Runtime::callOperation(Object& object, std::string_view binding) {
    std::size_t dot = binding.find('.');
    if (dot == std::string_view::npos) return false;
    std::string_view typeName = binding.substr(0, dot);
    std::string_view operation = binding.substr(dot + 1);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (!c->destroyed_ && c->typeName() == typeName) return callOperation(*c, operation);
    }
    return false;
}

// False also covers arguments that do not fit the parameters, in which case nothing was called. A
// null `arguments` fits an operation without parameters.
bool Runtime::callOperation(Object& object, std::string_view binding, const Json& arguments) {
    std::size_t dot = binding.find('.');
    if (dot == std::string_view::npos) return false;
    std::string_view typeName = binding.substr(0, dot);
    std::string_view operation = binding.substr(dot + 1);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->destroyed_ || c->typeName() != typeName) continue;
        const TypeInfo* info = c->typeInfo_;
        const OperationInfo* op = info ? info->operation(operation) : nullptr;
        if (!op || !op->callWithArguments) return false;
        return op->callWithArguments(info->componentPointer(*c), arguments);
    }
    return false;
}

bool Runtime::sendMessage(std::string_view objectName, std::string_view operation, const std::string& text) {
    Object* object = findObject(objectName);
    if (!object) return false;
    bool answered = false;
    // Handles are gathered before the first call because an operation may add or destroy
    // components, which would upset a loop over components_ itself. A handle that has gone empty
    // by its turn is skipped.
    std::vector<Handle<Component>> components;
    for (auto& c : object->components_) components.emplace_back(c.get());
    for (auto& handle : components) {
        Component* c = handle.get();
        if (!c || !c->typeInfo_) continue;
        const OperationInfo* op = c->typeInfo_->operation(operation);
        if (!op || !op->callWithText) continue;
        op->callWithText(c->typeInfo_->componentPointer(*c), text);
        answered = true;
    }
    return answered;
}

namespace {
// Shared delivery for the physics events. The state of both objects is tested once at the start;
// the components are then reached through handles, since a handler may change the list.
template <class F>
void sendToComponents(Object& self, Object& other, F&& f) {
    if (self.isDestroyed() || other.isDestroyed() || !self.activeInHierarchy()) return;
    Handle<Object> otherHandle(other);
    std::vector<Handle<Component>> components;
    for (auto& c : self.components()) components.emplace_back(c.get());
    for (auto& handle : components) {
        Component* c = handle.get();
        // `other` is tested again before each call: an earlier handler may have destroyed it, and
        // the reference passed on would then be dangling.
        if (!c || !otherHandle) continue;
        f(*c, other);
    }
}
}  // namespace

void Runtime::sendTriggerEnter(Object& self, Object& other) {
    // awoken_ is read at the moment of delivery, so a component that has not been awoken by then
    // misses the event; it is not queued for later.
    sendToComponents(self, other, [](Component& c, Object& o) { if (c.awoken_) c.onTriggerEnter(o); });
}
void Runtime::sendTriggerExit(Object& self, Object& other) {
    sendToComponents(self, other, [](Component& c, Object& o) { if (c.awoken_) c.onTriggerExit(o); });
}
void Runtime::sendContactBegin(Object& self, Object& other) {
    sendToComponents(self, other, [](Component& c, Object& o) { if (c.awoken_) c.onContactBegin(o); });
}

}  // namespace engine
