#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Pops a text in when its object is shown and out when it is hidden: the scale goes to 1 or to
// 0 over 0.5 s of game time, from wherever it is.
class TextAnim : public engine::Component {
public:
    static constexpr float kScaleSeconds = 0.5f;

    engine::Handle<engine::RectTransform> thisRect;  // the text's own rectangle, taken at creation

    static void Register(engine::TypeRegistry& types);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void scaleTo(float scale);

    // Shown and hidden again quickly, the newer move replaces the older one.
    engine::TweenId scaling_;
};

}  // namespace game
