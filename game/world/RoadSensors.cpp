#include "game/world/RoadSensors.h"

#include <cmath>

#include "engine/traffic/LaneNetwork.h"
#include "game/world/RoadQuery.h"

namespace game {

namespace {

constexpr float kEdgeStepM = 1.0f;
constexpr float kProbeM = 0.5f;
// Below the road for the sea's drop, above the roof of any car.
constexpr float kRimBottomM = -1.5f;
constexpr float kStopLinePastM = 0.6f;
constexpr float kStopLineDepthM = 0.6f;
// Across the lane but well short of the centre line: a car turning right out of the crossing
// street swings its nose over the centre line of the street it turns into and must not touch
// the sensor of the oncoming lane there. A car in its own lane (1.7 m wide or more) cannot cross
// the line without passing through.
constexpr float kStopLineWidthM = 2.6f;
constexpr float kStopLineTowardsKerbM = 0.5f;
constexpr float kStopLineHeightM = 2.5f;

// A rect's own x axis and z axis on the ground, as world (x, z).
glm::vec2 axisX(float headingDegrees) {
    const float h = glm::radians(headingDegrees);
    return {std::cos(h), -std::sin(h)};
}
glm::vec2 axisZ(float headingDegrees) {
    const float h = glm::radians(headingDegrees);
    return {std::sin(h), std::cos(h)};
}

bool onAnySlab(const WorldAsset& world, glm::vec3 p) {
    for (const Slab& s : world.slabs)
        if (rectContains(s.rect, p)) return true;
    return false;
}

void rimStrips(const WorldAsset& world, const RoadArea& area, std::vector<SensorBox>& out) {
    const GroundRect& r = area.rect;
    const glm::vec2 ax = axisX(r.headingDegrees), az = axisZ(r.headingDegrees);
    // Each side: its outward normal, the direction along it and its length.
    struct Side {
        glm::vec2 normal, along;
        float halfAcross, length;
    };
    const Side sides[4] = {{-az, ax, r.sizeM.y * 0.5f, r.sizeM.x},
                           {ax, az, r.sizeM.x * 0.5f, r.sizeM.y},
                           {az, ax, r.sizeM.y * 0.5f, r.sizeM.x},
                           {-ax, az, r.sizeM.x * 0.5f, r.sizeM.y}};
    for (const Side& side : sides) {
        const int steps = std::max(1, static_cast<int>(std::ceil(side.length / kEdgeStepM)));
        const float step = side.length / float(steps);
        int runStart = -1;
        auto flush = [&](int runEnd) {
            if (runStart < 0) return;
            const float from = -side.length * 0.5f + step * float(runStart);
            const float to = -side.length * 0.5f + step * float(runEnd);
            const glm::vec2 mid = r.centreM + side.normal * (side.halfAcross + kKerbInsetM + kRimStripDepthM * 0.5f) +
                                  side.along * ((from + to) * 0.5f);
            const float heading = glm::degrees(std::atan2(side.normal.x, side.normal.y));
            out.push_back({{mid.x, (kRimBottomM + kOffRoadSensorTopM) * 0.5f, mid.y},
                           {to - from, kOffRoadSensorTopM - kRimBottomM, kRimStripDepthM},
                           heading});
            runStart = -1;
        };
        for (int i = 0; i < steps; ++i) {
            const glm::vec2 edge = r.centreM + side.normal * side.halfAcross + side.along * (-side.length * 0.5f + step * (float(i) + 0.5f));
            const glm::vec2 probe = edge + side.normal * kProbeM;
            const glm::vec3 p{probe.x, 0.0f, probe.y};
            const bool open = !isOnRoad(world, p) && !onAnySlab(world, p);
            if (open && runStart < 0) runStart = i;
            if (!open) flush(i);
        }
        flush(steps);
    }
}

}  // namespace

std::vector<SensorBox> offRoadSensorBoxes(const WorldAsset& world) {
    std::vector<SensorBox> out;
    for (const Slab& s : world.slabs) {
        // Kept in from the kerb only on the sides that face a road: where slabs meet each
        // other their sensors meet too.
        const glm::vec2 ax = axisX(s.rect.headingDegrees), az = axisZ(s.rect.headingDegrees);
        const glm::vec2 half = s.rect.sizeM * 0.5f;
        auto facesRoad = [&](glm::vec2 normal, glm::vec2 along, float out, float length) {
            for (float t : {-0.45f, -0.25f, 0.0f, 0.25f, 0.45f}) {
                const glm::vec2 q = s.rect.centreM + normal * (out + 0.1f) + along * (t * length);
                if (isOnRoad(world, {q.x, 0.0f, q.y})) return true;
            }
            return false;
        };
        const float inLow = facesRoad(-ax, az, half.x, s.rect.sizeM.y) ? kKerbInsetM : 0.0f;
        const float inHigh = facesRoad(ax, az, half.x, s.rect.sizeM.y) ? kKerbInsetM : 0.0f;
        const float inBack = facesRoad(-az, ax, half.y, s.rect.sizeM.x) ? kKerbInsetM : 0.0f;
        const float inFront = facesRoad(az, ax, half.y, s.rect.sizeM.x) ? kKerbInsetM : 0.0f;
        const glm::vec2 size{s.rect.sizeM.x - inLow - inHigh, s.rect.sizeM.y - inBack - inFront};
        if (size.x <= 0.1f || size.y <= 0.1f) continue;
        const glm::vec2 centre = s.rect.centreM + ax * ((inLow - inHigh) * 0.5f) + az * ((inBack - inFront) * 0.5f);
        out.push_back({{centre.x, kOffRoadSensorTopM * 0.5f, centre.y}, {size.x, kOffRoadSensorTopM, size.y}, s.rect.headingDegrees});
    }
    for (const RoadArea& area : world.roadAreas) rimStrips(world, area, out);
    return out;
}

std::vector<StopLineSensor> stopLineSensors(const engine::LaneNetwork& lanes) {
    std::vector<StopLineSensor> out;
    for (std::size_t i = 0; i < lanes.stopLines.size(); ++i) {
        const engine::StopLine& line = lanes.stopLines[i];
        if (!lanes.usable(line.lane) || line.light.empty()) continue;
        // From the line on along its direction: a line at the lane's very end has no lane past it.
        const engine::LanePoint onLine = lanes.at(line.lane, lanes.stopDistance(static_cast<int>(i)));
        engine::LanePoint p = onLine;
        p.position += onLine.direction * (kStopLinePastM + kStopLineDepthM * 0.5f) +
                      glm::vec3(onLine.direction.z, 0.0f, -onLine.direction.x) * kStopLineTowardsKerbM;
        out.push_back({{{p.position.x, kStopLineHeightM * 0.5f, p.position.z},
                        {kStopLineWidthM, kStopLineHeightM, kStopLineDepthM},
                        glm::degrees(std::atan2(p.direction.x, p.direction.z))},
                       line.light});
    }
    return out;
}

bool sensorBoxContains(const SensorBox& box, glm::vec3 point, float growM) {
    GroundRect rect{{box.centreM.x, box.centreM.z}, {box.sizeM.x + 2.0f * growM, box.sizeM.z + 2.0f * growM}, box.headingDegrees};
    return rectContains(rect, point);
}

}  // namespace game
