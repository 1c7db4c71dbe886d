#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

struct SDL_Thread;

namespace engine {

enum class AudioBackend {
    Sdl,  // a real device (or SDL's silent "dummy" driver when there is no sound card)
    Null  // opens nothing: headless runs and tests
};

struct AudioDeviceDef {
    AudioBackend backend = AudioBackend::Sdl;
    // SDL audio driver to ask for ("disk", "dummy", "alsa", ...); empty lets SDL choose.
    std::string driver;
    int sampleRateHz = 44100;
    int bufferFrames = 1024;
    int voiceCount = 32;
    size_t maxRecords = 4096;  // oldest play records are dropped beyond this
    // Opens the SDL device on a thread of its own, started by the first update(): with no
    // sound server SDL spends about 0.1 s probing drivers, which must not hold up the first
    // frame. Until the device is open every call works as on the null backend, at the asked
    // rate (the device is then opened at exactly that rate and SDL converts if it must).
    bool openInBackground = false;
};

// One entry per play or one-shot, in order, whatever the backend: what scenario tests
// assert on instead of listening.
struct PlayRecord {
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    double timeSeconds = 0.0;  // device clock (sum of update() steps) at the call
};

// The sound output. Opening never fails for the caller: a device that cannot open falls back
// to SDL's dummy driver (which keeps the mixing clock running), and when even that fails, to
// the null backend. Every call works on every backend.
class AudioDevice {
public:
    AudioDevice(const AudioDeviceDef& def, Log& log);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Both wait for a background open to end (starting it if it has not started).
    AudioBackend backend() const;
    // The SDL driver in use ("pulseaudio", "dummy", "disk", ...), "null" for the null backend.
    const std::string& driverName() const;

    VoiceId play(const ClipPtr& clip, const PlayDef& def = {});
    // Recorded as a one-shot; the id may be dropped (fire and forget) or kept to cut the sound
    // short when its source goes away.
    VoiceId playOneShot(const ClipPtr& clip, float volume = 1.0f, float pitch = 1.0f);
    bool stop(VoiceId id) { return mixer_->stop(id); }
    void stopAll() { mixer_->stopAll(); }
    bool isPlaying(VoiceId id) const { return mixer_->isPlaying(id); }
    bool setVolume(VoiceId id, float volume) { return mixer_->setVolume(id, volume); }
    bool setPitch(VoiceId id, float pitch) { return mixer_->setPitch(id, pitch); }
    bool setLoop(VoiceId id, bool loop) { return mixer_->setLoop(id, loop); }

    // The listener.
    void setListenerVolume(float volume) { mixer_->setMasterVolume(volume); }
    float listenerVolume() const { return mixer_->masterVolume(); }
    void pause() { mixer_->setPaused(true); }
    void resume() { mixer_->setPaused(false); }
    bool paused() const { return mixer_->paused(); }

    // Once per frame with the unscaled frame time (sound does not follow the time scale).
    // On the null backend this is what moves voices on.
    void update(double dtSeconds);
    double timeSeconds() const { return timeSeconds_; }

    const std::deque<PlayRecord>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }

    Mixer& mixer() { return *mixer_; }

private:
    // Messages of an open, kept to be logged on the caller's thread.
    using OpenNotes = std::vector<std::pair<bool, std::string>>;  // (warning, text)
    void openWithFallback(OpenNotes& notes);
    bool openSdl(const std::string& driver, OpenNotes& notes);
    void startBackgroundOpen();
    // Joins the opening thread once it is done (or at once with `wait`) and logs its notes.
    void finishBackgroundOpen(bool wait) const;
    void record(const ClipPtr& clip, const PlayDef& def, bool oneShot);
    static void mixCallback(void* self, uint8_t* stream, int bytes);

    AudioDeviceDef def_;
    Log& log_;
    AudioBackend backend_ = AudioBackend::Null;
    std::string driverName_ = "null";
    std::unique_ptr<Mixer> mixer_;
    // A background open: the thread (an SDL one, so SDL frees what it keeps per thread, such
    // as its error text, when it ends), set when it is done, and what it had to say.
    mutable SDL_Thread* opener_ = nullptr;
    std::atomic<bool> opened_{false};
    mutable OpenNotes openNotes_;
    bool openPending_ = false;
    std::deque<PlayRecord> played_;
    double timeSeconds_ = 0.0;
    double pendingFrames_ = 0.0;  // null backend: fractions of a frame carried between updates
};

}  // namespace engine
