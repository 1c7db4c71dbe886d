#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class Runtime;

// A scene object: name, tag, active flag, transform with a parent, and components. Created and
// destroyed only through the runtime.
class Object : public Slotted {
public:
    Object(Runtime& runtime, std::string name);
    ~Object() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Runtime& runtime() const { return runtime_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by setActive and setParent rather than walked on every call: the
    // runtime asks it for every component in every hook of every frame.
    bool activeInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
    // Runs onEnable/onDisable (and a first awake) on the subtree whose state changes.
    void setActive(bool active);

    Object* parent() const { return parent_.get(); }
    // Keeps the world position when `keepWorld`; the object moves to the end of the new
    // parent's children (or of the roots).
    void setParent(Object* parent, bool keepWorld = false);
    const std::vector<Handle<Object>>& children() const { return children_; }
    Object* child(std::string_view name) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // How many components were ever attached: while it reads the same, a look-up by type finds
    // what it found before, unless that component was destroyed since.
    std::uint32_t componentsAttached() const { return componentsAttached_; }

    // Scene by build index, or -1 once kept across loads.
    int scene() const { return scene_; }
    bool keptAcrossLoads() const { return scene_ == -1; }
    bool isDestroyed() const { return destroyed_; }

private:
    friend class Runtime;
    friend class SceneBuilder;
    friend class MotionHistory;
    Component& attach(std::unique_ptr<Component> component);
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const;
    // Recomputes activeInHierarchy for this object and everything below it.
    void refreshActiveInHierarchy();

    Runtime& runtime_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool motionTracked_ = false;
    int scene_ = 0;
    std::uint32_t componentsAttached_ = 0;
    Handle<Object> parent_;
    std::vector<Handle<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Through a handle that may outlive its object: a reference to an object already destroyed is
// left alone.
inline void setActive(const Handle<Object>& object, bool active) {
    if (Object* o = object.get()) o->setActive(active);
}

template <class T, class... Args>
T& Object::addComponent(Args&&... args) {
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Object::getComponent() const {
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
void Object::collect(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& child : children_) {
        if (Object* o = child.get()) o->collect(out, includeInactive);
    }
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collect(out, includeInactive);
    return out;
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    auto all = getComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
