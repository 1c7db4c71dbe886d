#pragma once

#include <string>

#include "game/ads/HostItem.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The more-games button: shown unless the host answers "-1"; a press goes to the host.
class MoreGameManager : public HostItem {
public:
    bool FirstEnable = false;

    static void Register(engine::TypeRegistry& types);

    void setMoreGame(const std::string& value) { HiddenBy(value); }
    void MoreGame() { CallHost("MoreGame"); }

protected:
    void onEnable() override;
};

}  // namespace game
