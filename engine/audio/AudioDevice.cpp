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

AudioDevice::AudioDevice(const AudioDeviceDef& def, Log& log) : def_(def), log_(log) {
    if (def_.backend == AudioBackend::Sdl && def_.openInBackground) {
        // Voices are kept from the start; the device, when it opens, takes this mixer as it is.
        mixer_ = std::make_unique<Mixer>(MixerDef{.sampleRateHz = def_.sampleRateHz, .channels = 2,
                                                  .voiceCount = def_.voiceCount});
        openPending_ = true;
        return;
    }
    if (def_.backend == AudioBackend::Sdl) {
        OpenNotes notes;
        openWithFallback(notes);
        for (const auto& [warning, text] : notes) warning ? log.warning(text) : log.info(text);
    }
    if (backend_ == AudioBackend::Null) {
        mixer_ = std::make_unique<Mixer>(MixerDef{.sampleRateHz = def_.sampleRateHz, .channels = 2,
                                                  .voiceCount = def_.voiceCount});
    }
}

void AudioDevice::openWithFallback(OpenNotes& notes) {
    if (!openSdl(def_.driver, notes)) {
        // No sound card: SDL does not fall back by itself.
        notes.emplace_back(true, "audio: no sound device, using the silent driver");
        if (!openSdl("dummy", notes)) notes.emplace_back(true, "audio: silent driver failed too, sound is off");
    }
}

bool AudioDevice::openSdl(const std::string& driver, OpenNotes& notes) {
    if (!initAudioWithDriver(driver)) {
        notes.emplace_back(true, std::string("audio: SDL audio init failed: ") + SDL_GetError());
        return false;
    }
    // A mixer made before the device (a background open) fixes the format: SDL converts to
    // the device's own. Otherwise the device's rate and channels are taken.
    const bool fixed = mixer_ != nullptr;
    const int channels = fixed ? mixer_->channels() : 2;
    const int rateHz = fixed ? mixer_->sampleRateHz() : def_.sampleRateHz;
    if (Mix_OpenAudioDevice(rateHz, AUDIO_S16SYS, channels, def_.bufferFrames, nullptr,
                            fixed ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        notes.emplace_back(true, std::string("audio: cannot open the device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = 0;
    Uint16 format = 0;
    int openChannels = 0;
    if (Mix_QuerySpec(&rate, &format, &openChannels) == 0 || format != AUDIO_S16SYS ||
        (fixed && (rate != rateHz || openChannels != channels))) {
        notes.emplace_back(true, "audio: the device did not take 16-bit samples at the asked rate");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (!fixed) {
        mixer_ = std::make_unique<Mixer>(MixerDef{.sampleRateHz = rate, .channels = openChannels,
                                                  .voiceCount = def_.voiceCount});
    }
    // We mix every voice ourselves (that is what lets pitch change while a sound plays), so
    // the mixer's own channels stay unused and our mix arrives through the music hook.
    Mix_AllocateChannels(0);
    Mix_HookMusic(&AudioDevice::mixCallback, mixer_.get());
    backend_ = AudioBackend::Sdl;
    const char* name = SDL_GetCurrentAudioDriver();
    driverName_ = name ? name : "unknown";
    notes.emplace_back(false, "audio: " + driverName_ + " at " + std::to_string(rate) + " Hz, " +
                                  std::to_string(openChannels) + " channels");
    return true;
}

void AudioDevice::startBackgroundOpen() {
    if (!openPending_) return;
    openPending_ = false;
    // Started from the frame loop, after the window: SDL's video and event set-up are done on
    // the main thread, so what the audio set-up shares with them is only read meanwhile.
    const auto open = [](void* self) -> int {
        auto& device = *static_cast<AudioDevice*>(self);
        OpenNotes notes;
        device.openWithFallback(notes);
        device.openNotes_ = std::move(notes);
        device.opened_.store(true, std::memory_order_release);
        return 0;
    };
    opener_ = SDL_CreateThread(open, "audio open", this);
    if (!opener_) {
        // No thread to be had: open here and now, as a foreground device would.
        open(this);
        finishBackgroundOpen(true);
    }
}

void AudioDevice::finishBackgroundOpen(bool wait) const {
    if (!opener_) {
        if (!openNotes_.empty()) {
            for (const auto& [warning, text] : openNotes_) warning ? log_.warning(text) : log_.info(text);
            openNotes_.clear();
        }
        return;
    }
    if (!wait && !opened_.load(std::memory_order_acquire)) return;
    SDL_WaitThread(opener_, nullptr);
    opener_ = nullptr;
    for (const auto& [warning, text] : openNotes_) warning ? log_.warning(text) : log_.info(text);
    openNotes_.clear();
}

AudioBackend AudioDevice::backend() const {
    const_cast<AudioDevice*>(this)->startBackgroundOpen();
    finishBackgroundOpen(true);
    return backend_;
}

const std::string& AudioDevice::driverName() const {
    const_cast<AudioDevice*>(this)->startBackgroundOpen();
    finishBackgroundOpen(true);
    return driverName_;
}

AudioDevice::~AudioDevice() {
    openPending_ = false;
    finishBackgroundOpen(true);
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
    startBackgroundOpen();
    finishBackgroundOpen(false);
    if (!(dtSeconds > 0.0) || !std::isfinite(dtSeconds)) return;
    timeSeconds_ += dtSeconds;
    // While a background open runs (its thread owns backend_ until it is joined) the voices
    // move on here, as on the null backend; an open device moves them itself.
    if (!opener_ && backend_ != AudioBackend::Null) return;
    pendingFrames_ += dtSeconds * mixer_->sampleRateHz();
    const double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    mixer_->advance(static_cast<int>(std::min(whole, 1e9)));
}

}  // namespace engine
