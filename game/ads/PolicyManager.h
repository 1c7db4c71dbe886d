#pragma once

#include <string>

#include "game/ads/HostItem.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The privacy-policy button as the host sees it: shown unless the host answers "-1"; a press
// also tells the host, which may show its own policy.
class PolicyManager : public HostItem {
public:
    bool FirstEnable = false;

    static void Register(engine::TypeRegistry& types);

    void setPolicy(const std::string& value) { HiddenBy(value); }
    void Policy() { CallHost("Policy"); }

protected:
    void onEnable() override;
};

}  // namespace game
