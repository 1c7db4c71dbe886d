#include "engine/ui/TextMesh.h"

#include "engine/core/Object.h"

namespace engine {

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
