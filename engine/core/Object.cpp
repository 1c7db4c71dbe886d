/*
 * Changes an object's active state, its parent and its components, and reports to the runtime.
 * setActive and setParent compare activeInHierarchy before and after the change and send a notice
 * only if it differs. That value is cached, so refreshActiveInHierarchy has to update a parent
 * before its children.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

Object::Object(Runtime& runtime, std::string objectName)
    : name(std::move(objectName)), runtime_(runtime), transform_(*this) {}

Object::~Object() = default;

void Object::refreshActiveInHierarchy() {
    std::vector<Object*> stack{this};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        const Object* parent = o->parent();
        // The parent's cached flag is already fresh here, because children are pushed after their
        // parent has been computed.
        o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->activeInHierarchy());
        for (const auto& child : o->children_) {
            if (Object* c = child.get()) stack.push_back(c);
        }
    }
}

void Object::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    // Under an inactive parent the object's own flag can change while this stays false, and then
    // no notice is sent.
    bool before = activeInHierarchy();
    activeSelf_ = active;
    refreshActiveInHierarchy();
    bool after = activeInHierarchy();
    if (before != after) runtime_.objectActivationChanged(*this, after);
}

void Object::setParent(Object* newParent, bool keepWorld) {
    if (newParent == parent() || newParent == this || destroyed_) return;
    for (Object* p = newParent; p; p = p->parent()) {
        if (p == this) return;  // would make a cycle
    }
    // Read while the old parent is still in place. Only position and rotation are put back
    // afterwards, not scale.
    glm::vec3 worldPosition = transform_.position();
    glm::quat worldRotation = transform_.rotation();
    bool before = activeInHierarchy();
    runtime_.setParent(*this, newParent);
    if (keepWorld) {
        transform_.setPosition(worldPosition);
        transform_.setRotation(worldRotation);
    }
    bool after = activeInHierarchy();
    if (before != after) runtime_.objectActivationChanged(*this, after);
}

Object* Object::child(std::string_view childName) const {
    for (const auto& c : children_) {
        if (Object* o = c.get(); o && o->name == childName) return o;
    }
    return nullptr;
}

Component* Object::getComponent(std::string_view typeName) const {
    for (const auto& c : components_) {
        // Compares the type name exactly, unlike the template version, whose dynamic_cast also
        // finds derived types.
        if (!c->destroyed_ && c->typeName() == typeName) return c.get();
    }
    return nullptr;
}

Component& Object::attach(std::unique_ptr<Component> component) {
    // The reference outlives the move below, since moving a unique_ptr leaves the component where
    // it is.
    Component& ref = *component;
    ref.object_ = this;
    components_.push_back(std::move(component));
    ++componentsAttached_;
    runtime_.componentAttached(ref);
    return ref;
}

}  // namespace engine
