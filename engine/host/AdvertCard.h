#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class Text;
class TypeRegistry;
class UiImage;

// One advert on the desktop: the root of a card copied from its template, over everything else
// on its own canvas. While it is shown the game's clock and its sounds stand still, so a card
// never costs a level's countdown; whatever the game sets meanwhile (a resume key pressed
// behind the card) is what comes back when the card goes. Its timings run on real time.
//
// Objects it looks for in the card, by name: "Close" (a button, shown after closeAfterSeconds),
// and for a video "Countdown" (a text: whole seconds left), "Progress" (an image filled as the
// video plays) and "Slides" (each child shown in turn, drifting slowly closer, like footage).
// A video seen to its end calls `watched` and closes the card; closed earlier it calls nothing.
class AdvertCard : public Component {
public:
    struct Def {
        float closeAfterSeconds = 2.0f;
        float videoSeconds = 0.0f;  // 0: a still card, no countdown
        std::function<void()> watched;
    };

    static void Register(TypeRegistry& types);

    // Once, right after the card is made: stops the game's clock and starts the card's own.
    void Show(Def def);
    // The close button. Does nothing to a card already closing.
    void Close();

    bool isVideo() const { return def_.videoSeconds > 0.0f; }
    float secondsShown() const { return shownSeconds_; }

protected:
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void holdGame();
    void releaseGame();
    void showVideoFrame();

    Def def_;
    Handle<Object> closeButton_;
    Handle<Text> countdown_;
    Handle<UiImage> progress_;
    Handle<Object> slides_;
    float shownSeconds_ = 0.0f;
    float restoreTimeScale_ = 1.0f;
    bool restoreSoundPaused_ = false;
    bool holding_ = false;
    bool closing_ = false;
};

// The first object called `name` in the tree below `root` (root included), depth first.
Object* findInTree(Object& root, std::string_view name);

}  // namespace engine
