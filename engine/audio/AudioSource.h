#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// A sound on a scene object: one current clip that plays, loops and stops, plus any number of
// one-shots on top. Volume and pitch act at once on what is playing (an engine hum follows
// the revs frame by frame); one-shots take the source's volume and pitch when they start.
// Disabling or destroying the source silences everything it started. Without an AudioSystem
// in the runtime every call is accepted and nothing sounds.
class AudioSource : public Component {
public:
    bool playOnStart = false;

    // The clip by name from the sounds folder; playing stops when the clip changes.
    void setClip(std::string_view name);
    void setClip(ClipPtr clip);
    const std::string& clipName() const { return clipName_; }

    void play();  // from the beginning; a playing clip starts over
    void stop();  // the current clip only; one-shots ring out
    bool isPlaying() const;
    // The current clip once, overlapping whatever plays (the menus' button sounds).
    void playClipOnce();
    void playOneShot(std::string_view clipName, float volumeScale = 1.0f);
    void playOneShot(const ClipPtr& clip, float volumeScale = 1.0f);

    void setVolume(float volume);  // 0..1
    float volume() const { return volume_; }
    void setPitch(float pitch);  // playback rate, limits as Mixer::kMinPitch..kMaxPitch
    float pitch() const { return pitch_; }
    void setLoop(bool loop);
    bool loop() const { return loop_; }

protected:
    void start() override;
    void onDisable() override;
    void onDestroy() override;

private:
    AudioSystem* system() const;
    ClipPtr resolvedClip();
    void stopEverything();

    std::string clipName_;
    ClipPtr clip_;
    bool clipResolved_ = false;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    VoiceId voice_;
    std::vector<VoiceId> oneShots_;
};

}  // namespace engine
