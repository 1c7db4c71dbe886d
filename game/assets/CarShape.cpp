/*
 * Turns a car description read from outside into one that the body generators can build from.
 * sanitizeShape works on a copy in two passes: single values are checked first, against kRanges
 * and a few hand-written tests, and then the lengths and heights are checked against each other.
 * The second pass relies on the first, since its sums and divisions need finite, positive numbers.
 * Messages are appended to the caller's list, and the input shape is left untouched.
 * silhouetteSignature is separate and flattens a shape into numbers for comparison.
 */
#include "game/assets/CarShape.h"

#include <cmath>
#include <sstream>

namespace game {

namespace {

// One row of the range check. The pointer to member lets a single loop read and replace any float
// field of CarShape; both bounds count as allowed.
struct Range {
    const char* name;
    float CarShape::*member;
    float min;
    float max;
};

// A float field is range-checked only if it has a row here, so a new one in CarShape needs a row
// too. Each stock value must lie inside its own range, because it is what a rejected value is
// replaced with.
constexpr Range kRanges[] = {
    {"lengthM", &CarShape::lengthM, 2.0f, 7.0f},
    {"widthM", &CarShape::widthM, 1.2f, 2.6f},
    {"wheelbaseM", &CarShape::wheelbaseM, 1.4f, 4.5f},
    {"frontOverhangM", &CarShape::frontOverhangM, 0.2f, 1.6f},
    {"trackM", &CarShape::trackM, 0.9f, 2.3f},
    {"rideHeightM", &CarShape::rideHeightM, 0.06f, 0.6f},
    {"wheelRadiusM", &CarShape::wheelRadiusM, 0.2f, 0.6f},
    {"wheelWidthM", &CarShape::wheelWidthM, 0.1f, 0.45f},
    {"archClearanceM", &CarShape::archClearanceM, 0.0f, 0.2f},
    {"noseHeightM", &CarShape::noseHeightM, 0.25f, 1.6f},
    {"beltHeightM", &CarShape::beltHeightM, 0.4f, 1.8f},
    {"roofHeightM", &CarShape::roofHeightM, 0.8f, 2.8f},
    {"tailHeightM", &CarShape::tailHeightM, 0.3f, 2.6f},
    {"bonnetLengthM", &CarShape::bonnetLengthM, 0.1f, 3.0f},
    {"windscreenLengthM", &CarShape::windscreenLengthM, 0.1f, 1.6f},
    {"roofLengthM", &CarShape::roofLengthM, 0.2f, 4.5f},
    {"rearWindowLengthM", &CarShape::rearWindowLengthM, 0.05f, 1.6f},
    {"cabinTaper", &CarShape::cabinTaper, 0.5f, 1.0f},
    {"bevelM", &CarShape::bevelM, 0.0f, 0.15f},
    {"performance", &CarShape::performance, 0.0f, 1.0f},
    {"massFactor", &CarShape::massFactor, 0.3f, 3.0f},
};

// A stream prints 40 as "40", where std::to_string would give "40.000000" for a float.
std::string describe(const char* name, float value, float min, float max) {
    std::ostringstream out;
    out << name << " " << value << " is outside " << min << ".." << max;
    return out.str();
}

// One bad channel rejects the whole colour, so the result is never a mix of given and stock
// channels, and at most one message is added per colour.
glm::vec3 saneColour(const char* name, glm::vec3 colour, glm::vec3 stock, std::vector<std::string>& problems) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(colour[i]) || colour[i] < 0.0f || colour[i] > 1.0f) {
            problems.push_back(std::string(name) + " needs three values in 0..1");
            return stock;
        }
    }
    return colour;
}

}  // namespace

// The order of the steps matters, because later rules read values that earlier ones may have
// changed. The fitting steps can also move a value out of its table range: length 2 with wheel
// radius 0.6 leaves a wheelbase of at most 2 - 1.32 = 0.68, below the 1.4 in kRanges.
CarShape sanitizeShape(const CarShape& shape, std::vector<std::string>& problems) {
    const CarShape stock;
    CarShape out = shape;
    for (const Range& r : kRanges) {
        float v = out.*r.member;
        // NaN compares false with both bounds, so it needs the separate isfinite test.
        if (!std::isfinite(v) || v < r.min || v > r.max) {
            problems.push_back(describe(r.name, v, r.min, r.max));
            out.*r.member = stock.*r.member;
        }
    }
    if (out.windowsPerSide < 1 || out.windowsPerSide > 3) {
        problems.push_back("windowsPerSide " + std::to_string(out.windowsPerSide) + " is outside 1..3");
        out.windowsPerSide = stock.windowsPerSide;
    }
    if (out.exhausts < 0 || out.exhausts > 4) {
        problems.push_back("exhausts " + std::to_string(out.exhausts) + " is outside 0..4");
        out.exhausts = stock.exhausts;
    }
    // An enum class variable can hold a number that has no enumerator, so the check is made on the
    // underlying int.
    if (int(out.spoiler) < 0 || int(out.spoiler) > 2) {
        problems.push_back("spoiler " + std::to_string(int(out.spoiler)) + " is not 0, 1 or 2");
        out.spoiler = stock.spoiler;
    }
    if (int(out.bumpers) < 0 || int(out.bumpers) > 2) {
        problems.push_back("bumpers " + std::to_string(int(out.bumpers)) + " is not 0, 1 or 2");
        out.bumpers = stock.bumpers;
    }
    out.trimColour = saneColour("trimColour", out.trimColour, stock.trimColour, problems);
    out.glassColour = saneColour("glassColour", out.glassColour, stock.glassColour, problems);
    out.interiorColour = saneColour("interiorColour", out.interiorColour, stock.interiorColour, problems);

    // Values that are each sane can still contradict each other; fix them in a fixed order so
    // the generator always gets a silhouette that goes front to back and bottom to top.
    const float minWidth = out.trackM + out.wheelWidthM * 0.5f;
    if (out.widthM < minWidth) {
        problems.push_back("widthM is narrower than the track; widened to cover the wheels");
        out.widthM = minWidth;
    }
    // Keeps 1.1 wheel radii free at each end. This must come before the overhang check: with the
    // wheelbase capped here, the smallest allowed overhang does not exceed the largest.
    const float axleRoom = out.lengthM - out.wheelRadiusM * 2.2f;
    if (out.wheelbaseM > axleRoom) {
        problems.push_back("wheelbaseM leaves no room for the wheels inside the length; shortened");
        out.wheelbaseM = axleRoom;
    }
    const float maxOverhang = out.lengthM - out.wheelbaseM - out.wheelRadiusM * 1.1f;
    const float minOverhang = out.wheelRadiusM * 1.1f;
    if (out.frontOverhangM < minOverhang || out.frontOverhangM > maxOverhang) {
        problems.push_back("frontOverhangM puts a wheel outside the body; centred");
        // Centring gives both ends the same overhang. With length 4, wheelbase 2.5 and radius 0.31
        // the least overhang is 0.341, so a given 0.2 becomes (4 - 2.5) * 0.5 = 0.75.
        out.frontOverhangM = (out.lengthM - out.wheelbaseM) * 0.5f;
    }
    const float runs = out.bonnetLengthM + out.windscreenLengthM + out.roofLengthM + out.rearWindowLengthM;
    if (runs > out.lengthM * 0.98f) {
        problems.push_back("the bonnet, windows and roof are longer than the car; scaled to fit");
        // One factor for all four runs keeps their proportions and leaves 2% of the length for the
        // deck. Runs adding up to 5 m on a 4 m car give k = 3.92 / 5 = 0.784, so a 2 m bonnet
        // becomes 1.568 m.
        const float k = out.lengthM * 0.98f / runs;
        out.bonnetLengthM *= k;
        out.windscreenLengthM *= k;
        out.roofLengthM *= k;
        out.rearWindowLengthM *= k;
    }
    // The arch is centred at wheel-radius height, so its top is two radii plus the clearance. For
    // radius 0.31 and clearance 0.05 that is 0.67, and the waist must be at 0.75 or higher.
    const float archTop = out.wheelRadiusM * 2.0f + out.archClearanceM;
    if (out.beltHeightM < archTop + 0.08f) {
        problems.push_back("beltHeightM is below the wheel arches; raised");
        out.beltHeightM = archTop + 0.08f;
    }
    if (out.rideHeightM > out.wheelRadiusM * 1.6f) {
        problems.push_back("rideHeightM lifts the body clear of the wheels; lowered");
        out.rideHeightM = out.wheelRadiusM * 1.6f;
    }
    // These nose and tail adjustments add no message. The cap at the waist cannot undo the 0.15
    // minimum: with the smallest radius, 0.2, the waist is at least 0.48 and the sill at most
    // 0.32.
    if (out.noseHeightM < out.rideHeightM + 0.15f) out.noseHeightM = out.rideHeightM + 0.15f;
    if (out.tailHeightM < out.rideHeightM + 0.15f) out.tailHeightM = out.rideHeightM + 0.15f;
    if (out.noseHeightM > out.beltHeightM) out.noseHeightM = out.beltHeightM;
    // Also keeps the roof and waist heights apart for cabinHalfWidthAt, which divides by their
    // difference.
    if (out.roofHeightM < out.beltHeightM + 0.25f) {
        problems.push_back("roofHeightM is too close to the waist; raised");
        out.roofHeightM = out.beltHeightM + 0.25f;
    }
    // Has to follow the roof step, which may just have raised the limit used here.
    if (out.tailHeightM > out.roofHeightM) out.tailHeightM = out.roofHeightM;
    return out;
}

// Compare two signatures index by index; a changed order or length makes them incomparable. Values
// are not scaled, so a differing flag counts as much as a whole metre. Colours, bumpers, exhausts
// and the track are among the fields left out.
std::vector<float> silhouetteSignature(const CarShape& s) {
    return {s.lengthM,       s.widthM,        s.wheelbaseM,        s.rideHeightM,  s.wheelRadiusM,
            s.noseHeightM,   s.beltHeightM,   s.roofHeightM,       s.tailHeightM,  s.bonnetLengthM,
            s.windscreenLengthM, s.roofLengthM, s.rearWindowLengthM, float(s.openTop), float(s.pickupBed),
            float(int(s.spoiler))};
}

}  // namespace game
