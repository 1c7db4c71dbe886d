/*
 * Plane geometry for outlines that are closed implicitly, the last point joining the first. The
 * sign of the area tells the winding, and normalised uses it to hand out counter-clockwise points.
 * edgeNormal, inset and triangulate take that order for granted and do not check it; clockwise
 * input would turn normals and insets the wrong way.
 */
#include "game/assets/Polygon.h"

#include <algorithm>
#include <cmath>

namespace game::polygon {

namespace {
float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Expects a counter-clockwise triangle. Points on the border count as inside, so an ear that
// touches another corner is refused.
bool insideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
    return d1 >= 0.0f && d2 >= 0.0f && d3 >= 0.0f;
}
}  // namespace

// Shoelace sum: (0,0), (1,0), (0,1) gives 0.5, the reverse order -0.5, and an empty list 0.
float signedArea(const std::vector<glm::vec2>& points) {
    float area = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) area += cross(points[i], points[(i + 1) % points.size()]);
    return area * 0.5f;
}

// May return fewer than three points when the input collapses. The last point is compared with the
// first as well, because they are neighbours in the closed outline.
std::vector<glm::vec2> normalised(std::vector<glm::vec2> points) {
    std::vector<glm::vec2> out;
    for (glm::vec2 p : points) {
        if (out.empty() || glm::distance(out.back(), p) > 1e-4f) out.push_back(p);
    }
    while (out.size() > 1 && glm::distance(out.front(), out.back()) <= 1e-4f) out.pop_back();
    if (signedArea(out) < 0.0f) std::reverse(out.begin(), out.end());
    return out;
}

// Turns the edge a quarter clockwise: an edge along (1, 0) gets (0, -1), which is outside when the
// interior lies to the left. A zero-length edge gives a zero vector.
glm::vec2 edgeNormal(const std::vector<glm::vec2>& ccw, std::size_t i) {
    glm::vec2 d = ccw[(i + 1) % ccw.size()] - ccw[i];
    float length = glm::length(d);
    if (length < 1e-9f) return {0.0f, 0.0f};
    return glm::vec2(d.y, -d.x) / length;
}

std::vector<glm::vec2> inset(const std::vector<glm::vec2>& ccw, float distance) {
    const std::size_t n = ccw.size();
    std::vector<glm::vec2> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 before = edgeNormal(ccw, (i + n - 1) % n);
        glm::vec2 after = edgeNormal(ccw, i);
        glm::vec2 bisector = before + after;
        float length = glm::length(bisector);
        // The two normals cancel where the outline doubles back, so there is no bisector to follow
        // and the point moves along one normal instead.
        if (length < 1e-6f) {
            out[i] = ccw[i] - after * distance;
            continue;
        }
        bisector /= length;
        float cosHalf = glm::dot(bisector, after);
        // Moving a corner by distance / cosHalf shifts both its edges by exactly the distance. A
        // right angle has cosHalf 0.707, so an inset of 0.1 moves the corner 0.141.
        float reach = distance / std::max(cosHalf, 1.0f / 3.0f);
        out[i] = ccw[i] - bisector * reach;
    }
    return out;
}

// Cuts off one convex corner at a time when no other remaining corner lies in its triangle. A
// simple outline of n points without flat corners gives n - 2 triangles; fewer than three points
// give none.
std::vector<std::array<int, 3>> triangulate(const std::vector<glm::vec2>& ccw) {
    std::vector<std::array<int, 3>> triangles;
    // Holds indices into the original points, in outline order, so erasing an entry joins its two
    // neighbours.
    std::vector<int> left(ccw.size());
    for (std::size_t i = 0; i < ccw.size(); ++i) left[i] = int(i);
    // Each pass removes a corner or stops, so this count is only a backstop.
    std::size_t guard = ccw.size() * ccw.size() + 8;
    while (left.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            int ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
            glm::vec2 a = ccw[ia], b = ccw[ib], c = ccw[ic];
            if (cross(b - a, c - b) <= 1e-9f) continue;  // a reflex or flat corner is no ear
            bool empty = true;
            for (int other : left) {
                if (other == ia || other == ib || other == ic) continue;
                if (insideTriangle(ccw[other], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.push_back({ia, ib, ic});
            left.erase(left.begin() + std::ptrdiff_t(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Only flat corners remain (collinear points): drop one and go on.
            bool dropped = false;
            for (std::size_t i = 0; i < left.size(); ++i) {
                glm::vec2 a = ccw[left[(i + left.size() - 1) % left.size()]], b = ccw[left[i]],
                          c = ccw[left[(i + 1) % left.size()]];
                if (std::abs(cross(b - a, c - b)) <= 1e-9f) {
                    left.erase(left.begin() + std::ptrdiff_t(i));
                    dropped = true;
                    break;
                }
            }
            if (!dropped) break;
        }
    }
    // After an early stop more than three corners remain, and nothing is added for them.
    if (left.size() == 3) triangles.push_back({left[0], left[1], left[2]});
    return triangles;
}

}  // namespace game::polygon
