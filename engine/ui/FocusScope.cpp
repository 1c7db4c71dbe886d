/*
 * On waking, a scope registers itself with the UI system, when the runtime has one.
 */
#include "engine/ui/FocusScope.h"

#include "engine/core/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void FocusScope::awake() {
    if (auto* ui = runtime().service<UiSystem>()) ui->addFocusScope(*this);
}

}  // namespace engine
