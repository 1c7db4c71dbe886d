#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "game/garage/StoreDoor.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Moves between the main panel and the menu panels of UIManager.menuButtons. Panels rest at
// x = 0, leave to the right (+1000) and the main panel leaves to the left (−1000), deactivated
// once off screen. The first one created registers; a second destroys its own object. It is
// also the garage's way into the store.
class MainMenu : public StoreDoor {
public:
    static inline engine::Handle<MainMenu> instance;

    static constexpr int kMainPanel = 0;
    static constexpr int kPlayPanel = 1;
    static constexpr int kGaragePanel = 2;
    static constexpr int kOptionsPanel = 3;
    static constexpr int kStorePanel = 4;
    static constexpr int kGiftsPanel = 5;
    static constexpr int kInfoPanel = 6;

    engine::Handle<engine::Object> carsParent;
    engine::Handle<engine::Object> mainCamera;
    engine::Handle<engine::RectTransform> currentMenu;
    bool isInStore = false;

    static void Register(engine::TypeRegistry& types);

    void Play() { OpenPanel(kPlayPanel); }
    void GarageMenu() { OpenPanel(kGaragePanel); }
    void Options() { OpenPanel(kOptionsPanel); }
    void BuyCoin() { OpenPanel(kStorePanel); }
    void Gift() { OpenPanel(kGiftsPanel); }
    void Info() { OpenPanel(kInfoPanel); }
    void Back();
    void GoToStore() override;
    void BackFromStore();

protected:
    // Also switches vertical sync off; the frame loop then caps frames at the display's rate.
    void awake() override;
    // The stored volume holds from the start, not only once the options panel has been opened.
    void start() override;
    void onDestroy() override;

private:
    void OpenPanel(int index);
    void ReturnToMainPanel();
    void TurnCamera(float yawDegrees, float seconds);
};

}  // namespace game
