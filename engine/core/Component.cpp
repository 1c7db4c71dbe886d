/*
 * A component holds its own flags and a pointer to its object; transform, name and runtime are
 * reached through that object, while routines, delayed calls and enable changes are handed on to
 * the runtime.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// object_ starts out null and is not checked here, so these accessors need a component already
// attached to an object.
Transform& Component::transform() const { return object_->transform(); }
Runtime& Component::runtime() const { return object_->runtime(); }
const std::string& Component::name() const { return object_->name; }

void Component::setEnabled(bool enabled) {
    // Setting the current value again does nothing, so the runtime hears only of real changes;
    // once destroyed, the flag stays as it was.
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    runtime().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->activeInHierarchy(); }

std::string_view Component::typeName() const { return typeInfo_ ? std::string_view(typeInfo_->name) : std::string_view(); }

void Component::startRoutine(Routine routine) { runtime().startRoutine(*this, std::move(routine)); }
void Component::stopAllRoutines() { runtime().stopRoutines(*this); }
void Component::invoke(std::string_view operation, float delaySeconds) {
    runtime().invokeLater(*this, std::string(operation), delaySeconds);
}

}  // namespace engine
