#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace game {

// Base of components that exist once per run and are created on first use. The first lookup
// adopts a T already in the loaded scenes or makes one on a new object kept across loads.
// Once the registered instance is destroyed (the application ending) the class stays dead for
// the rest of the run, so late callers in destruction hooks get nothing instead of a new
// instance that nobody would ever destroy.
template <class T>
class SingletonComponent : public engine::Component {
public:
    static inline engine::Handle<T> s_Instance;
    static inline bool s_IsDestroyed = false;

    static T* Instance(engine::Runtime& runtime) {
        if (s_IsDestroyed) return nullptr;
        if (!s_Instance) {
            if (T* found = runtime.template findComponent<T>()) Adopt(*found);
        }
        if (!s_Instance) {
            const engine::TypeInfo* info = runtime.types().find(typeid(T));
            engine::Object& object = runtime.createObject(info ? info->name : std::string("SingletonComponent"));
            runtime.keepAcrossLoads(object);
            // Adding the component runs its awake at once, before it is registered.
            Adopt(object.template addComponent<T>());
        }
        return s_Instance.get();
    }
    static bool IsLive() { return !s_IsDestroyed; }

    // A run ends with its runtime; a program (or a test) that starts a new runtime starts a new
    // run, in which the class may live again.
    static void BeginRun() {
        s_Instance.reset();
        s_IsDestroyed = false;
    }

protected:
    void onDestroy() override { OnSingletonDestroy(); }
    // Only the registered instance ends the class's life; a stray second T does not.
    virtual void OnSingletonDestroy() {
        if (!registered_) return;
        registered_ = false;
        s_Instance.reset();
        s_IsDestroyed = true;
    }

private:
    static void Adopt(T& component) {
        s_Instance = &component;
        // The handle reads as empty by the time the destruction hook runs, so the component
        // itself remembers that it is the one.
        static_cast<SingletonComponent&>(component).registered_ = true;
    }
    bool registered_ = false;
};

}  // namespace game
