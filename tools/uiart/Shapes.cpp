/*
 * Builds signed distance functions as closures and combines them by arithmetic on their distances.
 * A shape captures what it needs by value, so it owns its operands and may outlive the call that
 * made it. No distance is worked out until the shape is called with a point; moving or turning a
 * shape changes the point passed on, while combining or growing changes the distance that comes
 * back.
 */
#include "tools/uiart/Shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace uiart {

namespace {
constexpr float kPi = 3.14159265358979f;
float radians(float degrees) { return degrees * kPi / 180.0f; }
}  // namespace

Shape circle(glm::vec2 centre, float radius) {
    return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

Shape roundBox(glm::vec2 centre, glm::vec2 halfSize, float radius) {
    return roundBox(centre, halfSize, glm::vec4(radius));
}

Shape roundBox(glm::vec2 centre, glm::vec2 halfSize, glm::vec4 radii) {
    float limit = std::min(halfSize.x, halfSize.y);
    radii = glm::clamp(radii, glm::vec4(0.0f), glm::vec4(limit));
    return [=](glm::vec2 p) {
        glm::vec2 d = p - centre;
        float r = d.y < 0.0f ? (d.x < 0.0f ? radii.x : radii.y) : (d.x < 0.0f ? radii.w : radii.z);
        // q is measured from the corner circle's centre: half size 52 by 48 with radius 22 puts
        // that centre 30 and 26 units out.
        glm::vec2 q = glm::abs(d) - halfSize + r;
        return std::min(std::max(q.x, q.y), 0.0f) + glm::length(glm::max(q, glm::vec2(0.0f))) - r;
    };
}

Shape segment(glm::vec2 a, glm::vec2 b, float weight) {
    return [=](glm::vec2 p) {
        glm::vec2 pa = p - a, ba = b - a;
        float len2 = glm::dot(ba, ba);
        float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(pa - ba * h) - weight * 0.5f;
    };
}

Shape polygon(std::vector<glm::vec2> v) {
    return [v = std::move(v)](glm::vec2 p) {
        // d stays squared until the end to spare a root per edge. The list must not be empty, and
        // neighbouring points must differ, since an edge's squared length is a divisor.
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            glm::vec2 e = v[j] - v[i], w = p - v[i];
            glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            // The sign flips at each edge that a sideways ray from p crosses, so an odd number of
            // crossings means inside, whichever way the points run.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Shape ring(glm::vec2 centre, float radius, float weight) {
    return [=](glm::vec2 p) { return std::abs(glm::length(p - centre) - radius) - weight * 0.5f; };
}

Shape arc(glm::vec2 centre, float radius, float weight, float fromDegrees, float toDegrees) {
    float from = radians(fromDegrees), to = radians(toDegrees);
    float middle = (from + to) * 0.5f, half = std::abs(to - from) * 0.5f;
    return [=](glm::vec2 p) {
        glm::vec2 d = p - centre;
        // Angle of p measured from the arc's middle, folded to one side.
        float c = std::cos(middle), s = std::sin(middle);
        // Turning the arc's middle onto the x axis lets the fold below make one end cap serve both
        // ends.
        glm::vec2 q{d.x * c + d.y * s, -d.x * s + d.y * c};
        q.y = std::abs(q.y);
        float angle = std::atan2(q.y, q.x);
        float band = std::abs(glm::length(q) - radius) - weight * 0.5f;
        if (angle <= half) return band;
        // Past the end: distance to the square end cap.
        glm::vec2 endDir{std::cos(half), std::sin(half)};
        glm::vec2 normal{-endDir.y, endDir.x};
        float along = glm::dot(q, endDir);
        float across = glm::dot(q, normal);
        glm::vec2 cap{std::abs(along - radius) - weight * 0.5f, across};
        return std::min(std::max(cap.x, cap.y), 0.0f) + glm::length(glm::max(cap, glm::vec2(0.0f)));
    };
}

Shape unite(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}

Shape unite(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](glm::vec2 p) {
        float d = 1e9f;
        for (const Shape& s : shapes) d = std::min(d, s(p));
        return d;
    };
}

Shape intersect(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}

Shape subtract(Shape a, Shape b) {
    // Negating b swaps its inside and outside. As with intersect, the edge is right, but the value
    // further off can fall short of the true distance.
    return [=](glm::vec2 p) { return std::max(a(p), -b(p)); };
}

Shape grow(Shape a, float amount) {
    return [=](glm::vec2 p) { return a(p) - amount; };
}

Shape translate(Shape a, glm::vec2 offset) {
    return [=](glm::vec2 p) { return a(p - offset); };
}

Shape rotate(Shape a, glm::vec2 pivot, float degrees) {
    float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    return [=](glm::vec2 p) {
        glm::vec2 d = p - pivot;
        // The point is turned the opposite way: at 90 degrees, a point straight below the pivot
        // reads the shape at its right, so the shape appears turned clockwise.
        return a(pivot + glm::vec2(d.x * c + d.y * s, -d.x * s + d.y * c));
    };
}

Shape mirrorX(Shape a, float axisX) {
    return [=](glm::vec2 p) { return a({2.0f * axisX - p.x, p.y}); };
}

std::vector<glm::vec2> starPoints(glm::vec2 centre, float outerRadius, float innerRadius, int points) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        // Two steps a tip: 5 points give 36 degrees a step, starting at -90, with even steps on
        // the outer radius.
        float angle = radians(-90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points));
        float r = i % 2 == 0 ? outerRadius : innerRadius;
        out.push_back(centre + r * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    return out;
}

}  // namespace uiart
