#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace engine {
namespace {

// Asks for the driver only for the one init that needs it, so our choice does not leak into
// whoever initialises audio next. Override priority: an SDL_AUDIODRIVER in the environment
// must not turn an explicit "disk" or the silent fallback back into a driver that fails.
bool initAudioWithDriver(const std::string& driver) {
    const char* before = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    const std::string saved = before ? before : "";
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!driver.empty()) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // back to the environment's value, if any
        const char* now = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        if (before && (!now || saved != now)) SDL_SetHint(SDL_HINT_AUDIODRIVER, saved.c_str());
    }
    return ok;
}

}  // namespace

AudioDevice::AudioDevice(const AudioDeviceDef& def, Log& log) : def_(def) {
    if (def_.backend == AudioBackend::Sdl) {
        if (!openSdl(def_.driver, log)) {
            // No sound card: SDL does not fall back by itself.
            log.warning("audio: no sound device, using the silent driver");
            if (!openSdl("dummy", log)) log.warning("audio: silent driver failed too, sound is off");
        }
    }
    if (backend_ == AudioBackend::Null) {
        mixer_ = std::make_unique<Mixer>(MixerDef{.sampleRateHz = def_.sampleRateHz, .channels = 2,
                                                  .voiceCount = def_.voiceCount});
    }
}

bool AudioDevice::openSdl(const std::string& driver, Log& log) {
    if (!initAudioWithDriver(driver)) {
        log.warning(std::string("audio: SDL audio init failed: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(def_.sampleRateHz, AUDIO_S16SYS, 2, def_.bufferFrames) != 0) {
        log.warning(std::string("audio: cannot open the device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS) {
        log.warning("audio: the device did not take 16-bit samples");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer_ = std::make_unique<Mixer>(MixerDef{.sampleRateHz = rate, .channels = channels,
                                              .voiceCount = def_.voiceCount});
    // We mix every voice ourselves (that is what lets pitch change while a sound plays), so
    // the mixer's own channels stay unused and our mix arrives through the music hook.
    Mix_AllocateChannels(0);
    Mix_HookMusic(&AudioDevice::mixCallback, mixer_.get());
    backend_ = AudioBackend::Sdl;
    const char* name = SDL_GetCurrentAudioDriver();
    driverName_ = name ? name : "unknown";
    log.info("audio: " + driverName_ + " at " + std::to_string(rate) + " Hz, " + std::to_string(channels) +
             " channels");
    return true;
}

AudioDevice::~AudioDevice() {
    if (backend_ == AudioBackend::Sdl) {
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioDevice::mixCallback(void* mixer, uint8_t* stream, int bytes) {
    auto& m = *static_cast<Mixer*>(mixer);
    const int frames = bytes / static_cast<int>(sizeof(int16_t)) / m.channels();
    m.render(reinterpret_cast<int16_t*>(stream), frames);
}

void AudioDevice::record(const ClipPtr& clip, const PlayDef& def, bool oneShot) {
    if (!clip || def_.maxRecords == 0) return;
    if (played_.size() >= def_.maxRecords) played_.pop_front();
    played_.push_back(PlayRecord{.clip = clip->name, .volume = def.volume, .pitch = def.pitch, .loop = def.loop,
                                 .oneShot = oneShot, .timeSeconds = timeSeconds_});
}

VoiceId AudioDevice::play(const ClipPtr& clip, const PlayDef& def) {
    record(clip, def, false);
    return mixer_->play(clip, def);
}

VoiceId AudioDevice::playOneShot(const ClipPtr& clip, float volume, float pitch) {
    const PlayDef def{.volume = volume, .pitch = pitch, .loop = false};
    record(clip, def, true);
    return mixer_->play(clip, def);
}

void AudioDevice::update(double dtSeconds) {
    if (!(dtSeconds > 0.0) || !std::isfinite(dtSeconds)) return;
    timeSeconds_ += dtSeconds;
    if (backend_ != AudioBackend::Null) return;
    pendingFrames_ += dtSeconds * mixer_->sampleRateHz();
    const double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    mixer_->advance(static_cast<int>(std::min(whole, 1e9)));
}

}  // namespace engine
