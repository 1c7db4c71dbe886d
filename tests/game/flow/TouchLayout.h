#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"

namespace game::testing {

// A widget a finger can press, where it lies on the screen.
struct TouchTarget {
    std::string name;
    engine::Rect screen;
};

// Every widget shown under `root` that takes presses: buttons, pedals, cells. Objects named in
// `skip` are left out with everything under them (a scrolling list whose cells leave the
// screen on purpose).
inline void collectTouchTargets(const engine::Object& root, const std::string& path, std::vector<TouchTarget>& out,
                                const std::vector<std::string>& skip = {}) {
    if (!root.activeInHierarchy()) return;
    for (const std::string& name : skip)
        if (root.name == name) return;
    for (const auto& component : root.components()) {
        const auto* handler = dynamic_cast<const engine::PointerHandler*>(component.get());
        const auto* rect = root.getComponent<engine::RectTransform>();
        if (handler && handler->takesPresses() && rect) {
            out.push_back({path, rect->screenRect()});
            break;
        }
    }
    for (const auto& child : root.children())
        if (const engine::Object* c = child.get()) collectTouchTargets(*c, path + "/" + c->name, out, skip);
}

inline float overlapArea(const engine::Rect& a, const engine::Rect& b) {
    glm::vec2 size = glm::max(glm::min(a.max, b.max) - glm::max(a.min, b.min), glm::vec2(0.0f));
    return size.x * size.y;
}

// What a player would trip over: a target partly off the screen (wholly off it, it is parked out
// of reach and left out), one smaller than `minUnits`
// canvas units either way, two that overlap. One line per problem; empty when all is well.
inline std::vector<std::string> touchLayoutProblems(const std::vector<TouchTarget>& targets, glm::vec2 screenPixels,
                                                    float pixelsPerUnit, float minUnits) {
    std::vector<std::string> problems;
    const float slack = 0.5f;  // rounding of a pixel
    const engine::Rect screen{{0.0f, 0.0f}, screenPixels};
    std::vector<TouchTarget> shown;
    for (const TouchTarget& t : targets)
        if (overlapArea(t.screen, screen) > 0.0f) shown.push_back(t);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const TouchTarget& t = shown[i];
        const engine::Rect& r = t.screen;
        if (r.min.x < -slack || r.min.y < -slack || r.max.x > screenPixels.x + slack || r.max.y > screenPixels.y + slack)
            problems.push_back(t.name + " leaves the screen");
        glm::vec2 units = r.size() / pixelsPerUnit;
        if (units.x < minUnits - slack || units.y < minUnits - slack)
            problems.push_back(t.name + " is only " + std::to_string(int(units.x)) + " x " + std::to_string(int(units.y)) +
                               " units");
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (overlapArea(r, shown[j].screen) > 1.0f) problems.push_back(t.name + " overlaps " + shown[j].name);
    }
    return problems;
}

}  // namespace game::testing
