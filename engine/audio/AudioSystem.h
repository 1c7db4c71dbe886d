#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/System.h"

namespace engine {

class TypeRegistry;

struct AudioSystemDef {
    AudioDeviceDef device;
    // Folder of the clips, relative to the content folder.
    std::string soundsFolder = "sounds";
};

// The audio of a running game: the device, the clips by name and the one listener. Added to
// the runtime with addSystem, which also makes it the service AudioSource and AudioListener
// find. The device clock follows unscaled time: a paused game (time scale 0) keeps its menu
// sounds; pausing sound is the listener's business.
class AudioSystem : public System {
public:
    AudioSystem(Runtime& runtime, const AudioSystemDef& def = {});

    AudioDevice& device() { return *device_; }
    ClipLibrary& clips() { return clips_; }
    // Null (after one warning) for a clip that is missing or damaged.
    ClipPtr clip(std::string_view name);

    // The listener: a volume over every sound and a pause of everything.
    void setListenerVolume(float volume) { device_->setListenerVolume(volume); }
    float listenerVolume() const { return device_->listenerVolume(); }
    void setPaused(bool paused) { paused ? device_->pause() : device_->resume(); }
    bool paused() const { return device_->paused(); }

    // After the frame's tweens: moves the device clock on by the frame's real time.
    void render(Runtime& runtime) override;

private:
    Log& log_;
    std::unique_ptr<AudioDevice> device_;
    ClipLibrary clips_;
};

// "AudioSource" and "AudioListener", with their fields and operations, for scene files.
void registerAudioTypes(TypeRegistry& types);

}  // namespace engine
