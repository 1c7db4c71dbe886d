/*
 * Cuts a rectangle and its picture into a matching grid of three by three, and can then trim the
 * result for a horizontal fill. Borders are made finite and fitted into the available room before
 * the grid lines are laid, so the lines on each axis stay in order. Trimming shortens a piece and
 * its texture window by the same share, so nothing is squeezed.
 */
#include "engine/ui/ImageSlice.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float clean(float v, float high) { return std::isfinite(v) ? std::clamp(v, 0.0f, high) : 0.0f; }

// Opposite borders together never take more than the whole: either their sizes in the
// rectangle or their fractions of the picture.
void fitPair(float& low, float& high, float room) {
    float total = low + high;
    // Scales both sides alike: borders of 30 and 10 in a room of 20 become 15 and 5.
    if (total > room && total > 0.0f) {
        low *= room / total;
        high *= room / total;
    }
}

}  // namespace

std::vector<SlicePiece> slicePieces(const Rect& rect, const SliceBorder& border) {
    glm::vec2 size = rect.size();
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return {};
    glm::vec4 f, s;
    for (int i = 0; i < 4; ++i) {
        f[i] = clean(border.fraction[i], 1.0f);
        s[i] = clean(border.size[i], 1e9f);
    }
    // The components run left, bottom, right, top, so opposite sides are x with z and y with w.
    fitPair(f.x, f.z, 1.0f);
    fitPair(f.y, f.w, 1.0f);
    fitPair(s.x, s.z, size.x);
    fitPair(s.y, s.w, size.y);

    const float xs[4] = {rect.min.x, rect.min.x + s.x, rect.max.x - s.z, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + s.y, rect.max.y - s.w, rect.max.y};
    const float us[4] = {0.0f, f.x, 1.0f - f.z, 1.0f};
    const float vs[4] = {0.0f, f.y, 1.0f - f.w, 1.0f};
    std::vector<SlicePiece> out;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (!(xs[col + 1] > xs[col]) || !(ys[row + 1] > ys[row])) continue;
            out.push_back({Rect{{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}},
                           Rect{{us[col], vs[row]}, {us[col + 1], vs[row + 1]}}});
        }
    }
    return out;
}

std::vector<SlicePiece> cutAtFill(const std::vector<SlicePiece>& pieces, const Rect& rect, float fillAmount) {
    float amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
    float edge = rect.min.x + amount * rect.width();
    std::vector<SlicePiece> out;
    for (SlicePiece piece : pieces) {
        if (!(piece.local.min.x < edge)) continue;
        if (piece.local.max.x > edge) {
            // The edge lies strictly inside the piece, so its width is above zero: a piece from 20
            // to 80 cut at 50 keeps 0.5 of its picture.
            float kept = (edge - piece.local.min.x) / piece.local.width();
            piece.uv.max.x = piece.uv.min.x + kept * piece.uv.width();
            piece.local.max.x = edge;
        }
        out.push_back(piece);
    }
    return out;
}

}  // namespace engine
