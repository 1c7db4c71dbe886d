/*
 * Runs an advert card from Show until it is closed or destroyed. Show freezes the clock and sound
 * and finds the card's parts by name; update then counts real time, reveals the close button and
 * plays the video's slides, while lateUpdate renews the freeze. Both ways out, Close and
 * onDestroy, go through releaseGame, which puts the saved state back once.
 */
#include "engine/host/AdvertCard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {

namespace {
// How much closer a slide drifts over its time on screen.
constexpr float kSlideZoom = 0.08f;
}  // namespace

Object* findInTree(Object& root, std::string_view name) {
    if (root.name == name) return &root;
    for (const auto& child : root.children()) {
        // Empty child entries are skipped.
        if (Object* c = child.get())
            if (Object* found = findInTree(*c, name)) return found;
    }
    return nullptr;
}

void AdvertCard::Register(TypeRegistry& types) {
    types.component<AdvertCard>("AdvertCard").operation("Close", &AdvertCard::Close);
}

void AdvertCard::Show(Def def) {
    def_ = std::move(def);
    holdGame();
    if (Object* close = findInTree(object(), "Close")) {
        closeButton_ = Handle<Object>(close);
        if (auto* button = close->getComponent<Button>()) {
            Handle<AdvertCard> self(this);
            // The listener belongs to the button and could outlast this component, so it holds a
            // handle and does nothing once the card is gone.
            button->addListener([self] {
                if (AdvertCard* card = self.get()) card->Close();
            });
        }
        // A delay of 0 shows the button at once; otherwise update reveals it when the time has
        // passed.
        close->setActive(def_.closeAfterSeconds <= 0.0f);
    }
    if (Object* countdown = findInTree(object(), "Countdown")) countdown_ = Handle<Text>(countdown->getComponent<Text>());
    if (Object* progress = findInTree(object(), "Progress")) progress_ = Handle<UiImage>(progress->getComponent<UiImage>());
    if (Object* slides = findInTree(object(), "Slides")) slides_ = Handle<Object>(slides);
    if (isVideo()) showVideoFrame();
}

void AdvertCard::Close() {
    // Keeps a second press, or a press in the frame the video ends, from destroying the object
    // twice.
    if (closing_) return;
    closing_ = true;
    releaseGame();
    runtime().destroy(object());
}

void AdvertCard::update() {
    if (closing_) return;
    // Scaled time would stand still here, since the card itself holds timeScale at 0.
    shownSeconds_ += runtime().time().unscaledDeltaTime;
    if (Object* close = closeButton_.get(); close && !close->activeSelf() && shownSeconds_ >= def_.closeAfterSeconds)
        close->setActive(true);
    if (!isVideo()) return;
    if (shownSeconds_ >= def_.videoSeconds) {
        // Closed first, so that whatever the reward opens is not hidden behind a card on its way out.
        std::function<void()> watched = std::move(def_.watched);
        // The callback already sits in a local, so calling it does not depend on def_ after the
        // object has been given up for destruction.
        Close();
        if (watched) watched();
        return;
    }
    showVideoFrame();
}

void AdvertCard::showVideoFrame() {
    // Both callers check isVideo first, so the divisor is above 0.
    const float played = std::clamp(shownSeconds_ / def_.videoSeconds, 0.0f, 1.0f);
    // Rounding up shows 5 with 4.2 seconds left and keeps 1 on screen until the end.
    if (Text* countdown = countdown_.get())
        countdown->text = std::to_string(static_cast<int>(std::ceil(def_.videoSeconds - shownSeconds_)));
    if (UiImage* progress = progress_.get()) progress->fillAmount = played;
    Object* slides = slides_.get();
    if (!slides || slides->children().empty()) return;
    const std::size_t count = slides->children().size();
    const float position = played * static_cast<float>(count);
    // Slides share the time equally: 3 seconds into a 10 second video with 4 slides gives position
    // 1.2, so slide 1 is shown at scale 1 + 0.08 * 0.2 = 1.016. The limit of count - 1 covers
    // played reaching 1.
    const std::size_t shown = std::min(count - 1, static_cast<std::size_t>(position));
    const float within = position - static_cast<float>(shown);
    for (std::size_t i = 0; i < count; ++i) {
        Object* slide = slides->children()[i].get();
        if (!slide) continue;
        slide->setActive(i == shown);
        if (i == shown) {
            const float scale = 1.0f + kSlideZoom * within;
            slide->transform().localScale = {scale, scale, 1.0f};
        }
    }
}

void AdvertCard::holdGame() {
    Time& time = runtime().time();
    // Must be read before the clock is stopped, or the card would later restore 0.
    restoreTimeScale_ = time.timeScale;
    time.timeScale = 0.0f;
    if (auto* audio = runtime().service<AudioSystem>()) {
        restoreSoundPaused_ = audio->paused();
        audio->setPaused(true);
    }
    holding_ = true;
}

void AdvertCard::lateUpdate() {
    if (!holding_) return;
    // Something behind the card started the clock or the sound again: that is the state to come
    // back to, not a reason to run now.
    Time& time = runtime().time();
    if (time.timeScale != 0.0f) {
        // If the game sets the scale to 1 behind the card, 1 becomes the value restored on
        // release.
        restoreTimeScale_ = time.timeScale;
        time.timeScale = 0.0f;
    }
    if (auto* audio = runtime().service<AudioSystem>(); audio && !audio->paused()) {
        restoreSoundPaused_ = false;
        audio->setPaused(true);
    }
}

void AdvertCard::releaseGame() {
    if (!holding_) return;
    holding_ = false;
    runtime().time().timeScale = restoreTimeScale_;
    if (auto* audio = runtime().service<AudioSystem>()) audio->setPaused(restoreSoundPaused_);
}

// Covers a card destroyed without Close, such as by its scene going away; after Close, holding_ is
// already false and nothing is restored twice.
void AdvertCard::onDestroy() { releaseGame(); }

}  // namespace engine
