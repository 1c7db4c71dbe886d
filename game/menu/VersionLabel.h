#pragma once

#include "game/text/UILocalization.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The game's version as players and support see it; raise it with every release.
inline constexpr const char* kGameVersion = "1.0.0";

// The Info panel's version line: the text of its key (a format such as "Version {0}") filled
// with the game's version, rewritten on every language change like any key-bound label.
class VersionLabel : public UILocalization {
public:
    static void Register(engine::TypeRegistry& types);
    void Localize() override;
};

}  // namespace game
