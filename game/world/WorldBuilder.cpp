/*
 * Turns a prepared world into live objects, once, when the component awakes. Meshes come first,
 * because they fill the lamp meshes and material that the traffic-light step later hangs on each
 * post; colliders follow, then the posts, start places, lane network and sensors. Scenery and
 * colliders are made directly as objects, while the lights, places and sensors are described as
 * JSON and made by a SceneBuilder. Without a render service the drawing parts are skipped and the
 * rest is still built. Every mesh handle made is kept in one list, which onDestroy() hands back to
 * the renderer.
 */
#include "game/world/WorldBuilder.h"

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/traffic/LaneNetwork.h"
#include "game/shared/Constants.h"
#include "game/world/RoadSensors.h"
#include "game/world/PropMeshes.h"
#include "game/world/WorldGeometry.h"

namespace game {

namespace {

engine::Json vec3(glm::vec3 v) { return engine::Json::array({v.x, v.y, v.z}); }

// The index is shared with lampMeshes_ and geometry.litLamps, and the names must match the child
// objects given to each post.
const char* const kLampNames[3] = {"Red", "Amber", "Green"};
// Side of the map squares by which obstacle boxes are grouped.
constexpr float kPatchM = 60.0f;
constexpr int kMaxPerGroup = 200;
// Parked cars are drawn in groups of those standing in one such square.
constexpr float kParkedCarCellM = 12.0f;

bool axisAligned(float headingDegrees) {
    const float r = std::fmod(std::fabs(headingDegrees), 90.0f);
    return r < 0.01f || r > 89.99f;
}

// Only right for headings axisAligned() accepts. An odd number of quarter turns swaps width and
// depth: 270 gives 3 and -90 gives -1, whose remainder is not 0 either, so both swap; 180 gives 2
// and keeps the size.
glm::vec3 turnedSize(glm::vec3 size, float headingDegrees) {
    const long quarter = std::lround(headingDegrees / 90.0f);
    return quarter % 2 ? glm::vec3(size.z, size.y, size.x) : size;
}

// A trigger box with one sensor component, placed in world space.
engine::Json sensorObject(const char* name, const SensorBox& box, const char* sensorType) {
    // The position is read relative to the parent the template is built under, so a caller that
    // hangs the box under a moved object must place it again afterwards.
    return {{"name", name},
            {"position", vec3(box.centreM)},
            {"rotation", vec3({0.0f, box.headingDegrees, 0.0f})},
            {"components", engine::Json::array({{{"type", "TriggerVolume"}, {"size", vec3(box.sizeM)}}, {{"type", sensorType}}})}};
}

}  // namespace

void WorldBuilder::awake() { build(); }

void WorldBuilder::build() {
    // With no world this leaves built_ false, so built() goes on reporting that nothing stands.
    if (built_ || !world) return;
    if (!world->prepared()) {
        // Preparing must come before any geometry is asked for, both because it repairs the
        // records and because it drops the geometry cache.
        for (const std::string& problem : world->prepare()) runtime().log().warning("world " + world->path + ": " + problem);
    }
    engine::Object& root = object();
    // buildMeshes() has to stay ahead of buildLightsAndPlaces(), which takes a missing
    // lampMaterial_ to mean that no lamps are to be drawn.
    buildMeshes(root);
    buildColliders(root);
    buildLightsAndPlaces(root);
    built_ = true;
}

void WorldBuilder::buildMeshes(engine::Object& root) {
    auto* render = runtime().service<engine::RenderSystem>();
    if (!render) return;  // a run without drawing still gets the physical world
    engine::Renderer& renderer = render->renderer();
    const WorldGeometry& geometry = worldGeometry(*world);

    auto material = [](float emission) {
        auto m = std::make_shared<engine::Material>();
        m->emission = emission;
        return m;
    };
    // Uploads one mesh and adds a renderer for it to `holder`. Several calls may share a holder,
    // each adding its own component. Empty data adds nothing, and a refused mesh costs only that
    // part of the scenery, with a warning.
    auto show = [&](engine::Object& holder, const engine::MeshData& data, const std::shared_ptr<engine::Material>& mat) {
        if (data.empty()) return;
        engine::MeshHandle mesh = renderer.createMesh(data);
        if (!mesh) {
            runtime().log().warning("world " + world->path + ": a mesh of " + std::to_string(data.triangleCount()) +
                                    " triangles was refused");
            return;
        }
        // Noted as soon as it exists, so that onDestroy() can release it.
        meshes_.push_back(mesh);
        auto& drawn = holder.addComponent<engine::MeshRenderer>();
        drawn.mesh = mesh;
        drawn.material = mat;
    };
    engine::Object& scenery = runtime().createObject("Scenery", &root);
    {
        // Made for the upload and let go after it: the renderer keeps the only copy.
        const WorldMeshes meshes = buildWorldMeshes(*world);
        // Solid and detail share this material, as do the parked cars; only the glow needs one of
        // its own, for its emission.
        const std::shared_ptr<engine::Material> lit = material(0.0f);
        show(scenery, meshes.solid, lit);
        show(scenery, meshes.detail, lit);
        show(scenery, meshes.glow, material(0.8f));
        // The car places are passed by reference and pointed to while the groups are made, so this
        // call must stay inside the block that owns `meshes`.
        showParkedCars(renderer, scenery, meshes.parkedCars, lit);
    }

    // One shared mesh per lamp colour: every post's lamp of that colour is one instanced draw.
    if (world->lights.empty()) return;
    lampMaterial_ = material(1.0f);
    for (int i = 0; i < 3; ++i) {
        lampMeshes_[i] = renderer.createMesh(geometry.litLamps[i]);
        // A refused lamp mesh leaves its slot empty, and the posts then skip that colour.
        if (lampMeshes_[i]) meshes_.push_back(lampMeshes_[i]);
    }
}

// Sorts the cars into squares, then merges each square's cars into one near and one far mesh,
// drawn by one object at the middle of the group.
void WorldBuilder::showParkedCars(engine::Renderer& renderer, engine::Object& scenery, const std::vector<ParkedCarPlace>& cars,
                                  const std::shared_ptr<engine::Material>& lit) {
    if (cars.empty()) return;
    // Neighbours share a mesh and switch looks together: a hundred cars of a hundred paints as
    // a hundred meshes would cost a draw each.
    std::map<std::pair<int, int>, std::vector<const ParkedCarPlace*>> cells;
    for (const ParkedCarPlace& car : cars) {
        // The fourth column of the frame is the car's position.
        const glm::vec3 at(car.frame[3]);
        // floor() keeps the squares even across zero: x = -3 gives -0.25 and so square -1, where a
        // plain cast would give 0 and join it with the cars at x = 3.
        cells[{static_cast<int>(std::floor(at.x / kParkedCarCellM)), static_cast<int>(std::floor(at.z / kParkedCarCellM))}]
            .push_back(&car);
    }
    engine::Object& parked = runtime().createObject("ParkedCars", &scenery);
    for (const auto& [cell, inCell] : cells) {
        // The mean of the car positions, not the middle of the square. No cell is empty, so the
        // division below is never by zero.
        glm::vec3 centre(0.0f);
        for (const ParkedCarPlace* car : inCell) centre += glm::vec3(car->frame[3]);
        centre /= float(inCell.size());
        // Vertices are stored relative to the centre and the object is moved there, so the two
        // cancel out. Cars at x = 2 and x = 8 have their centre at 5 and go into the mesh at -3
        // and 3.
        const glm::mat4 fromCentre = glm::translate(glm::mat4(1.0f), -centre);
        engine::MeshData nearLook, farLook;
        for (const ParkedCarPlace* car : inCell) {
            appendParkedCar(nearLook, fromCentre * car->frame, car->paint, false);
            appendParkedCar(farLook, fromCentre * car->frame, car->paint, true);
        }
        engine::Object& group = runtime().createObject("Group", &parked);
        group.transform().localPosition = centre;
        auto& drawn = group.addComponent<engine::MeshRenderer>();
        drawn.material = lit;
        drawn.mesh = renderer.createMesh(nearLook);
        drawn.farMesh = renderer.createMesh(farLook);
        // The look switches by the group's centre, so the switch moves out by more than half a
        // square's diagonal: no car of the group is then nearer than its plainer look is made for.
        drawn.farFromM = kParkedCarFarFromM + kParkedCarCellM * 0.75f;
        // Both looks are separate uploads, so both handles must be noted for release.
        for (engine::MeshHandle mesh : {drawn.mesh, drawn.farMesh})
            if (mesh) meshes_.push_back(mesh);
    }
}

// Makes one mesh collider for the ground and box colliders for the obstacles. It needs no
// renderer, so it works the same in a run without drawing.
void WorldBuilder::buildColliders(engine::Object& root) {
    const WorldColliders& colliders = worldGeometry(*world).colliders;
    engine::Object& ground = runtime().createObject("Ground", &root);
    if (!colliders.groundIndices.empty()) {
        auto& c = ground.addComponent<engine::Collider>();
        c.shape = "mesh";
        c.setMesh(colliders.groundVertices, colliders.groundIndices);
    }
    engine::Object& obstacles = runtime().createObject("Obstacles", &root);
    obstacles.tag = std::string(Constants::obstacleTag);
    // A static body holds at most kMaxPerGroup boxes, so the boxes go into groups, one per
    // patch of the map: each group's body then also has a small bounding box.
    std::map<std::pair<int, int>, std::vector<const ObstacleBox*>> patches;
    for (const ObstacleBox& box : colliders.obstacles) {
        // Floored for the same reason as the car squares: x = -10 falls in patch -1 and x = 130 in
        // patch 2.
        const int px = static_cast<int>(std::floor(box.centreM.x / kPatchM));
        const int pz = static_cast<int>(std::floor(box.centreM.z / kPatchM));
        patches[{px, pz}].push_back(&box);
    }
    for (const auto& [patch, boxes] : patches) {
        engine::Object* group = nullptr;
        int inGroup = 0;
        for (const ObstacleBox* box : boxes) {
            // Opens a group for the patch's first box and again whenever one is full: 450 aligned
            // boxes in a patch give groups of 200, 200 and 50.
            if (!group || inGroup == kMaxPerGroup) {
                group = &runtime().createObject("Group", &obstacles);
                group->tag = obstacles.tag;
                inGroup = 0;
            }
            engine::Object* holder = group;
            glm::vec3 size = box->sizeM;
            glm::vec3 centre = box->centreM;
            if (axisAligned(box->headingDegrees)) {
                // The group object is never moved or turned, so an aligned box keeps its centre
                // and takes its quarter turn as swapped sides.
                size = turnedSize(size, box->headingDegrees);
            } else {
                // A turned box needs an object of its own to carry the turn.
                holder = &runtime().createObject("Obstacle", &obstacles);
                holder->tag = obstacles.tag;
                holder->transform().localPosition = centre;
                holder->transform().setLocalEulerDegrees({0.0f, box->headingDegrees, 0.0f});
                // The holder now stands at the box's centre, so leaving the offset in the collider
                // would apply it twice.
                centre = glm::vec3(0.0f);
            }
            auto& c = holder->addComponent<engine::Collider>();
            c.shape = "box";
            c.center = centre;
            c.size = size;
            // Boxes on a holder of their own do not use up room in the group.
            if (holder == group) ++inGroup;
        }
    }
}

// Describes posts and start places as JSON, builds them, then adds sensors and lamp meshes to the
// finished posts. Posts are made even when the TrafficLight type is not registered; they then lack
// the component.
void WorldBuilder::buildLightsAndPlaces(engine::Object& root) {
    engine::TypeRegistry& types = runtime().types();
    const bool lightTypes = types.find("TrafficLight") != nullptr;
    const bool networkTypes = types.find("TrafficNetwork") != nullptr;

    std::set<std::string> ids;
    // All ids are gathered before any post is described, because a light may follow one that comes
    // later in the list.
    for (const LightPost& l : world->lights) ids.insert(l.id);
    engine::Json lights = engine::Json::array();
    for (const LightPost& l : world->lights) {
        engine::Json post{{"name", l.id},
                          {"id", "light:" + l.id},
                          {"position", vec3(l.positionM)},
                          {"rotation", vec3({0.0f, l.headingDegrees, 0.0f})},
                          {"children", engine::Json::array({{{"name", "Red"}}, {{"name", "Amber"}}, {{"name", "Green"}}})}};
        if (lightTypes) {
            engine::Json light{{"type", "TrafficLight"},
                               {"id", l.id},
                               {"greenSeconds", l.greenSeconds},
                               {"amberSeconds", l.amberSeconds},
                               {"redSeconds", l.redSeconds},
                               {"offsetSeconds", l.offsetSeconds},
                               {"crossing", l.crossing}};
            // A light that names itself or an id not in this world gets no phaseOf. The "#light:"
            // text refers to the "id" given to the post above, so the two prefixes must agree.
            if (!l.phaseOf.empty() && l.phaseOf != l.id && ids.count(l.phaseOf)) light["phaseOf"] = "#light:" + l.phaseOf;
            post["components"] = engine::Json::array({light});
        }
        lights.push_back(std::move(post));
    }
    engine::Json spawns = engine::Json::array();
    for (const SpawnPoint& s : world->spawns)
        spawns.push_back({{"name", s.name}, {"position", vec3(s.positionM)}, {"rotation", vec3({0.0f, s.headingDegrees, 0.0f})}});
    // One builder for all three, so a light's phaseOf finds its junction's first light.
    engine::SceneBuilder builder(runtime(), world->path);
    engine::Object* lightRoot = builder.buildTemplate({{"name", "TrafficLights"}, {"children", lights}}, &root);
    builder.buildTemplate({{"name", "Spawns"}, {"children", spawns}}, &root);
    if (networkTypes && !world->lanes.empty()) {
        builder.buildTemplate(
            {{"name", "Traffic"}, {"components", engine::Json::array({{{"type", "TrafficNetwork"}, {"lanes", world->lanes}}})}},
            &root);
    }
    // Comes before the return below, because the sensors are wanted even when nothing is drawn.
    buildSensors(root, builder, lightRoot);
    if (!lightRoot || !lampMaterial_) return;
    for (const auto& postHandle : lightRoot->children()) {
        engine::Object* post = postHandle.get();
        if (!post) continue;
        for (int i = 0; i < 3; ++i) {
            // Lamps are found by name, and each colour's mesh and the one material are shared by
            // all posts.
            engine::Object* lamp = post->child(kLampNames[i]);
            if (!lamp || !lampMeshes_[i]) continue;
            auto& drawn = lamp->addComponent<engine::MeshRenderer>();
            drawn.mesh = lampMeshes_[i];
            drawn.material = lampMaterial_;
        }
        // With no traffic to switch them, lights stand still, as if stuck: crossing ones on red.
        if (!lightTypes) {
            const LightPost* data = nullptr;
            for (const LightPost& l : world->lights)
                if (l.id == post->name) data = &l;
            // Indices follow kLampNames: 0 is red and 2 is green. Just one lamp stays active, so
            // amber is off.
            const int lit = data && data->crossing ? 0 : 2;
            for (int i = 0; i < 3; ++i)
                if (engine::Object* lamp = post->child(kLampNames[i])) lamp->setActive(i == lit);
        }
    }
}

// Adds off-road boxes under the root and stop-line boxes under the lamps. The first need only the
// world's records; the second also need the posts and a loaded lane network, so they come last and
// may be left out alone.
void WorldBuilder::buildSensors(engine::Object& root, engine::SceneBuilder& builder, engine::Object* lightRoot) {
    engine::TypeRegistry& types = runtime().types();
    // The sensors belong to the level rules; a world built without them (tools, tests of the
    // scenery) stays a plain world.
    if (types.find("RoadCheck")) {
        engine::Json boxes = engine::Json::array();
        for (const SensorBox& box : offRoadSensorBoxes(*world)) boxes.push_back(sensorObject("RoadCheck", box, "RoadCheck"));
        builder.buildTemplate({{"name", "RoadSensors"}, {"children", boxes}}, &root);
    }
    const bool green = types.find("LightGreen") != nullptr, red = types.find("LightRed") != nullptr;
    if (!lightRoot || (!green && !red) || world->lanes.empty()) return;
    engine::Result<std::shared_ptr<engine::Asset>> loaded = runtime().assets().load(world->lanes, typeid(engine::LaneNetwork));
    // Null when the load failed or when the path holds another kind of asset; either way the world
    // stands without stop-line sensors.
    auto lanes = loaded ? std::dynamic_pointer_cast<engine::LaneNetwork>(loaded.value()) : nullptr;
    if (!lanes) {
        runtime().log().warning("world " + world->path + ": no stop-line sensors, the lanes did not load: " + loaded.error());
        return;
    }
    if (!lanes->prepared()) lanes->prepare();
    for (const StopLineSensor& sensor : stopLineSensors(*lanes)) {
        // The sensor names its light by id, which is also the post's object name. A stop line
        // whose light has no post here is skipped.
        engine::Object* post = lightRoot->child(sensor.light);
        if (!post) continue;
        // Under the lamp of its colour: the light switches the lamp, and with it the sensor.
        for (const auto& [lamp, type, wanted] : {std::tuple{"Green", "LightGreen", green}, std::tuple{"Red", "LightRed", red}}) {
            engine::Object* lampObject = post->child(lamp);
            if (!wanted || !lampObject) continue;
            engine::Object* made = builder.buildTemplate(sensorObject(type, sensor.box, type), lampObject);
            if (!made) continue;
            // The box centre is in world space, but the template placed it relative to the lamp.
            // Under an unturned post at (100, 0, 50) a centre of (90, 1, 40) would land at (190,
            // 1, 90), so position and rotation are set again in world terms.
            made->transform().setPosition(sensor.box.centreM);
            made->transform().setRotation(engine::Transform::fromEulerDegrees({0.0f, sensor.box.headingDegrees, 0.0f}));
        }
    }
}

// Renderers sharing both mesh and material count once, so many lit green lamps add one.
// Switched-off lamps are left out, so the number can change as the lights do. Far meshes are not
// looked at.
int WorldBuilder::drawBatches() const {
    std::set<std::pair<std::uint64_t, const engine::Material*>> batches;
    for (engine::MeshRenderer* r : object().getComponentsInChildren<engine::MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->mesh) continue;
        // The slot fills the upper 32 bits and the generation the lower, so a reused slot does not
        // pass for the mesh that held it before.
        batches.insert({(std::uint64_t(r->mesh.slot) << 32) | r->mesh.generation, r->material.get()});
    }
    return static_cast<int>(batches.size());
}

void WorldBuilder::onDestroy() {
    if (auto* render = runtime().service<engine::RenderSystem>()) {
        // Shared lamp meshes were noted once, when made, so each is destroyed once however many
        // posts show it. Without a render service the handles are simply forgotten.
        for (engine::MeshHandle mesh : meshes_) render->renderer().destroyMesh(mesh);
    }
    meshes_.clear();
}

}  // namespace game
