/*
 * Ties the names used in scene data to the members of the traffic types. Each entry pairs a text
 * name with a member pointer, so the text is what content depends on: changing it breaks existing
 * data, while renaming a member only means changing its pointer here. Many names drop the unit
 * that the member's name carries, so the unit has to be looked up there. No value is checked here;
 * that is left to the components.
 */
#include "engine/traffic/TrafficTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/traffic/LaneNetwork.h"
#include "engine/traffic/TrafficCar.h"
#include "engine/traffic/TrafficLight.h"
#include "engine/traffic/TrafficNetwork.h"
#include "engine/traffic/TrafficSpawner.h"

namespace engine {

void registerTrafficTypes(TypeRegistry& types) {
    // The one asset among these types; a TrafficNetwork refers to it through its own "lanes"
    // field.
    types.asset<LaneNetwork>("LaneNetwork").field("lanes", &LaneNetwork::lanes).field("stopLines", &LaneNetwork::stopLines);
    // The three sizes are in metres. TrafficNetwork puts its defaults in place of values out of
    // range when it prepares its lanes, so a bad number here does not stop loading.
    types.component<TrafficNetwork>("TrafficNetwork")
        .field("lanes", &TrafficNetwork::lanes)
        .field("playerTag", &TrafficNetwork::playerTag)
        .field("carLength", &TrafficNetwork::carLengthMeters)
        .field("carWidth", &TrafficNetwork::carWidthMeters)
        .field("clearance", &TrafficNetwork::clearanceMeters);
    // A stop line finds its light by comparing its own text with "id", so the two must match
    // exactly, including case.
    types.component<TrafficLight>("TrafficLight")
        .field("id", &TrafficLight::id)
        .field("greenSeconds", &TrafficLight::greenSeconds)
        .field("amberSeconds", &TrafficLight::amberSeconds)
        .field("redSeconds", &TrafficLight::redSeconds)
        .field("offsetSeconds", &TrafficLight::offsetSeconds)
        .field("greenObject", &TrafficLight::greenObject)
        .field("amberObject", &TrafficLight::amberObject)
        .field("redObject", &TrafficLight::redObject)
        .field("phaseOf", &TrafficLight::phaseOf)
        .field("crossing", &TrafficLight::crossing);
    // Lengths and gaps are in metres, accelerations and braking in m/s², and "timeGap" in seconds.
    types.component<TrafficCar>("TrafficCar")
        .field("network", &TrafficCar::network)
        .field("lane", &TrafficCar::lane)
        .field("distance", &TrafficCar::distanceMeters)
        .field("speedFactor", &TrafficCar::speedFactor)
        .field("acceleration", &TrafficCar::accelerationMps2)
        .field("comfortBraking", &TrafficCar::comfortBrakingMps2)
        .field("maxBraking", &TrafficCar::maxBrakingMps2)
        .field("length", &TrafficCar::lengthMeters)
        .field("width", &TrafficCar::widthMeters)
        .field("height", &TrafficCar::heightMeters)
        .field("rideHeight", &TrafficCar::rideHeightMeters)
        .field("standstillGap", &TrafficCar::standstillGapMeters)
        .field("timeGap", &TrafficCar::timeGapSeconds)
        .field("stopMargin", &TrafficCar::stopMarginMeters)
        .field("playerLength", &TrafficCar::playerLengthMeters)
        .field("playerHalfWidth", &TrafficCar::playerHalfWidthMeters)
        .field("wheels", &TrafficCar::wheels)
        .field("wheelRadius", &TrafficCar::wheelRadiusMeters);
    // Distances are in metres and "cone" in degrees. The spawner clamps "count" and
    // "attemptsPerStep" itself in each physics step that has prepared lanes.
    types.component<TrafficSpawner>("TrafficSpawner")
        .field("network", &TrafficSpawner::network)
        .field("templates", &TrafficSpawner::templates)
        .field("count", &TrafficSpawner::count)
        .field("radius", &TrafficSpawner::radiusMeters)
        .field("minSpawnDistance", &TrafficSpawner::minSpawnDistanceMeters)
        .field("despawnDistance", &TrafficSpawner::despawnDistanceMeters)
        .field("initialMinDistance", &TrafficSpawner::initialMinDistanceMeters)
        .field("minSpacing", &TrafficSpawner::minSpacingMeters)
        .field("attemptsPerStep", &TrafficSpawner::attemptsPerStep)
        .field("cone", &TrafficSpawner::coneDegrees);
}

}  // namespace engine
