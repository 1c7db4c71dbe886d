#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Slides a result panel's lines in one after another when the panel is first shown: each line's
// anchored x goes to 0 over 0.3 s (in-back) with the slide clip played once, the next line 0.3 s
// of game time later. The lines start off to the side in the scene. Silent without an audio
// source on the same object.
class CompleteAnimation : public engine::Component {
public:
    static constexpr float kSlideSeconds = 0.3f;

    std::string slideClip;  // clip name in the sounds folder
    std::vector<engine::Handle<engine::RectTransform>> slidingObjects;  // slid in this order
    engine::Handle<engine::AudioSource> audioSource;  // taken from this object at start
    const double wait = 0.3;  // seconds of game time between two lines

    static void Register(engine::TypeRegistry& types);

protected:
    void start() override;

private:
    engine::Routine Slide();
};

}  // namespace game
