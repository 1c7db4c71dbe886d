#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScrollList.h"
#include "game/flow/LevelListEntry.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Fills the career carousel with levels 1 to 55 when created and opens it on the level to
// play next (the last one once everything is unlocked). One second later it hands the list
// fresh entries, which redraws every visible cell without moving the selection.
class LevelListScreen : public engine::Component, public engine::ScrollListSource {
public:
    static constexpr float kSelectSeconds = 0.4f;
    static constexpr float kRefreshDelaySeconds = 1.0f;

    engine::Handle<engine::ScrollList> scrollList;  // empty = the list on this object
    std::vector<LevelListEntry> entries;

    static void Register(engine::TypeRegistry& types);

    void Wait();

    int entryCount() const override { return int(entries.size()); }
    void updateContent(engine::Object& cell, int entryIndex) override;

protected:
    void awake() override;

private:
    engine::ScrollList* list();
};

}  // namespace game
