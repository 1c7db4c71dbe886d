#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelListEntry.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// One visible cell of the career level list: a level number with a lock (not yet playable) or
// a tick (done) marker. Pressing an unlocked cell selects it and starts that level.
class LevelListCell : public engine::Component {
public:
    static constexpr engine::Color kSelectedColor = engine::Color::rgba8(0, 200, 255, 200);
    static constexpr engine::Color kIdleColor = engine::Color::rgba8(255, 255, 255, 140);

    engine::Handle<engine::Text> label;
    engine::Handle<engine::UiImage> background;
    engine::Handle<engine::Object> lockObj;
    engine::Handle<engine::Object> tickObject;
    engine::Handle<engine::Button> button;  // empty = the button on the cell's own object
    std::int32_t currentIndex = 0;

    static void Register(engine::TypeRegistry& types);

    // The list this cell belongs to and the entry it shows; without it the cell keeps its
    // colour and ignores presses.
    void SetContext(engine::ScrollList& list, int entryIndex);
    void UpdateContent(const LevelListEntry& entry);
    void OnPressedCell();
    void LoadGame();

protected:
    void awake() override;

private:
    engine::Handle<engine::ScrollList> list_;
    int entryIndex_ = -1;
};

// Garage.unlockedCareerLevel, or 1 with no garage in the scene.
int UnlockedCareerLevel();

}  // namespace game
