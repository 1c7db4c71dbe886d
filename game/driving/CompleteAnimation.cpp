#include "game/driving/CompleteAnimation.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/driving/AnchoredSlide.h"

namespace game {

void CompleteAnimation::Register(engine::TypeRegistry& types) {
    types.component<CompleteAnimation>("CompleteAnimation")
        .field("slideClip", &CompleteAnimation::slideClip)
        .field("slidingObjects", &CompleteAnimation::slidingObjects);
}

void CompleteAnimation::start() {
    audioSource = engine::Handle<engine::AudioSource>(object().getComponent<engine::AudioSource>());
    startRoutine(Slide());
}

engine::Routine CompleteAnimation::Slide() {
    // By index: the list is scene data and nothing here resizes it, but a copy of handles keeps
    // the walk safe whatever a line's destruction does.
    const std::vector<engine::Handle<engine::RectTransform>> lines = slidingObjects;
    for (const auto& line : lines) {
        slideAnchoredX(runtime(), line, 0.0f, kSlideSeconds, engine::EaseCurve::InBack);
        if (engine::AudioSource* source = audioSource.get()) {
            source->setClip(slideClip);
            source->playClipOnce();
        }
        co_await engine::Wait::seconds(wait);
    }
}

}  // namespace game
