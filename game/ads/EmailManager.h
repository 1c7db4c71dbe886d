#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/ads/HostItem.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The customer-service address label. The host answers the part before the "@" (the domain is
// the game's own); until it does, the label keeps the address the scene gives it.
class EmailManager : public HostItem {
public:
    static constexpr const char* kMailDomain = "@parklinegame.com";
    // An address's part before the "@" is at most 64 characters long.
    static constexpr std::size_t kLongestAnswer = 64;

    engine::Handle<engine::Text> EmailNum;

    static void Register(engine::TypeRegistry& types);

    void setEmail(const std::string& value);

protected:
    void onEnable() override;
};

}  // namespace game
