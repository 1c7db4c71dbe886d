#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/AssetCache.h"
#include "engine/core/Automation.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/MotionHistory.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

struct RuntimeConfig {
    std::filesystem::path contentDir;
    std::uint32_t seed = 1;
    // Scene files by build index, relative to the content folder. Empty: read
    // "scenes/build.json" (a JSON array of paths) from the content folder.
    std::vector<std::string> buildScenes;
};

// Owns every scene object and component, runs the frame, loads scenes. One per program (tests
// make their own); nothing in the engine reaches it through a global.
//
// Frame order: input → physics steps (fixedUpdate, simulation, trigger and contact events) →
// update → routines and invokes → lateUpdate → tweens → render → end-of-frame routines →
// destruction of what was destroyed this frame → a requested scene change.
class Runtime {
public:
    Runtime(RuntimeConfig config, Log& log);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Log& log() { return log_; }
    TypeRegistry& types() { return types_; }
    AssetCache& assets() { return assets_; }
    // The fields of the automation state line and the game's own script steps.
    Automation& automation() { return automation_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    // The step poses of what moves in physics steps, for the picture.
    MotionHistory& motion() { return motion_; }
    const MotionHistory& motion() const { return motion_; }
    const std::filesystem::path& contentDir() const { return config_.contentDir; }
    // The seed of this run, for a module that keeps a random stream of its own, so its draws
    // replay with the run's seed without shifting anyone else's.
    std::uint32_t seed() const { return config_.seed; }

    // ---- the frame
    void frame(float realSeconds);

    // ---- objects
    Object& createObject(std::string name, Object* parent = nullptr);
    // The target reads as absent at once; hooks run and memory is freed at the end of the frame.
    void destroy(Object& object);
    void destroy(Component& component);
    // Copies a template into the active scene. nullptr (and an error in the log) if it fails.
    Object* instantiate(const Template& source, Object* parent = nullptr);
    Object* instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                        Object* parent = nullptr);
    // The object survives every later scene load.
    void keepAcrossLoads(Object& object);

    std::vector<Object*> roots() const;
    Object* findObject(std::string_view name) const;  // first active object with that name
    // Every active object with the tag, in creation order.
    std::vector<Object*> findObjectsWithTag(std::string_view tag) const;
    // "Canvas/Main/Play", "Canvas/List/Cell[1]": see ObjectPath.h.
    Object* findByPath(std::string_view path) const;
    std::string pathOf(const Object& object) const;
    // First component of type T on an active object of the loaded scenes.
    template <class T>
    T* findComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const;

    // ---- operations by name
    // Calls "Component.Operation" on the object; false if there is no such component/operation.
    bool callOperation(Object& object, std::string_view binding);
    bool callOperation(Component& component, std::string_view operation);
    // The same with the arguments of a binding in data (a JSON array); false also when they do
    // not fit the operation.
    bool callOperation(Object& object, std::string_view binding, const Json& arguments);
    // The host bridge's answers: `operation(text)` on every component of the named object that
    // has it. False when there is no such object or no component answers.
    bool sendMessage(std::string_view objectName, std::string_view operation, const std::string& text);

    // ---- scenes
    int activeScene() const { return activeScene_; }
    int sceneCount() const { return static_cast<int>(config_.buildScenes.size()); }
    // Replaces the loaded scene at the end of this frame.
    void loadScene(int buildIndex);
    void reloadActiveScene() { loadScene(activeScene_); }
    // Loads over several frames; the new scene replaces the old one when progress reaches 1.
    std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
    // Replaces the scene right now (start-up and tests). Fails when the file cannot be read.
    Result<> loadSceneNow(int buildIndex);
    // Builds a scene from a file path (tests, tools); added to the loaded objects.
    Result<> loadSceneFile(const std::filesystem::path& file, int buildIndex);

    // ---- engine modules
    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        services_[typeid(T)] = &ref;
        return ref;
    }
    // Anything a component may need to reach (the settings store, the audio device).
    template <class T>
    void provide(T* service) { services_[typeid(T)] = service; }
    template <class T>
    T* service() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // ---- physics events, delivered after a step to every component of `self`'s object
    void sendTriggerEnter(Object& self, Object& other);
    void sendTriggerExit(Object& self, Object& other);
    void sendContactBegin(Object& self, Object& other);

    // ---- used by Component and Object
    void startRoutine(Component& owner, Routine routine);
    void stopRoutines(Component& owner);
    void invokeLater(Component& owner, std::string operation, float delaySeconds);
    void objectActivationChanged(Object& object, bool nowActive);
    void componentEnabledChanged(Component& component);
    void componentAttached(Component& component);
    void setParent(Object& object, Object* parent);
    std::size_t liveObjectCount() const;
    SlotTable& slots() { return slots_; }
    // Versions of cached world transforms: unique across objects, so a child's cache can tell
    // its parent's, or a new parent's, from the one it was made with.
    std::uint64_t nextTransformVersion() { return ++transformVersions_; }
    // A stretch of reads in which no transform is written (see TransformScan): inside it each
    // world transform is checked against its local values and its parents once, not on every
    // read, so siblings do not check their shared parents again. 0 outside a scan.
    std::uint64_t transformScan() const { return transformScan_; }
    // The same, for a transform to keep and read without a call.
    const std::uint64_t& transformScanValue() const { return transformScan_; }

    // Scene loading creates objects in batches: awake and onEnable run once every object and
    // reference of the batch exists.
    void beginBatch();
    void endBatch();

private:
    struct ScheduledRoutine;
    struct Invocation {
        Handle<Component> owner;
        std::string operation;
        double dueTime;
    };
    enum class Phase { Idle, Fixed, Update, Routines, Late, Tweens, Render, EndOfFrame };

    void activate(Component& c);
    void deactivate(Component& c);
    void flushStarts();
    void runRoutines(bool endOfFrame);
    void resumeRoutine(ScheduledRoutine& routine);
    void sweepRoutines();
    Result<> replaceScene(int buildIndex, const Json& document, const std::string& file);
    void runInvocations();
    void finishDestruction();
    void markDestroyed(Object& object);
    void unloadScenes();
    void advanceAsyncLoad();
    // Calls a per-step or per-frame hook on every live component of that hook's list.
    template <class F>
    void runHook(std::size_t list, std::uint8_t hook, F&& f);
    void collectRoots(std::vector<Object*>& out) const;

    RuntimeConfig config_;
    Log& log_;
    SlotTable slots_;
    TypeRegistry types_;
    AssetCache assets_;
    Automation automation_;
    Time time_;
    Random random_;
    MotionHistory motion_;
    Phase phase_ = Phase::Idle;

    std::vector<std::unique_ptr<Object>> objects_;        // every object, in creation order
    std::vector<Handle<Object>> rootOrder_;                 // roots in scene order
    std::vector<Component*> components_;                   // every component, in creation order
    // Per hook, the components not yet known to lack it (in creation order), so a frame does
    // not visit every image and label of the interface three times over.
    static constexpr std::size_t kFixedList = 0, kUpdateList = 1, kLateList = 2;
    std::vector<Component*> hookLists_[3];
    std::vector<Handle<Component>> startQueue_;
    std::vector<Component*> batch_;
    int batchDepth_ = 0;
    bool destructionPending_ = false;

    std::vector<std::unique_ptr<ScheduledRoutine>> routines_;
    std::vector<Invocation> invocations_;

    int activeScene_ = -1;
    int pendingScene_ = -1;
    std::shared_ptr<SceneLoad> asyncLoad_;
    int asyncLoadFrames_ = 0;
    std::optional<Json> asyncDocument_;
    double physicsAccumulator_ = 0.0;
    std::uint64_t transformVersions_ = 0;
    std::uint64_t transformScan_ = 0;
    std::uint64_t transformScans_ = 0;
    friend class TransformScan;
    int freedMemoryFrames_ = 0;  // frames until freed memory is handed back after a load

    std::vector<std::unique_ptr<System>> systems_;
    std::map<std::type_index, void*> services_;
};

template <class T>
std::vector<T*> Runtime::findComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : components_) {
        if (c->destroyed_) continue;
        if (!includeInactive && !c->object().activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

template <class T>
T* Runtime::findComponent(bool includeInactive) const {
    for (Component* c : components_) {
        if (c->destroyed_) continue;
        if (!includeInactive && !c->object().activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

// Marks a stretch of transform reads with no write among them (the physics step finding which
// bodies moved): a local field written, or an object reparented, inside the scope may go unseen
// until it ends. Scans do not nest.
class TransformScan {
public:
    explicit TransformScan(Runtime& runtime) : runtime_(runtime) { runtime_.transformScan_ = ++runtime_.transformScans_; }
    ~TransformScan() { runtime_.transformScan_ = 0; }
    TransformScan(const TransformScan&) = delete;
    TransformScan& operator=(const TransformScan&) = delete;

private:
    Runtime& runtime_;
};

}  // namespace engine
