/*
 * Registers a 3D label with the UI system on awake, and copies its current fields and world matrix
 * into a draw item whenever one is asked for.
 */
#include "engine/ui/TextMesh.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void TextMesh::awake() {
    if (auto* ui = runtime().service<UiSystem>()) ui->addWorldText(*this);
}

WorldTextItem TextMesh::drawItem() const {
    WorldTextItem item;
    item.text = text;
    item.worldMatrix = transform().worldMatrix();
    item.lineHeightMeters = lineHeightMeters;
    item.anchor = anchor;
    item.color = color;
    item.font = font;
    return item;
}

}  // namespace engine
