#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/text/SafetyAction.h"
#include "game/text/TextObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// A label bound to a text key: shows the key's text in the current language and rewrites it
// on every language change. `Key` is set with the scene content.
class UILocalization : public engine::Component {
public:
    std::optional<TextObject> _textObject;
    std::string Key;

    static void Register(engine::TypeRegistry& types);

    // Gets the service (creating it if needed), subscribes to its change notification and finds
    // the text target on this object.
    virtual void Initialize();
    virtual void Localize();

protected:
    void start() override;
    void onDestroy() override;
    // Shows a text with its backslash-"n" pairs as line breaks.
    void SetTextValue(const std::string& text);

private:
    std::optional<MulticastAction<>::Token> subscription_;
};

// A label built from several keys: `Key` is a format with "{0}", "{1}"... and `Keys[i]` the text
// key of placeholder i.
class UILocalizationKeys : public UILocalization {
public:
    std::vector<std::string> Keys;

    static void Register(engine::TypeRegistry& types);

    void Initialize() override { UILocalization::Initialize(); }
    void Localize() override;
    // Tool: one entry of `Keys` per distinct single-digit placeholder of `Key`, existing ones
    // kept by position.
    void CreateLocalKeys();
};

}  // namespace game
