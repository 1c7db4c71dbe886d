/*
 * Checks a rim's numbers one by one and replaces those out of range with the defaults of a fresh
 * RimShape. Each replacement adds a message to the caller's list, which is never cleared here. The
 * input stays unchanged, and the name passes through unchecked.
 */
#include "game/assets/RimShape.h"

#include <cmath>

namespace game {

namespace {
// Both bounds count as inside; NaN and infinities do not, so a NaN dishM becomes 0.03.
bool inside(float v, float min, float max) { return std::isfinite(v) && v >= min && v <= max; }
}  // namespace

RimShape sanitizeRim(const RimShape& rim, std::vector<std::string>& problems) {
    const RimShape stock;
    RimShape out = rim;
    if (out.spokes < 3 || out.spokes > 12) {
        problems.push_back("spokes " + std::to_string(out.spokes) + " is outside 3..12");
        out.spokes = stock.spokes;
    }
    if (int(out.style) < 0 || int(out.style) > 4) {
        problems.push_back("style " + std::to_string(int(out.style)) + " is not 0..4");
        out.style = stock.style;
    }
    if (!inside(out.rimShare, 0.4f, 0.85f)) {
        problems.push_back("rimShare is outside 0.4..0.85");
        out.rimShare = stock.rimShare;
    }
    if (!inside(out.dishM, 0.0f, 0.08f)) {
        problems.push_back("dishM is outside 0..0.08");
        out.dishM = stock.dishM;
    }
    if (!inside(out.spokeWidthShare, 0.04f, 0.5f)) {
        problems.push_back("spokeWidthShare is outside 0.04..0.5");
        out.spokeWidthShare = stock.spokeWidthShare;
    }
    for (glm::vec3* c : {&out.colour, &out.hubColour}) {
        for (int i = 0; i < 3; ++i) {
            if (!inside((*c)[i], 0.0f, 1.0f)) {
                problems.push_back("a rim colour needs three values in 0..1");
                *c = (c == &out.colour) ? stock.colour : stock.hubColour;
                // The whole colour was just replaced, so (0.5, 1.2, -1) gives one message, not
                // two.
                break;
            }
        }
    }
    return out;
}

}  // namespace game
