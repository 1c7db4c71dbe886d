/*
 * Turns one UI quad into four vertices for the overlay shader, either a rectangle turned around
 * its pivot or four free corners. Both paths check their input before the first vertex is pushed,
 * so a refused quad leaves the list as it was. All four vertices of a quad carry the same fill and
 * clip values, which lets quads with different fills and clips follow each other in one list.
 */
#include "engine/render/OverlayGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::render_detail {
namespace {

bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The mode travels as a float in the vertex, so these numbers must change together with the shader
// that reads them.
float fillModeValue(FillMode mode) {
    switch (mode) {
        case FillMode::None: return 0.0f;
        case FillMode::Horizontal: return 1.0f;
        case FillMode::Vertical: return 2.0f;
        case FillMode::Radial360: return 3.0f;
    }
    return 0.0f;
}

// The clip box the shader tests; false when the rectangle cannot show anything.
bool clipBox(bool clipped, const ScreenRect& r, glm::vec4& box) {
    // Unclipped quads get a box far larger than a viewport, so they take the same shader test as
    // clipped ones.
    box = {-1e9f, -1e9f, 1e9f, 1e9f};
    if (!clipped) return true;
    if (!finite({r.xPx, r.yPx}) || !finite({r.widthPx, r.heightPx})) return false;
    if (r.widthPx <= 0.0f || r.heightPx <= 0.0f) return false;
    // Two corners rather than a corner and a size: (10, 20) sized 100 by 50 gives (10, 20, 110,
    // 70).
    box = {r.xPx, r.yPx, r.xPx + r.widthPx, r.yPx + r.heightPx};
    return true;
}

bool appendFreeFormQuad(std::vector<OverlayVertex>& vertices, const OverlayQuad& quad, const glm::vec4& clip) {
    for (int i = 0; i < 4; ++i) {
        if (!finite(quad.cornersPx[i]) || !finite(quad.cornerUvs[i])) return false;
    }
    // Twice the signed area (shoelace); either winding is fine, a line or a point is not.
    float area = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2& a = quad.cornersPx[i];
        const glm::vec2& b = quad.cornersPx[(i + 1) % 4];
        // Corners (0,0), (2,0), (2,1), (0,1) add 0, 2, 2 and 0: 4, twice the area of 2. The
        // opposite winding gives -4, hence the absolute value below.
        area += a.x * b.y - b.x * a.y;
    }
    if (std::abs(area) < 1e-6f) return false;
    const glm::vec2 local[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    const glm::vec2 noFill{0.0f, 1.0f};
    for (int i = 0; i < 4; ++i) vertices.push_back({quad.cornersPx[i], quad.cornerUvs[i], quad.tint, local[i], noFill, clip});
    return true;
}

}  // namespace

bool appendOverlayQuad(std::vector<OverlayVertex>& vertices, const OverlayQuad& quad) {
    if (quad.freeForm) {
        glm::vec4 clip;
        return clipBox(quad.clipped, quad.clipRect, clip) && std::isfinite(quad.tint.r) &&
               appendFreeFormQuad(vertices, quad, clip);
    }
    if (!finite(quad.positionPx) || !finite(quad.sizePx) || !finite(quad.pivot) ||
        !std::isfinite(quad.rotationDegrees) || !std::isfinite(quad.fillAmount)) {
        return false;
    }
    if (quad.sizePx.x <= 0.0f || quad.sizePx.y <= 0.0f) return false;
    glm::vec4 clip;
    if (!clipBox(quad.clipped, quad.clipRect, clip)) return false;

    const glm::vec2 local[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    const glm::vec2 uv[4] = {{quad.uv.u0, quad.uv.v0}, {quad.uv.u1, quad.uv.v0}, {quad.uv.u1, quad.uv.v1},
                             {quad.uv.u0, quad.uv.v1}};
    // A 100 by 40 quad at (10, 10) with pivot (0.5, 0.5) turns around (60, 30).
    glm::vec2 pivotPx = quad.positionPx + quad.pivot * quad.sizePx;
    // Screen y grows downwards, so a positive angle in these axes turns clockwise as seen.
    float radians = quad.rotationDegrees * 0.017453292519943295f;
    float c = std::cos(radians), s = std::sin(radians);
    glm::vec2 fill{fillModeValue(quad.fill), std::clamp(quad.fillAmount, 0.0f, 1.0f)};
    for (int i = 0; i < 4; ++i) {
        glm::vec2 offset = quad.positionPx + local[i] * quad.sizePx - pivotPx;
        // At 90 degrees that quad's top-left offset (-50, -20) becomes (20, -50), so the corner
        // lands at (80, -20). Its texture and local coordinates stay with it, so a fill turns with
        // the quad.
        glm::vec2 turned{offset.x * c - offset.y * s, offset.x * s + offset.y * c};
        vertices.push_back({pivotPx + turned, uv[i], quad.tint, local[i], fill, clip});
    }
    return true;
}

}  // namespace engine::render_detail
