/*
 * Turns a picture into quads for the draw list. A sliced image is cut into 9-slice pieces,
 * shortened by a horizontal fill if it has one; otherwise the fill's pieces are laid over the
 * whole rectangle. Both routes copy a shared style with colour, texture and clip, and set only
 * corners and texture coordinates.
 */
#include "engine/ui/UiImage.h"

namespace engine {

void appendFilledQuads(std::vector<UiDrawItem>& out, const RectFrame& frame, FillMethod method, float fillAmount,
                       const glm::vec4& uvRect, const UiQuad& style) {
    const Rect& r = frame.local;
    for (const auto& piece : fillPieces(method, fillAmount)) {
        UiQuad quad = style;
        for (int i = 0; i < 4; ++i) {
            // Piece corners are fractions of the rectangle, so the same pair places the corner and
            // its texture point: 0.5 across a width of 200 is 100 units from the left edge and
            // half way through uvRect.
            quad.corners[i] = frame.toScreenPoint(r.min + piece[i] * r.size());
            quad.uvs[i] = glm::vec2(uvRect.x, uvRect.y) + piece[i] * glm::vec2(uvRect.z, uvRect.w);
        }
        out.emplace_back(std::move(quad));
    }
}

void UiImage::appendDrawItems(std::vector<UiDrawItem>& out, const RectFrame& frame, const ClipRect& clip) const {
    UiQuad style;
    style.color = drawnColor();
    // A fully transparent image adds nothing to draw, but pointer tests do not use this list, so
    // it can still be hit.
    if (style.color.a <= 0.0f) return;
    style.texture = drawnSprite();
    style.clip = clip;
    if (sliced) {
        std::vector<SlicePiece> pieces = slicePieces(frame.local, SliceBorder{sliceFraction, sliceSize});
        if (fillMethod == FillMethod::Horizontal) pieces = cutAtFill(pieces, frame.local, fillAmount);
        for (const SlicePiece& piece : pieces) {
            UiQuad quad = style;
            const glm::vec2 corners[4] = {piece.local.min, {piece.local.min.x, piece.local.max.y}, piece.local.max,
                                          {piece.local.max.x, piece.local.min.y}};
            const glm::vec2 uvs[4] = {piece.uv.min, {piece.uv.min.x, piece.uv.max.y}, piece.uv.max,
                                      {piece.uv.max.x, piece.uv.min.y}};
            for (int i = 0; i < 4; ++i) {
                quad.corners[i] = frame.toScreenPoint(corners[i]);
                quad.uvs[i] = uvs[i];
            }
            out.emplace_back(std::move(quad));
        }
        return;
    }
    appendFilledQuads(out, frame, fillMethod, fillAmount, {0.0f, 0.0f, 1.0f, 1.0f}, style);
}

}  // namespace engine
