#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A coarse depth picture of the solid boxes in view, drawn on the CPU before the frame's
// meshes, so that a part lying wholly behind them is left out of this very frame: on a software
// renderer every triangle sent costs vertex work and binning even when the depth test then
// throws all its pixels away. It only ever errs towards drawing: a cell holds a depth only
// where a box covers the whole cell, and the farthest depth of that box over the cell, so a
// part is refused only when every cell it may touch is shut off nearer than its nearest point.
class OcclusionBuffer {
public:
    // Cells across and up: one cell is 8 by 8 pixels of a 1280x720 frame.
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 90;

    // Empties the picture for a view. `projection` is a symmetric perspective (glm::perspective),
    // `view` carries world space into the camera's, which looks down -Z.
    void begin(const glm::mat4& view, const glm::mat4& projection);

    // Draws a box that is solid and wholly drawn from outside: `frame` carries the cube from -1 to
    // 1 on every axis onto it, in world space. Boxes behind the camera, across the near plane
    // where it cuts them, or flattened are drawn where they may be and skipped where not.
    void addBox(const glm::mat4& frame);

    // False only when the box (`centre` and `halfExtent` in the model's space, carried by
    // `model`) lies wholly behind what has been drawn. Before any box is drawn, always true.
    bool mayShow(const glm::vec3& centre, const glm::vec3& halfExtent, const glm::mat4& model) const;

    // The depth, along the view, at or nearer than which the cell (`x` from the left, `y` from
    // the bottom) is shut off; infinity where nothing covers it whole.
    float depthAt(int x, int y) const { return depth_[std::size_t(y) * kWidth + std::size_t(x)]; }
    bool empty() const { return boxesDrawn_ == 0; }

private:
    // A point in the camera's space onto the picture, in cells from the bottom-left corner.
    glm::vec2 toCells(const glm::vec3& p) const;

    glm::mat4 view_{1.0f};
    float xScale_ = 1.0f, yScale_ = 1.0f;  // the projection's x and y factors
    float nearM_ = 0.1f;
    int boxesDrawn_ = 0;
    std::vector<float> depth_;
    // Scratch rows of cell corners while a box is drawn.
    struct Corner {
        float entry;     // where the corner's ray enters the box; NaN when it misses
        float slab[3];   // where it crosses each pair of faces it enters by
    };
    std::vector<Corner> below_, above_;
};

}  // namespace engine
