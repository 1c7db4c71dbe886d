#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/RenderHandles.h"
#include "game/world/WorldAsset.h"
#include "game/world/WorldMesh.h"

namespace engine {
class Renderer;
class SceneBuilder;
}

namespace game {

// Builds a world from its data under its own object when it is created: the merged scenery
// meshes, the ground as one triangle-mesh collider, the obstacles (tagged "Engel") as box
// colliders, a post with lamp objects per traffic light, the traffic's lane network and the
// named start places. Templates of the driving scene hold one of these per world; a copy of
// the template builds the whole world.
//
// Children made: "Scenery" (meshes; "Scenery/ParkedCars/Group" the parked cars, by neighbours), "Ground", "Obstacles", "TrafficLights/<id>/{Red,Amber,
// Green}", "Traffic" (the lane network) and "Spawns/<name>". The traffic parts are made only
// when the traffic types are registered.
//
// The level rules' sensors, made only when their types are registered (so this module does not
// depend on the rules): "RoadSensors/RoadCheck" trigger boxes off the road (RoadSensors.h), and
// at every stop line a "LightGreen" box under the post's Green lamp and a "LightRed" box under
// its Red lamp, so that only the sensor of the colour shown is in the physics world.
class WorldBuilder : public engine::Component {
public:
    std::shared_ptr<WorldAsset> world;

    // False before the world was built (no world, or not yet created).
    bool built() const { return built_; }
    // Distinct mesh and material pairs drawn: the draw calls the world costs.
    int drawBatches() const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    void build();
    void buildMeshes(engine::Object& root);
    void showParkedCars(engine::Renderer& renderer, engine::Object& scenery, const std::vector<ParkedCarPlace>& cars,
                        const std::shared_ptr<engine::Material>& lit);
    void buildColliders(engine::Object& root);
    void buildLightsAndPlaces(engine::Object& root);
    void buildSensors(engine::Object& root, engine::SceneBuilder& builder, engine::Object* lightRoot);

    std::vector<engine::MeshHandle> meshes_;  // every mesh made, destroyed with the world
    engine::MeshHandle lampMeshes_[3];         // lit lamps by colour: red, amber, green
    std::shared_ptr<engine::Material> lampMaterial_;
    bool built_ = false;
};

}  // namespace game
