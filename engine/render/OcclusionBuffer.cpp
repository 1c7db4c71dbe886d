#include "engine/render/OcclusionBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(m[c][r])) return false;
        }
    }
    return true;
}

// The eight corners of the box round `centre` with half-axes `axes`, in the camera's space.
std::array<glm::vec3, 8> cornersOf(const glm::vec3& centre, const glm::mat3& axes) {
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        corners[std::size_t(i)] = centre + axes[0] * (i & 1 ? 1.0f : -1.0f) + axes[1] * (i & 2 ? 1.0f : -1.0f) +
                                  axes[2] * (i & 4 ? 1.0f : -1.0f);
    }
    return corners;
}

// A cell coordinate held to the picture (points near the camera plane land far outside it).
float cellClamp(float cells, int size) { return std::clamp(cells, 0.0f, float(size)); }

}  // namespace

void OcclusionBuffer::begin(const glm::mat4& view, const glm::mat4& projection) {
    view_ = view;
    xScale_ = projection[0][0];
    yScale_ = projection[1][1];
    // A perspective's near plane from its depth row: -2fn/(f-n) over -2f/(f-n).
    nearM_ = projection[3][2] / (projection[2][2] - 1.0f);
    if (!(nearM_ > 0.0f) || !std::isfinite(xScale_) || !std::isfinite(yScale_)) nearM_ = kInfinity;  // refuses nothing
    boxesDrawn_ = 0;
    depth_.assign(std::size_t(kWidth) * kHeight, kInfinity);
}

glm::vec2 OcclusionBuffer::toCells(const glm::vec3& p) const {
    const float along = -p.z;
    return {(p.x * xScale_ / along + 1.0f) * 0.5f * float(kWidth), (p.y * yScale_ / along + 1.0f) * 0.5f * float(kHeight)};
}

void OcclusionBuffer::addBox(const glm::mat4& frame) {
    const glm::mat4 m = view_ * frame;
    if (!finite(m) || !std::isfinite(nearM_)) return;
    const glm::mat3 axes(m);
    const float determinant = glm::determinant(axes);
    if (!(std::abs(determinant) > 1e-12f)) return;
    const glm::vec3 centre(m[3]);
    const std::array<glm::vec3, 8> corners = cornersOf(centre, axes);

    // The cells the box may cover: the picture of the box cut off at the near plane, whose
    // corners are the box's corners in front of it and the points where its edges cross it.
    glm::vec2 low{kInfinity}, high{-kInfinity};
    bool any = false;
    const auto take = [&](const glm::vec3& p) {
        const glm::vec2 cell = toCells(p);
        low = glm::min(low, cell);
        high = glm::max(high, cell);
        any = true;
    };
    for (const glm::vec3& corner : corners) {
        if (-corner.z >= nearM_) take(corner);
    }
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            if (i & bit) continue;
            const glm::vec3& a = corners[std::size_t(i)];
            const glm::vec3& b = corners[std::size_t(i | bit)];
            if ((-a.z >= nearM_) == (-b.z >= nearM_)) continue;
            const float t = (nearM_ + a.z) / (a.z - b.z);
            glm::vec3 crossing = a + (b - a) * t;
            crossing.z = -nearM_;
            take(crossing);
        }
    }
    if (!any) return;
    const int x0 = int(std::floor(cellClamp(low.x, kWidth))), x1 = int(std::ceil(cellClamp(high.x, kWidth)));
    const int y0 = int(std::floor(cellClamp(low.y, kHeight))), y1 = int(std::ceil(cellClamp(high.y, kHeight)));
    if (x0 >= x1 || y0 >= y1) return;

    // A ray through the picture at (x, y) in cells runs along s * d(x, y) in the camera's space,
    // s the depth along the view; in the box's own coordinates it is s * e - f, e affine in x
    // and y. Each pair of faces bounds s to where that coordinate lies within -1 to 1.
    const glm::mat3 toBox = glm::inverse(axes);
    const glm::vec3 f = toBox * centre;
    const glm::vec3 ex = toBox[0] / xScale_, ey = toBox[1] / yScale_, e0 = -toBox[2];
    const glm::vec3 perCellX = ex * (2.0f / float(kWidth)), perCellY = ey * (2.0f / float(kHeight));
    const glm::vec3 atOrigin = e0 - ex - ey;

    const auto cornerRow = [&](int y, std::vector<Corner>& row) {
        row.resize(std::size_t(x1 - x0 + 1));
        const glm::vec3 rowStart = atOrigin + perCellY * float(y);
        for (int x = x0; x <= x1; ++x) {
            const glm::vec3 e = rowStart + perCellX * float(x);
            Corner& corner = row[std::size_t(x - x0)];
            float entry = -kInfinity, exit = kInfinity;
            for (int k = 0; k < 3; ++k) {
                // A ray parallel to a pair of faces: nudged, so it lies inside them or never does.
                const float along = e[k] != 0.0f ? e[k] : 1e-30f;
                const float a = (f[k] - 1.0f) / along, b = (f[k] + 1.0f) / along;
                const float in = std::min(a, b), out = std::max(a, b);
                corner.slab[k] = in;
                entry = std::max(entry, in);
                exit = std::min(exit, out);
            }
            // A miss, or a camera inside the box: nothing shut off along this ray.
            corner.entry = entry <= exit && entry > 0.0f ? entry : std::numeric_limits<float>::quiet_NaN();
        }
    };

    cornerRow(y0, below_);
    for (int y = y0; y < y1; ++y) {
        cornerRow(y + 1, above_);
        float* cells = depth_.data() + std::size_t(y) * kWidth;
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = std::size_t(x - x0);
            const Corner* four[4] = {&below_[i], &below_[i + 1], &above_[i], &above_[i + 1]};
            // The cell is covered whole when its four corners are: seen from outside, what a box
            // covers of the picture has no holes and no dents.
            float farthest = 0.0f;
            bool covered = true;
            for (const Corner* c : four) {
                if (!(c->entry > 0.0f)) {
                    covered = false;
                    break;
                }
                farthest = std::max(farthest, c->entry);
            }
            if (!covered) continue;
            // The box's front over the cell is never nearer than the nearest crossing of any pair of
            // faces it is entered by; when that is inside the near plane the drawn box is cut open
            // there and shuts nothing off.
            float nearest = -kInfinity;
            for (int k = 0; k < 3; ++k) {
                float slabNearest = kInfinity;
                for (const Corner* c : four) slabNearest = std::min(slabNearest, c->slab[k]);
                nearest = std::max(nearest, slabNearest);
            }
            if (!(nearest >= nearM_)) continue;
            cells[x] = std::min(cells[x], farthest);
        }
        std::swap(below_, above_);
    }
    ++boxesDrawn_;
}

bool OcclusionBuffer::mayShow(const glm::vec3& centre, const glm::vec3& halfExtent, const glm::mat4& model) const {
    if (boxesDrawn_ == 0) return true;
    const glm::mat4 m = view_ * model;
    const glm::mat3 axes(m);
    const std::array<glm::vec3, 8> corners =
        cornersOf(glm::vec3(m * glm::vec4(centre, 1.0f)), glm::mat3(axes[0] * halfExtent.x, axes[1] * halfExtent.y,
                                                                     axes[2] * halfExtent.z));
    float nearest = kInfinity;
    glm::vec2 low{kInfinity}, high{-kInfinity};
    for (const glm::vec3& corner : corners) {
        // Written so that a NaN keeps the box, as does any corner across the near plane.
        if (!(-corner.z >= nearM_)) return true;
        nearest = std::min(nearest, -corner.z);
        const glm::vec2 cell = toCells(corner);
        low = glm::min(low, cell);
        high = glm::max(high, cell);
    }
    const int x0 = int(std::floor(cellClamp(low.x, kWidth))), x1 = std::min(kWidth, int(std::floor(cellClamp(high.x, kWidth))) + 1);
    const int y0 = int(std::floor(cellClamp(low.y, kHeight))), y1 = std::min(kHeight, int(std::floor(cellClamp(high.y, kHeight))) + 1);
    if (x0 >= x1 || y0 >= y1) return true;  // off the picture: the view volume's test decides
    // A margin for rounding: a part lying on a box's own face must never lose to it.
    const float behind = nearest * (1.0f - 1e-4f);
    for (int y = y0; y < y1; ++y) {
        const float* cells = depth_.data() + std::size_t(y) * kWidth;
        for (int x = x0; x < x1; ++x) {
            if (!(cells[x] < behind)) return true;
        }
    }
    return false;
}

}  // namespace engine
