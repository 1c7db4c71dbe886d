#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace game {

enum class TextType { None = 0, UiText = 1, MeshText = 2, RichText = 3 };

// Registered type names of the components a label can write to. Text components are reached
// through their registered "text" field, so any widget that registers one (as a property whose
// setter refreshes the widget) works without this module depending on the UI's headers.
struct TextTypeNames {
    std::string_view uiText = "Text";
    std::string_view meshText = "TextMesh";
    // Rich-text labels, a 3D one tried before a UI one; absent on platforms without them.
    std::string_view richText3D = "RichText3D";
    std::string_view richTextUi = "RichTextUI";
};

// The text component of a label's object: the first of a UI text, a 3D text mesh or a
// rich-text label found on it. With none, reads give an empty string and writes do nothing.
class TextObject {
public:
    static TextObject FromObject(const engine::Object& object, const TextTypeNames& names = {});

    engine::Handle<engine::Component> RichTextComponent;
    engine::Handle<engine::Component> UiText;
    engine::Handle<engine::Component> MeshText;
    TextType textType = TextType::None;

    std::string GetText() const;
    void SetText(std::string_view text) const;
    void DropMeshText() { MeshText.reset(); }

private:
    engine::Component* target() const;
};

}  // namespace game
