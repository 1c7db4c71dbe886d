/*
 * Advances a world of objects and components frame by frame and decides when each of their hooks
 * may run. Attaching a component leads through activate, which runs awake and onEnable and queues
 * the start; flushStarts empties that queue ahead of the fixed and update passes. Destroying only
 * sets flags and empties handles, so raw pointers stay usable until finishDestruction runs the
 * last hooks and frees memory. Hooks can create, destroy or switch things at nearly any point,
 * which is why loops here go by index, copy handles first or swap a queue out before calling them.
 * Routines and delayed operations belong to a component and end with it.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/FreedMemory.h"
#include "engine/core/JsonFile.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/SceneBuilder.h"

namespace engine {

// Held by unique_ptr because the coroutine's promise keeps a pointer to `task`: the address must
// not change when routines_ grows.
struct Runtime::ScheduledRoutine {
    Handle<Component> owner;
    const Component* ownerAddress = nullptr;
    Routine routine;
    detail::RoutineTask task;
    std::uint64_t waitFrame = 0;  // frame in which the current wait began
    double resumeTime = 0.0;
    bool cancelled = false;
    bool running = false;
};

// config_ is declared before assets_ and random_, so both can read it here. A given scene list
// wins over the file. Entries that are not strings are skipped and take no build index: ["a", 3,
// "b"] puts "b" at index 1.
Runtime::Runtime(RuntimeConfig config, Log& log)
    : config_(std::move(config)), log_(log), assets_(types_, log, config_.contentDir), random_(config_.seed) {
    if (config_.buildScenes.empty() && !config_.contentDir.empty()) {
        Result<Json> list = readJsonFile(config_.contentDir / "scenes/build.json");
        if (list && list->is_array()) {
            for (const auto& entry : *list) {
                if (entry.is_string()) config_.buildScenes.push_back(entry.get<std::string>());
            }
        } else if (!list) {
            log_.warning("no scene list: " + list.error());
        }
    }
}

Runtime::~Runtime() {
    // Objects go first so that their hooks may still reach systems and services.
    for (auto& object : objects_) {
        // markDestroyed only sets flags and empties slots, so objects_ keeps its size during this
        // loop.
        if (!object->destroyed_) markDestroyed(*object);
    }
    finishDestruction();
    routines_.clear();
    systems_.clear();
}

// ---------------------------------------------------------------- frame

void Runtime::frame(float realSeconds) {
    time_.frameCount++;
    time_.unscaledDeltaTime = realSeconds;
    // With a timeScale of 0 the scaled clock stands still, so no physics time is added and waits
    // in seconds do not progress, but update and render still run each frame.
    time_.deltaTime = realSeconds * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += realSeconds;

    phase_ = Phase::Idle;
    for (auto& system : systems_) system->input(*this);
    flushStarts();

    phase_ = Phase::Fixed;
    // Repeated float sums can land just below a full step; the tolerance counts those as full. The
    // accumulator may then drop slightly below zero, which the clamp on stepBlend absorbs.
    static constexpr double kEpsilon = 1e-9;
    physicsAccumulator_ += time_.deltaTime;
    int steps = 0;
    // With a step of 0.02, an empty accumulator and a frame of 0.05, two steps run if the limit
    // allows; 0.01 remains and stepBlend becomes 0.5. The step limit also ends the loop when
    // fixedDeltaTime is 0.
    while (physicsAccumulator_ + kEpsilon >= time_.fixedDeltaTime && steps < time_.maxStepsPerFrame) {
        // Repeated for every step, so a component created by one step has started before the next
        // step's fixedUpdate.
        flushStarts();
        motion_.beginStep();
        runHook(kFixedList, Component::kFixedUpdateHook, [](Component& c) { c.fixedUpdate(); });
        for (auto& system : systems_) system->physicsStep(*this, time_.fixedDeltaTime);
        motion_.endStep();
        physicsAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
    }
    // After a long stall the world does not try to catch up for seconds: the rest is dropped.
    if (steps == time_.maxStepsPerFrame && physicsAccumulator_ > time_.fixedDeltaTime) physicsAccumulator_ = 0.0;
    if (time_.fixedDeltaTime > 0.0f) {
        time_.stepBlend = static_cast<float>(std::clamp(physicsAccumulator_ / time_.fixedDeltaTime, 0.0, 1.0));
    }

    // Starts what the physics steps created, so that it takes part in this frame's update.
    flushStarts();
    phase_ = Phase::Update;
    runHook(kUpdateList, Component::kUpdateHook, [](Component& c) { c.update(); });

    phase_ = Phase::Routines;
    runRoutines(false);
    runInvocations();

    phase_ = Phase::Late;
    runHook(kLateList, Component::kLateUpdateHook, [](Component& c) { c.lateUpdate(); });

    phase_ = Phase::Tweens;
    for (auto& system : systems_) system->tweens(*this, time_.deltaTime, time_.unscaledDeltaTime);
    phase_ = Phase::Render;
    for (auto& system : systems_) system->render(*this);

    phase_ = Phase::EndOfFrame;
    runRoutines(true);
    phase_ = Phase::Idle;

    // Once a new scene's first two frames have made what they make, what its loading let go of
    // is given back, the templates only the last scene used with it.
    if (freedMemoryFrames_ > 0 && --freedMemoryFrames_ == 0) {
        assets_.forgetUnusedTemplates();
        returnFreedMemory();
    }
    finishDestruction();
    // Comes after finishDestruction, so hooks of objects destroyed this frame run before the scene
    // changes. The index is cleared before the load, because clearing it afterwards would wipe out
    // a request made during it.
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        pendingScene_ = -1;
        loadSceneNow(index);
    }
    advanceAsyncLoad();
}

// A component sits in the list until its lacksHooks_ has this hook's bit. The bit is read before
// the call, so one that is set during the call takes effect on the next pass.
template <class F>
void Runtime::runHook(std::size_t list, std::uint8_t hook, F&& f) {
    std::vector<Component*>& components = hookLists_[list];
    bool lacking = false;
    // Indexes, not iterators: hooks may add components. Those wait for their start anyway. A
    // component is never read after its hook ran, since that hook may have loaded a scene.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (c->lacksHooks_ & hook) {
            lacking = true;
            continue;
        }
        // Destroyed components stay in the list until finishDestruction, and new ones enter it
        // before their start, so both must be filtered here.
        if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->object_->activeInHierarchy()) continue;
        f(*c);
    }
    // Removal waits until the loop is over, since erasing inside it would shift the indexes.
    if (lacking) std::erase_if(components, [hook](Component* c) { return (c->lacksHooks_ & hook) != 0; });
}

// Each round swaps the queue out, so a start() that queues more components does not disturb the
// vector being walked; the outer loop repeats until nothing new is queued.
void Runtime::flushStarts() {
    while (!startQueue_.empty()) {
        std::vector<Handle<Component>> queue;
        queue.swap(startQueue_);
        for (auto& handle : queue) {
            Component* c = handle.get();
            if (!c) continue;
            // Cleared even when the start is skipped below, so that activate can queue the
            // component again once it is enabled and active.
            c->startQueued_ = false;
            if (c->started_ || !c->enabled_ || !c->awoken_ || !c->object_->activeInHierarchy()) continue;
            c->started_ = true;
            c->start();
        }
    }
}

// ---------------------------------------------------------------- objects

Object& Runtime::createObject(std::string name, Object* parent) {
    auto object = std::make_unique<Object>(*this, std::move(name));
    Object& ref = *object;
    // The object gets its slot before any Handle to it is made further down.
    slots_.add(ref);
    ref.scene_ = activeScene_;
    objects_.push_back(std::move(object));
    // A parent already marked destroyed is ignored, and the new object becomes a root.
    if (parent && !parent->destroyed_) {
        ref.parent_ = Handle<Object>(parent);
        parent->children_.push_back(Handle<Object>(ref));
        ref.activeInHierarchy_ = parent->activeInHierarchy();
    } else {
        rootOrder_.push_back(Handle<Object>(ref));
    }
    return ref;
}

// The object goes to the end of its new sibling list, even when the parent stays the same. Moving
// it to the root level leaves its scene_ unchanged.
void Runtime::setParent(Object& object, Object* parent) {
    Handle<Object> self(object);
    if (Object* old = object.parent()) {
        std::erase(old->children_, self);
    } else {
        std::erase(rootOrder_, self);
    }
    if (parent) {
        object.parent_ = Handle<Object>(parent);
        parent->children_.push_back(self);
        object.scene_ = parent->scene_;
    } else {
        object.parent_.reset();
        rootOrder_.push_back(self);
    }
    object.refreshActiveInHierarchy();
}

void Runtime::componentAttached(Component& c) {
    slots_.add(c);
    // typeid yields the most derived type only once construction is complete, so this must not be
    // called from the Component constructor.
    c.typeInfo_ = types_.find(typeid(c));
    components_.push_back(&c);
    // Which hooks the component lacks is not known yet, so it enters all three lists and runHook
    // prunes them later.
    for (auto& list : hookLists_) list.push_back(&c);
    if (batchDepth_ > 0) {
        batch_.push_back(&c);
    } else if (c.object_->activeInHierarchy()) {
        activate(c);
    }
}

void Runtime::beginBatch() { ++batchDepth_; }

// Only the end of the outermost batch activates anything. The list is swapped out and the depth is
// already 0, so components attached by an awake() are activated at once instead of joining this
// batch.
void Runtime::endBatch() {
    if (--batchDepth_ > 0) return;
    std::vector<Component*> batch;
    batch.swap(batch_);
    // All handles are made before the first hook runs, because an awake() may destroy a later
    // member of the batch.
    std::vector<Handle<Component>> handles(batch.begin(), batch.end());
    for (auto& handle : handles) {
        Component* c = handle.get();
        if (c && c->object_->activeInHierarchy()) activate(*c);
    }
}

// Brings a component as far as its state allows: awake once, onEnable on each enabling, start
// queued once. A disabled component still gets awake; the rest follows when
// componentEnabledChanged calls this again. Each flag is set before its hook, so a nested call
// from inside the hook does not repeat it.
void Runtime::activate(Component& c) {
    if (c.destroyed_) return;
    Handle<Component> self(c);
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
        // `self` is tested first because the hook may have destroyed the component, and then `c`
        // must not be read.
        if (!self || !c.object_->activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.enableNotified_) {
        c.enableNotified_ = true;
        c.onEnable();
        if (!self) return;
    }
    if (c.enabled_ && !c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(self);
    }
}

// onDisable runs only if onEnable did, which keeps the two paired. Routines are cancelled in
// either case and do not resume when the object becomes active again.
void Runtime::deactivate(Component& c) {
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        c.onDisable();
    }
    stopRoutines(c);
}

void Runtime::objectActivationChanged(Object& object, bool nowActive) {
    if (batchDepth_ > 0) return;  // the batch's end activates what is active then
    std::vector<Handle<Object>> order;
    // Pre-order over the part of the subtree whose state follows this object.
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // A child switched off itself stays inactive whatever its parents do, so its subtree is
        // left out. The changed object is exempt, since its own activeSelf_ is false when it is
        // being switched off.
        if (o != &object && !o->activeSelf_) continue;
        order.push_back(Handle<Object>(o));
        // Pushed in reverse so the first child is popped first: for children A and B, A and its
        // whole subtree come before B.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
            if (Object* child = it->get()) stack.push_back(child);
        }
    }
    for (auto& handle : order) {
        Object* o = handle.get();
        // An earlier hook may have destroyed this object or switched it back, in which case it no
        // longer belongs to this change.
        if (!o || o->activeInHierarchy() != nowActive) continue;
        std::vector<Handle<Component>> components(o->components_.size());
        for (std::size_t i = 0; i < components.size(); ++i) components[i] = Handle<Component>(o->components_[i].get());
        for (auto& ch : components) {
            Component* c = ch.get();
            if (!c) continue;
            if (nowActive) {
                // Checked for each component, since the previous one's hook may have deactivated
                // the object.
                if (o->activeInHierarchy()) activate(*c);
            } else {
                deactivate(*c);
            }
        }
    }
}

void Runtime::componentEnabledChanged(Component& c) {
    if (batchDepth_ > 0 || !c.awoken_ || !c.object_->activeInHierarchy()) return;
    if (c.enabled_) {
        activate(c);
    } else if (c.enableNotified_) {
        // Unlike deactivate, this leaves routines running: they depend on the object being active,
        // not on the component being enabled.
        c.enableNotified_ = false;
        c.onDisable();
    }
}

void Runtime::destroy(Object& object) {
    if (object.destroyed_) return;
    markDestroyed(object);
}

// Flags the whole subtree and removes the slots, which makes handles to it read empty at once. No
// hook runs and no memory is freed here, so it may be called while lists are being walked.
void Runtime::markDestroyed(Object& object) {
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (o->destroyed_) continue;
        for (auto& child : o->children_) {
            if (Object* c = child.get()) stack.push_back(c);
        }
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            // A component destroyed on its own has already given up its slot, which must not be
            // removed twice.
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            slots_.remove(*c);
        }
        slots_.remove(*o);
    }
    destructionPending_ = true;
}

void Runtime::destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    slots_.remove(component);
    destructionPending_ = true;
}

// Runs hooks in rounds until no hook destroys anything more, and only then frees. If an onDestroy
// destroys another object, that object's hooks run in the next round, while the first one still
// exists in memory.
void Runtime::finishDestruction() {
    while (destructionPending_) {
        destructionPending_ = false;
        // Hooks first, while every doomed object and component still exists in memory.
        std::vector<Component*> doomed;
        for (Component* c : components_) {
            if (c->destroyed_ && !c->destroyHooksRun_) doomed.push_back(c);
        }
        for (Component* c : doomed) {
            // Set before the hooks, so later rounds do not pick this component again.
            c->destroyHooksRun_ = true;
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                c->onDisable();
            }
            // A component that never had awake, for instance on an object that was never active,
            // gets no onDestroy either.
            if (c->awoken_) c->onDestroy();
            stopRoutines(*c);
        }
        if (destructionPending_) continue;  // a hook destroyed more: run their hooks too
        sweepRoutines();
        // The lists of raw pointers are pruned before the owning lists below. In the reverse order
        // these predicates would read freed components.
        std::erase_if(components_, [](Component* c) { return c->destroyed_; });
        for (auto& list : hookLists_) std::erase_if(list, [](Component* c) { return c->destroyed_; });
        for (auto& object : objects_) {
            auto& list = object->components_;
            std::erase_if(list, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
        }
        std::erase_if(rootOrder_, [](const Handle<Object>& h) { return !h; });
        for (auto& object : objects_) {
            if (object->destroyed_) continue;
            std::erase_if(object->children_, [](const Handle<Object>& h) { return !h; });
        }
        std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->destroyed_; });
    }
}

Object* Runtime::instantiate(const Template& source, Object* parent) {
    SceneBuilder builder(*this, source.path.empty() ? std::string("template") : source.path);
    return builder.buildTemplate(source.root, parent);
}

Object* Runtime::instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                             Object* parent) {
    SceneBuilder builder(*this, source.path.empty() ? std::string("template") : source.path);
    return builder.buildTemplate(source.root, parent, &position, &rotation);
}

// Marks the whole tree from its root, because destroying a parent takes its children along:
// keeping only the given object would not save it.
void Runtime::keepAcrossLoads(Object& object) {
    Object* root = &object;
    while (root->parent()) root = root->parent();
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->scene_ = -1;
        for (auto& child : o->children_) {
            if (Object* c = child.get()) stack.push_back(c);
        }
    }
}

void Runtime::collectRoots(std::vector<Object*>& out) const {
    for (const auto& handle : rootOrder_) {
        if (Object* o = handle.get()) out.push_back(o);
    }
}

std::vector<Object*> Runtime::roots() const {
    std::vector<Object*> out;
    collectRoots(out);
    return out;
}

Object* Runtime::findObject(std::string_view name) const {
    for (const auto& object : objects_) {
        if (!object->destroyed_ && object->name == name && object->activeInHierarchy()) return object.get();
    }
    return nullptr;
}

std::vector<Object*> Runtime::findObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (const auto& object : objects_) {
        if (!object->destroyed_ && object->tag == tag && object->activeInHierarchy()) out.push_back(object.get());
    }
    return out;
}

// Walks down one level per segment, matching against all siblings because an index such as Cell[1]
// only has meaning among them. Inactive objects are found too, unlike in findObject.
Object* Runtime::findByPath(std::string_view path) const {
    auto segments = splitObjectPath(path);
    std::vector<Object*> siblings = roots();
    Object* found = nullptr;
    for (const auto& segment : segments) {
        found = matchPathSegment(siblings, segment);
        if (!found) return nullptr;
        siblings.clear();
        for (const auto& child : found->children()) {
            if (Object* c = child.get()) siblings.push_back(c);
        }
    }
    return found;
}

std::string Runtime::pathOf(const Object& object) const {
    std::vector<const Object*> chain;
    for (const Object* o = &object; o; o = o->parent()) chain.push_back(o);
    std::string path;
    // Written from the root down. Siblings are gathered in the same order as in findByPath, so an
    // index counted here can be matched there.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Object* o = *it;
        std::vector<Object*> siblings;
        if (Object* parent = o->parent()) {
            for (const auto& child : parent->children()) {
                if (Object* c = child.get()) siblings.push_back(c);
            }
        } else {
            siblings = roots();
        }
        if (!path.empty()) path += '/';
        path += segmentOf(*o, siblings);
    }
    return path;
}

std::size_t Runtime::liveObjectCount() const {
    // Destroyed objects stay in objects_ until finishDestruction and so must be left out of the
    // count.
    return std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->destroyed_; });
}

// ---------------------------------------------------------------- routines and invokes

void Runtime::startRoutine(Component& owner, Routine routine) {
    if (!routine.valid() || owner.destroyed_ || !owner.object_->activeInHierarchy()) return;
    auto scheduled = std::make_unique<ScheduledRoutine>();
    ScheduledRoutine& s = *scheduled;
    s.owner = Handle<Component>(owner);
    s.ownerAddress = &owner;
    s.routine = std::move(routine);
    s.routine.handle().promise().task = &s.task;
    s.task.leaf = s.routine.handle();
    routines_.push_back(std::move(scheduled));
    resumeRoutine(s);
}

void Runtime::resumeRoutine(ScheduledRoutine& s) {
    s.task.wait = {};
    // While set, runRoutines will not resume the routine a second time and sweepRoutines will not
    // free it, so `s` can still be read after resume() returns.
    s.running = true;
    s.task.leaf.resume();
    s.running = false;
    s.waitFrame = time_.frameCount;
    if (s.task.wait.kind == RoutineWait::Kind::Seconds) s.resumeTime = time_.time + s.task.wait.seconds;
    // A wait for the end of the frame begun during the end of the frame means the next one.
    if (s.task.wait.kind == RoutineWait::Kind::EndOfFrame && phase_ != Phase::EndOfFrame) s.waitFrame -= 1;
}

void Runtime::stopRoutines(Component& owner) {
    // Matched by address: the owner's handle already reads empty once it is destroyed. Routines
    // are swept before the owner's memory is freed, so an address is never reused meanwhile.
    for (auto& s : routines_) {
        if (s->ownerAddress == &owner) s->cancelled = true;
    }
}

void Runtime::runRoutines(bool endOfFrame) {
    // Resuming may append routines, so the size is read anew each time. Newcomers are visited in
    // this pass, but their NextFrame and Seconds waits are not due because waitFrame equals the
    // current frame.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        ScheduledRoutine& s = *routines_[i];
        if (s.cancelled || s.task.finished || s.running) continue;
        Component* owner = s.owner.get();
        if (!owner || !owner->object_->activeInHierarchy()) {
            // An inactive owner ends the routine for good; it is not paused.
            s.cancelled = true;
            continue;
        }
        bool due = false;
        switch (s.task.wait.kind) {
            case RoutineWait::Kind::NextFrame:
                due = !endOfFrame && time_.frameCount > s.waitFrame;
                break;
            case RoutineWait::Kind::EndOfFrame:
                due = endOfFrame && time_.frameCount > s.waitFrame;
                break;
            case RoutineWait::Kind::Seconds:
                // Both conditions must hold, so a wait of 0 seconds still lasts until the next
                // frame.
                due = !endOfFrame && time_.frameCount > s.waitFrame && time_.time >= s.resumeTime;
                break;
            case RoutineWait::Kind::None:
                due = !endOfFrame;  // a bare co_await of nothing: next chance
                break;
            case RoutineWait::Kind::Done:
                break;
        }
        if (due) resumeRoutine(*routines_[i]);
    }
    sweepRoutines();
}

void Runtime::sweepRoutines() {
    std::erase_if(routines_, [](const std::unique_ptr<ScheduledRoutine>& s) {
        // A coroutine that is executing must not be destroyed, so a routine that cancels itself
        // stays until it has suspended and a later sweep finds it.
        return !s->running && (s->cancelled || s->task.finished);
    });
}

void Runtime::invokeLater(Component& owner, std::string operation, float delaySeconds) {
    // Due on the scaled clock: a delay of 2 requested at time 10 falls due at 12, which takes four
    // real seconds at a timeScale of 0.5.
    invocations_.push_back({Handle<Component>(owner), std::move(operation), time_.time + delaySeconds});
}

// Due entries are moved out before any is called, because an operation may call invokeLater and
// grow invocations_. One that re-arms itself with a delay of 0 therefore runs again next frame,
// not in this pass.
void Runtime::runInvocations() {
    std::vector<Invocation> due;
    std::erase_if(invocations_, [&](Invocation& inv) {
        // Only an owner that is gone drops the entry here; a disabled component or an inactive
        // object does not.
        if (!inv.owner) return true;
        if (time_.time + 1e-9 < inv.dueTime) return false;
        due.push_back(std::move(inv));
        return true;
    });
    for (auto& inv : due) {
        // Looked up again, since an operation called earlier in this loop may have destroyed this
        // owner.
        if (Component* c = inv.owner.get()) {
            if (!callOperation(*c, inv.operation)) {
                log_.warning("invoke: " + std::string(c->typeName()) + " has no operation " + inv.operation);
            }
        }
    }
}

}  // namespace engine
