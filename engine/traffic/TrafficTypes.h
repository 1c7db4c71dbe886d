#pragma once

namespace engine {

class TypeRegistry;

// Registers the LaneNetwork asset and the TrafficNetwork, TrafficLight, TrafficCar and
// TrafficSpawner components for scene data.
void registerTrafficTypes(TypeRegistry& types);

}  // namespace engine
