/*
 * Adds the smaller parts to a generated car: bumpers, lamps, mirrors, spoiler and optional extras.
 * Sizes and positions come from the car's shape and its silhouette, in a frame with X to the side,
 * Y up and +Z forwards. Each part goes through a MeshWriter into the mesh of its material, so one
 * helper often fills several meshes. The helpers share nothing but those meshes, and many parts
 * are sunk slightly into their neighbours to hide the seam.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "game/assets/CarParts.h"
#include "game/assets/MeshWriter.h"

namespace game::detail {

namespace {

// For parts in the body mesh: the paint multiplies the vertex colour, so white shows the paint
// unchanged.
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kChrome{0.86f, 0.87f, 0.9f, 1.0f};
constexpr glm::vec4 kHeadLamp{1.0f, 0.97f, 0.86f, 1.0f};
constexpr glm::vec4 kBrakeLamp{0.85f, 0.06f, 0.05f, 1.0f};
constexpr glm::vec4 kAmber{1.0f, 0.55f, 0.05f, 1.0f};
constexpr glm::vec4 kCabSign{1.0f, 0.82f, 0.15f, 1.0f};

// A positive angle lowers the front (+Z) end.
glm::mat3 pitch(float radians) { return glm::mat3(glm::rotate(glm::mat4(1.0f), radians, glm::vec3(1, 0, 0))); }

// A cylinder along Z, as boxes would look too square for pipes and the spare wheel.
void tube(MeshWriter& w, glm::vec3 centre, float radius, float length, int segments, glm::vec4 side, glm::vec4 cap) {
    const float half = length * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = 6.2831853f * float(i) / float(segments), a1 = 6.2831853f * float(i + 1) / float(segments);
        glm::vec3 p0 = centre + glm::vec3(radius * std::cos(a0), radius * std::sin(a0), 0.0f);
        glm::vec3 p1 = centre + glm::vec3(radius * std::cos(a1), radius * std::sin(a1), 0.0f);
        // The sum of both edge directions points through the middle of the side, which gives each
        // side one flat normal. It needs at least three segments: with two, the directions cancel
        // out and there is nothing to normalise.
        glm::vec3 out = glm::normalize(glm::vec3(std::cos(a0) + std::cos(a1), std::sin(a0) + std::sin(a1), 0.0f));
        w.quad(p0 + glm::vec3(0, 0, -half), p1 + glm::vec3(0, 0, -half), p1 + glm::vec3(0, 0, half),
               p0 + glm::vec3(0, 0, half), out, side);
        w.triangle(centre + glm::vec3(0, 0, half), p0 + glm::vec3(0, 0, half), p1 + glm::vec3(0, 0, half), {0, 0, 1}, cap);
        w.triangle(centre - glm::vec3(0, 0, half), p0 - glm::vec3(0, 0, half), p1 - glm::vec3(0, 0, half), {0, 0, -1}, cap);
    }
}

void bumpers(CarMeshes& m, const CarShape& s, const CarSilhouette& sil) {
    MeshWriter body(m.body), trim(m.trim), chrome(m.chrome);
    // The style picks the mesh, and with it the material; the colour below has to match that
    // choice.
    MeshWriter& w = s.bumpers == BumperStyle::Body ? body : s.bumpers == BumperStyle::Chrome ? chrome : trim;
    const glm::vec4 colour = s.bumpers == BumperStyle::Plastic ? glm::vec4(s.trimColour, 1.0f)
                             : s.bumpers == BumperStyle::Chrome ? kChrome
                                                                : kWhite;
    // About a third of the nose above the ride height, at most 17 cm: a span of 0.5 m gives 0.16
    // m, while 0.6 m would give 0.192 m and is cut to 0.17 m.
    const float height = std::min(0.17f, (s.noseHeightM - s.rideHeightM) * 0.32f);
    const float y = s.rideHeightM + 0.03f + height * 0.5f;
    // Centred 2.5 cm inside the nose and 13 cm deep, so it stands out 4 cm in front and 1 cm at
    // each side. The rear one mirrors this.
    w.box({0.0f, y, sil.frontZ - 0.025f}, {s.widthM + 0.02f, height, 0.13f}, colour);
    const float rearHeight = std::min(0.17f, (s.tailHeightM - s.rideHeightM) * 0.32f);
    w.box({0.0f, s.rideHeightM + 0.03f + rearHeight * 0.5f, sil.tailZ + 0.025f}, {s.widthM + 0.02f, rearHeight, 0.13f},
          colour);
}

void lamps(CarMeshes& m, const CarShape& s, const CarSilhouette& sil) {
    MeshWriter head(m.headLights), brake(m.brakeLights), trim(m.trim), left(m.signalLeft), right(m.signalRight);
    const float hw = sil.halfWidthM;
    const float noseSpan = s.noseHeightM - s.rideHeightM;
    const float lampH = std::clamp(noseSpan * 0.2f, 0.05f, 0.1f);
    // The lamp's top stays 2 cm below where the nose's rounding begins, so the lamp lies on the
    // upright part of the face.
    const float headY = s.noseHeightM - sil.noseRoundM - lampH * 0.5f - 0.02f;
    for (float side : {-1.0f, 1.0f}) {
        head.box({side * hw * 0.66f, headY, sil.frontZ}, {hw * 0.4f, lampH, 0.04f}, kHeadLamp);
        // A dark surround, so a lamp still reads on a car painted its own colour.
        trim.box({side * hw * 0.66f, headY, sil.frontZ - 0.003f}, {hw * 0.4f + 0.03f, lampH + 0.03f, 0.03f},
                 glm::vec4(s.trimColour, 1.0f));
        // Left is negative X, as for the wheels in CarLayout. The front and rear signals of one
        // side share a mesh, apart from the other side's.
        MeshWriter& signal = side < 0.0f ? left : right;
        signal.box({side * (hw - 0.04f), headY, sil.frontZ - 0.012f}, {0.05f, lampH * 0.8f, 0.05f}, kAmber);
    }
    // Grille between the lamps.
    trim.box({0.0f, headY - lampH * 0.15f, sil.frontZ + 0.004f}, {hw * 0.72f, lampH * 1.3f, 0.03f},
             glm::vec4(s.trimColour, 1.0f));

    // The roof caps the tail height, so the lamps never go above it. With a tail at 0.9 m and a
    // ride height of 0.2 m, 18% of the span is 0.126 m, which the clamp cuts to 0.11 m.
    const float tail = std::min(s.tailHeightM, s.roofHeightM);
    const float tailSpan = tail - s.rideHeightM;
    const float tailH = std::clamp(tailSpan * 0.18f, 0.05f, 0.11f);
    const float tailY = tail - sil.tailRoundM - tailH * 0.5f - 0.03f;
    for (float side : {-1.0f, 1.0f}) {
        brake.box({side * hw * 0.7f, tailY, sil.tailZ}, {hw * 0.4f, tailH, 0.04f}, kBrakeLamp);
        // Outwards is -Z here, so the offsets change sign from the front: the surround's face ends
        // 8 mm short of the lamp's.
        trim.box({side * hw * 0.7f, tailY, sil.tailZ + 0.003f}, {hw * 0.4f + 0.03f, tailH + 0.03f, 0.03f},
                 glm::vec4(s.trimColour, 1.0f));
        MeshWriter& signal = side < 0.0f ? left : right;
        signal.box({side * (hw - 0.04f), tailY, sil.tailZ + 0.012f}, {0.05f, tailH * 0.8f, 0.05f}, kAmber);
    }
}

void mirrors(CarMeshes& m, const CarShape& s, const CarSilhouette& sil) {
    MeshWriter body(m.body), trim(m.trim);
    const float y = s.beltHeightM + 0.09f;
    const float z = sil.windscreenZ - std::min(0.14f, s.windscreenLengthM * 0.3f);
    // The cabin narrows upwards, so its width is taken at the mirror's own height. The arm starts
    // 5 mm inside that face and ends 1.5 cm inside the housing.
    const float base = sil.cabinHalfWidthAt(y, s);
    for (float side : {-1.0f, 1.0f}) {
        trim.box({side * (base + 0.04f), y - 0.01f, z}, {0.09f, 0.025f, 0.03f}, glm::vec4(s.trimColour, 1.0f));
        body.box({side * (base + 0.12f), y, z}, {0.1f, 0.075f, 0.05f}, kWhite);
    }
}

void spoiler(CarMeshes& m, const CarShape& s, const CarSilhouette& sil) {
    if (s.spoiler == SpoilerStyle::None) return;
    MeshWriter body(m.body), trim(m.trim);
    const glm::vec4 trimColour(s.trimColour, 1.0f);
    // More than 30 cm between the rear window's foot and the tail counts as a boot that can carry
    // a lip or a wing.
    const bool boot = sil.deckZ - sil.tailZ > 0.3f;
    const float hw = sil.halfWidthM;
    if (!boot) {
        // A hatch: the spoiler sits on the roof's back edge.
        const float span = sil.cabin.empty() ? hw : sil.cabinTopHalfWidthM;
        const float depth = s.spoiler == SpoilerStyle::Wing ? 0.3f : 0.18f;
        // Before the tilt, a fifth of the depth lies over the roof and the rest hangs behind it: 6
        // cm and 24 cm for a wing.
        body.box({0.0f, s.roofHeightM + 0.02f, sil.roofRearZ - depth * 0.3f}, {span * 2.0f, 0.04f, depth}, kWhite,
                 pitch(-0.12f));
        if (s.spoiler == SpoilerStyle::Wing) {
            for (float side : {-1.0f, 1.0f})
                trim.box({side * span, s.roofHeightM - 0.03f, sil.roofRearZ - 0.12f}, {0.03f, 0.14f, 0.3f}, trimColour);
        }
        return;
    }
    const float tail = std::min(s.tailHeightM, s.roofHeightM);
    if (s.spoiler == SpoilerStyle::Lip) {
        body.box({0.0f, tail + 0.015f, sil.tailZ + 0.12f}, {hw * 1.8f, 0.04f, 0.14f}, kWhite, pitch(-0.2f));
        return;
    }
    // The posts below run from 1 cm under the tail's top to 23 cm above it, which ends them inside
    // the blade. Moving the blade means moving them too.
    const float wingY = tail + 0.24f, wingZ = sil.tailZ + 0.2f;
    for (float side : {-1.0f, 1.0f}) {
        trim.box({side * hw * 0.6f, tail + 0.11f, wingZ + 0.02f}, {0.04f, 0.24f, 0.08f}, trimColour);
        trim.box({side * hw * 0.96f, wingY - 0.03f, wingZ}, {0.025f, 0.13f, 0.3f}, trimColour);
    }
    body.box({0.0f, wingY, wingZ}, {hw * 1.9f, 0.035f, 0.28f}, kWhite, pitch(-0.1f));
}

void extras(CarMeshes& m, const CarShape& s, const CarSilhouette& sil) {
    MeshWriter body(m.body), trim(m.trim), chrome(m.chrome), head(m.headLights);
    const glm::vec4 trimColour(s.trimColour, 1.0f);
    const float hw = sil.halfWidthM;
    if (s.roofRails && !sil.cabin.empty()) {
        const float x = sil.cabinTopHalfWidthM * 0.8f, length = s.roofLengthM * 0.9f;
        const float mid = (sil.roofFrontZ + sil.roofRearZ) * 0.5f;
        for (float side : {-1.0f, 1.0f}) {
            trim.box({side * x, s.roofHeightM + 0.06f, mid}, {0.04f, 0.03f, length}, trimColour);
            // The feet start 5 mm inside the roof and end within the rail, so no gap shows at
            // either end.
            for (float end : {-0.5f, 0.5f})
                trim.box({side * x, s.roofHeightM + 0.025f, mid + end * (length - 0.06f)}, {0.04f, 0.06f, 0.05f},
                         trimColour);
        }
    }
    if (s.roofSign && !sil.cabin.empty()) {
        const float mid = (sil.roofFrontZ + sil.roofRearZ) * 0.5f + s.roofLengthM * 0.1f;
        trim.box({0.0f, s.roofHeightM + 0.015f, mid}, {0.36f, 0.03f, 0.16f}, trimColour);
        // The sign goes into the head lamps' mesh to share their material, and rests exactly on
        // the 3 cm base.
        head.box({0.0f, s.roofHeightM + 0.1f, mid}, {0.56f, 0.14f, 0.2f}, kCabSign);
    }
    if (s.bonnetScoop) {
        const float z = sil.windscreenZ + s.bonnetLengthM * 0.42f;
        // Measures the bonnet's fall over 40 cm around the scoop, so that the scoop lies along it:
        // a drop of 0.04 m towards the front gives about 0.1 rad.
        const float slope = std::atan2(sil.topAt(z - 0.2f) - sil.topAt(z + 0.2f), 0.4f);
        body.box({0.0f, sil.topAt(z) + 0.025f, z}, {s.widthM * 0.26f, 0.08f, s.bonnetLengthM * 0.32f}, kWhite,
                 pitch(slope));
        trim.box({0.0f, sil.topAt(z) + 0.03f, z + s.bonnetLengthM * 0.16f + 0.004f}, {s.widthM * 0.2f, 0.045f, 0.01f},
                 trimColour, pitch(slope));
    }
    if (s.spareWheel) {
        const float tail = std::min(s.tailHeightM, s.roofHeightM);
        // The second limit keeps a large wheel in proportion to a low tail: a 0.36 m wheel gives
        // 0.331 m, but a 0.7 m span allows only 0.315 m.
        const float radius = std::min(s.wheelRadiusM * 0.92f, (tail - s.rideHeightM) * 0.45f);
        const glm::vec3 centre{0.0f, (s.rideHeightM + tail) * 0.5f + 0.06f, sil.tailZ - 0.11f};
        tube(trim, centre, radius, 0.2f, 14, trimColour, trimColour);
        // As long as the tyre but 2 cm further back, so the hub stands out of its outer face.
        tube(chrome, centre - glm::vec3(0, 0, 0.02f), radius * 0.55f, 0.2f, 10, kChrome, kChrome);
    }
    if (s.pickupBed) {
        const float top = sil.topAt(sil.tailZ + 0.3f);
        // The bed runs backwards from the cabin, so `from` is the larger Z and the length is from
        // - to.
        const float from = sil.deckZ - 0.02f, to = sil.tailZ + 0.1f;
        const float inner = hw - s.bevelM - 0.07f;
        // The bed is not hollow: a dark sheet 4 mm above the closed deck, clear of z-fighting, and
        // low walls around it suggest one.
        const glm::vec3 liner[4] = {{-inner, top + 0.004f, to}, {inner, top + 0.004f, to}, {inner, top + 0.004f, from},
                                    {-inner, top + 0.004f, from}};
        trim.convex(liner, {0, 1, 0}, trimColour);
        for (float side : {-1.0f, 1.0f})
            body.box({side * (inner + 0.04f), top + 0.05f, (from + to) * 0.5f}, {0.07f, 0.1f, from - to}, kWhite);
        // The extra 0.15 m brings the tailgate's ends level with the side walls' outer faces, each
        // 7.5 cm beyond the liner.
        body.box({0.0f, top + 0.05f, to - 0.035f}, {inner * 2.0f + 0.15f, 0.1f, 0.07f}, kWhite);
    }
    if (s.sideSkirts) {
        const float from = s.rearAxleZ() + sil.archRadiusM + 0.03f, to = s.frontAxleZ() - sil.archRadiusM - 0.03f;
        // Wheel arches that leave no room between them get no skirt, as the box would have a
        // negative length.
        if (to > from) {
            for (float side : {-1.0f, 1.0f})
                trim.box({side * (hw - 0.005f), s.rideHeightM + 0.035f, (from + to) * 0.5f}, {0.05f, 0.08f, to - from},
                         trimColour);
        }
    }
    const int pipes = std::clamp(s.exhausts, 0, 4);
    for (int i = 0; i < pipes; ++i) {
        float x;
        // One pipe sits on the left, two sit one to a side, three stand in the middle 11 cm apart,
        // and four form a pair on each side: at a half width of 0.9 m, x is -0.545, -0.445, 0.445
        // and 0.545.
        if (pipes == 1) x = -hw * 0.55f;
        else if (pipes == 2) x = (i == 0 ? -1.0f : 1.0f) * hw * 0.55f;
        else if (pipes == 3) x = (float(i) - 1.0f) * 0.11f;
        else x = (i < 2 ? -1.0f : 1.0f) * hw * 0.55f + (i % 2 == 0 ? -0.05f : 0.05f);
        // The pipe ends 9.5 cm behind the tail, past the bumper's 4 cm, and its dark cap passes
        // for the opening.
        tube(chrome, {x, s.rideHeightM + 0.065f, sil.tailZ - 0.015f}, 0.035f, 0.16f, 8, kChrome,
             glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
    }
}

}  // namespace

// Must run before generateCar bakes the ground occlusion, or the body and trim parts added here
// would miss that shading.
void addDetails(CarMeshes& meshes, const CarShape& shape, const CarSilhouette& sil) {
    bumpers(meshes, shape, sil);
    lamps(meshes, shape, sil);
    mirrors(meshes, shape, sil);
    spoiler(meshes, shape, sil);
    extras(meshes, shape, sil);
}

}  // namespace game::detail
