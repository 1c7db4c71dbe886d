/*
 * Finds an object's text component by registered type name and reads or writes it through its
 * registered "text" field. FromObject stores a handle and a matching textType; GetText and SetText
 * then go through target(), which picks the handle by that type. Values cross as JSON, the form
 * the type registry uses for fields, so no widget class is named here.
 */
#include "game/text/TextObject.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {
namespace {

// Gives the first live match in the object's component order. The name must be equal, so a
// component registered under another name is passed over.
engine::Component* findByTypeName(const engine::Object& object, std::string_view typeName) {
    for (const auto& component : object.components()) {
        if (component->alive() && component->typeName() == typeName) return component.get();
    }
    return nullptr;
}

// Null both for a component without type information and for a type without a "text" field;
// callers treat the two alike.
const engine::FieldInfo* textField(const engine::Component& component) {
    const engine::TypeInfo* info = component.typeInfo();
    return info ? info->field("text") : nullptr;
}

// Writing a field outside a scene file: there is nothing to resolve later.
class NoReferences : public engine::ReadContext {
public:
    // Answers at once with no object, so no callback is left waiting on this short-lived context.
    void deferObjectReference(const std::string&, std::function<void(engine::Object*)> bind) override { bind(nullptr); }
    engine::AssetCache* assets() override { return nullptr; }
};

}  // namespace

TextObject TextObject::FromObject(const engine::Object& object, const TextTypeNames& names) {
    TextObject result;
    // The order of the tests is the priority: an object with both a text mesh and a rich-text
    // label is written through the mesh, and the label is left alone.
    if (engine::Component* ui = findByTypeName(object, names.uiText)) {
        result.UiText = ui;
        result.textType = TextType::UiText;
    } else if (engine::Component* mesh = findByTypeName(object, names.meshText)) {
        result.MeshText = mesh;
        result.textType = TextType::MeshText;
    } else if (engine::Component* rich = findByTypeName(object, names.richText3D)) {
        result.RichTextComponent = rich;
        result.textType = TextType::RichText;
    } else if (engine::Component* richUi = findByTypeName(object, names.richTextUi)) {
        result.RichTextComponent = richUi;
        result.textType = TextType::RichText;
    }
    return result;
}

engine::Component* TextObject::target() const {
    switch (textType) {
        case TextType::UiText: return UiText.get();
        case TextType::MeshText: return MeshText.get();
        case TextType::RichText: return RichTextComponent.get();
        case TextType::None: break;
    }
    return nullptr;
}

std::string TextObject::GetText() const {
    engine::Component* component = target();
    if (!component) return {};
    const engine::FieldInfo* field = textField(*component);
    if (!field) return {};
    // The names are the serializer's: `write` puts the field out as JSON, `read` in SetText takes
    // JSON in. A field that holds no string reads as empty text.
    const engine::Json value = field->write(component->typeInfo()->componentPointer(*component));
    return value.is_string() ? value.get<std::string>() : std::string();
}

void TextObject::SetText(std::string_view text) const {
    engine::Component* component = target();
    if (!component) return;
    const engine::FieldInfo* field = textField(*component);
    if (!field) return;
    NoReferences context;
    field->read(component->typeInfo()->componentPointer(*component), engine::Json(std::string(text)), context);
}

}  // namespace game
