#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class Object;
class Runtime;
class Transform;
struct TypeInfo;

// A piece of behaviour on a scene object. The runtime calls the hooks below in this order:
// awake (once, when the object is first active in the hierarchy), onEnable, start (once,
// before the first frame it takes part in, after every awake of the same load), then each frame
// fixedUpdate (per physics step), update, lateUpdate; trigger and contact hooks after each
// physics step; onDisable when the component or its object stops being active; onDestroy.
class Component : public Slotted {
public:
    Component() = default;
    ~Component() override = default;

    Object& object() const { return *object_; }
    Transform& transform() const;
    Runtime& runtime() const;
    const std::string& name() const;  // the object's name

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The registered type name ("GameMode"), or empty for a type never registered.
    std::string_view typeName() const;
    const TypeInfo* typeInfo() const { return typeInfo_; }

    // Runs the routine at once up to its first wait; it then lives until it returns, or until
    // this object is deactivated or destroyed.
    void startRoutine(Routine routine);
    void stopAllRoutines();
    // Calls the registered operation `operation` of this component after `delaySeconds` of game
    // time. Nothing happens if this component is gone by then.
    void invoke(std::string_view operation, float delaySeconds);

    // The bindings this component shows in the object tree (a button's click operations).
    virtual std::vector<std::string> boundOperations() const { return {}; }

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The runtime learns which of the per-frame and per-step hooks a class has from these
    // bodies: once one of them runs, the component leaves that hook's list for good. So an
    // override never calls Component's own (a class in between is fine).
    virtual void update() { lacksHooks_ |= kUpdateHook; }
    virtual void lateUpdate() { lacksHooks_ |= kLateUpdateHook; }
    virtual void fixedUpdate() { lacksHooks_ |= kFixedUpdateHook; }
    virtual void onTriggerEnter(Object& /*other*/) {}
    virtual void onTriggerExit(Object& /*other*/) {}
    virtual void onContactBegin(Object& /*other*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Runtime;
    friend class Object;
    static constexpr std::uint8_t kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;
    Object* object_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool destroyHooksRun_ = false;
    // Which of onEnable/onDisable was called last, so the pair never runs twice in a row.
    bool enableNotified_ = false;
    std::uint8_t lacksHooks_ = 0;
};

}  // namespace engine
