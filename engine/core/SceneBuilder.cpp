/*
 * Turns JSON descriptions into live objects in two passes inside a runtime batch. The first pass
 * creates objects depth first, each parent before its children, fills their fields and queues the
 * object references met on the way. The second looks up each queued reference and binds it, once
 * the ids and roots are complete; only then is the batch closed. A template instance gets a nested
 * builder of its own, so its ids and paths stay apart from those of the file that uses it.
 */
#include "engine/core/SceneBuilder.h"

#include "engine/core/ObjectPath.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
constexpr int kMaxDepth = 64;  // deeper trees are damaged data (or a template that includes itself)
}

SceneBuilder::SceneBuilder(Runtime& runtime, std::string file) : runtime_(runtime), file_(std::move(file)) {}

AssetCache* SceneBuilder::assets() { return &runtime_.assets(); }

// An empty `where` drops out together with its colon, leaving the file name and the message.
void SceneBuilder::warn(const std::string& where, const std::string& message) {
    runtime_.log().warning(file_ + ": " + (where.empty() ? "" : where + ": ") + message);
}

// Only a wrong overall shape fails, and it does so before the batch is opened. A bad entry inside
// the array is skipped with a warning and the result is still a success.
Result<> SceneBuilder::buildScene(const Json& document) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
        return fail("expected {\"objects\": [...]}");
    // Template instances open and close a further batch on the same runtime inside this one, so
    // each begin needs its matching end.
    runtime_.beginBatch();
    for (const Json& desc : document["objects"]) {
        if (Object* o = buildObject(desc, nullptr, 0)) roots_.push_back(o);
    }
    // References are bound before the batch ends, because ending it lets awake run, and awake may
    // use them.
    resolveAll();
    runtime_.endBatch();
    return {};
}

// `position` and `rotation` are world values, converted to local ones against `parent`; null keeps
// what the template says. The object counts as a root for path lookup even when it has a parent.
Object* SceneBuilder::buildTemplate(const Json& root, Object* parent, const glm::vec3* position,
                                    const glm::quat* rotation) {
    runtime_.beginBatch();
    Object* object = buildObject(root, parent, 0);
    if (object) {
        roots_.push_back(object);
        if (position) object->transform().setPosition(*position);
        if (rotation) object->transform().setRotation(*rotation);
    }
    resolveAll();
    runtime_.endBatch();
    if (!object) runtime_.log().error(file_ + ": not an object");
    return object;
}

Object* SceneBuilder::buildObject(const Json& desc, Object* parent, int depth) {
    // Roots have depth 0, so depth 64 is still built and depth 65 is cut off.
    if (depth > kMaxDepth) {
        warn("", "objects nested too deeply; the rest is skipped");
        return nullptr;
    }
    if (!desc.is_object()) {
        warn("", "an object entry is not a JSON object; skipped");
        return nullptr;
    }
    if (desc.contains("template")) return buildTemplateInstance(desc, parent, depth);

    std::string name = desc.value("name", std::string("Object"));
    if (desc.contains("name") && !desc["name"].is_string()) warn(name, "name: expected a string");
    Object& object = runtime_.createObject(name, parent);
    std::string where = runtime_.pathOf(object);
    applyObjectFields(object, desc);

    // Components are read before the children exist. A field may still name a child, since object
    // references wait for resolveAll.
    if (desc.contains("components")) {
        if (!desc["components"].is_array()) {
            warn(where, "components: expected an array");
        } else {
            for (const Json& c : desc["components"]) addComponent(object, c, where);
        }
    }
    if (desc.contains("children")) {
        if (!desc["children"].is_array()) {
            warn(where, "children: expected an array");
        } else {
            // The result can be ignored: createObject has already been given the parent, and a
            // skipped child does not stop its siblings.
            for (const Json& child : desc["children"]) buildObject(child, &object, depth + 1);
        }
    }
    return &object;
}

// Builds the template's object first and then lays the entry's own object fields over it. Keys
// absent from the entry keep the template's values.
Object* SceneBuilder::buildTemplateInstance(const Json& desc, Object* parent, int depth) {
    const Json& path = desc["template"];
    if (!path.is_string()) {
        warn("", "template: expected a path");
        return nullptr;
    }
    Result<std::shared_ptr<Template>> loaded = runtime_.assets().loadTemplate(path.get<std::string>());
    if (!loaded) {
        warn("", "template " + path.get<std::string>() + ": " + loaded.error());
        return nullptr;
    }
    const std::shared_ptr<Template>& source = *loaded;
    if (depth > kMaxDepth) {
        warn("", "templates nested too deeply");
        return nullptr;
    }
    // The template's own references resolve among its own objects.
    SceneBuilder inner(runtime_, source->path);
    inner.runtime_.beginBatch();
    // Passing the depth on lets a template that includes itself run into kMaxDepth instead of
    // recursing without end.
    Object* object = inner.buildObject(source->root, parent, depth + 1);
    if (object) inner.roots_.push_back(object);
    // Runs before the entry's name is applied, so paths inside the template start with the
    // template's own root name: "Car/Wheel" still matches when the instance is to be called
    // "RedCar".
    inner.resolveAll();
    inner.runtime_.endBatch();
    if (!object) return nullptr;
    // Called on the outer builder, so an "id" in the entry is stored in this file's ids_ and "#id"
    // works from here.
    applyObjectFields(*object, desc);
    return object;
}

void SceneBuilder::applyObjectFields(Object& object, const Json& desc) {
    std::string where = runtime_.pathOf(object);
    if (desc.contains("name") && desc["name"].is_string()) object.name = desc["name"].get<std::string>();
    if (desc.contains("tag")) {
        if (desc["tag"].is_string()) object.tag = desc["tag"].get<std::string>();
        else warn(where, "tag: expected a string");
    }
    if (desc.contains("layer")) {
        if (desc["layer"].is_number_integer()) object.layer = desc["layer"].get<int>();
        else warn(where, "layer: expected a whole number");
    }
    if (desc.contains("id")) {
        // When an id occurs twice, the later object replaces the earlier one.
        if (desc["id"].is_string()) ids_[desc["id"].get<std::string>()] = &object;
        else warn(where, "id: expected a string");
    }
    if (desc.contains("active")) {
        if (desc["active"].is_boolean()) object.setActive(desc["active"].get<bool>());
        else warn(where, "active: expected true or false");
    }
    Transform& t = object.transform();
    if (desc.contains("position")) {
        if (auto e = FieldCodec<glm::vec3>::read(desc["position"], t.localPosition, *this)) warn(where, "position: " + *e);
    }
    if (desc.contains("rotation")) {
        if (auto e = FieldCodec<glm::quat>::read(desc["rotation"], t.localRotation, *this)) warn(where, "rotation: " + *e);
    }
    if (desc.contains("scale")) {
        if (auto e = FieldCodec<glm::vec3>::read(desc["scale"], t.localScale, *this)) warn(where, "scale: " + *e);
    }
}

void SceneBuilder::addComponent(Object& object, const Json& desc, const std::string& where) {
    if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string()) {
        warn(where, "a component entry has no \"type\"; skipped");
        return;
    }
    std::string typeName = desc["type"].get<std::string>();
    const TypeInfo* info = runtime_.types().find(typeName);
    // A registered type that is abstract or has no default constructor has no createComponent, and
    // ends in the same warning.
    if (!info || !info->createComponent) {
        warn(where, "unknown component \"" + typeName + "\"; skipped");
        return;
    }
    Component& component = object.attach(info->createComponent());
    // The field readers cast this void* straight to the registered type, so it must come from
    // componentPointer; the address of the Component base may differ.
    void* target = info->componentPointer(component);
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        if (key == "enabled") {
            if (it->is_boolean()) component.setEnabled(it->get<bool>());
            else warn(where, typeName + ".enabled: expected true or false");
            continue;
        }
        const FieldInfo* field = info->field(key);
        if (!field) {
            warn(where, typeName + " has no field \"" + key + "\"");
            continue;
        }
        // deferObjectReference copies where_ into the queued entry, so it has to be set before the
        // read for a later warning to name this field.
        where_ = where + ": " + typeName + "." + key;
        if (auto e = field->read(target, *it, *this)) warn(where, typeName + "." + key + ": " + *e);
    }
    where_.clear();
}

// `bind` is kept until resolveAll, so whatever it captures must live until then.
void SceneBuilder::deferObjectReference(const std::string& reference, std::function<void(Object*)> bind) {
    deferred_.push_back({reference, std::move(bind), where_});
}

// "#canvas" looks up "canvas" in ids_ only; a miss gives null without trying the loaded scenes.
Object* SceneBuilder::resolve(const std::string& reference) const {
    if (!reference.empty() && reference[0] == '#') {
        auto it = ids_.find(reference.substr(1));
        return it == ids_.end() ? nullptr : it->second;
    }
    auto segments = splitObjectPath(reference);
    std::vector<Object*> siblings = roots_;
    Object* found = nullptr;
    // For "Canvas/Main/Play", Canvas is matched among the roots, Main among its children and Play
    // among those of Main. One missing segment drops the partial match, and the whole path is
    // tried in the runtime.
    for (const auto& segment : segments) {
        found = matchPathSegment(siblings, segment);
        if (!found) break;
        siblings.clear();
        for (const auto& child : found->children()) {
            if (Object* c = child.get()) siblings.push_back(c);
        }
    }
    // Not among this file's objects: an object already in the loaded scenes.
    return found ? found : runtime_.findByPath(reference);
}

void SceneBuilder::resolveAll() {
    std::vector<Deferred> pending;
    // The swap keeps the loop's vector unchanged should a bind defer another reference.
    pending.swap(deferred_);
    for (auto& d : pending) {
        Object* target = resolve(d.reference);
        if (!target) {
            runtime_.log().warning(file_ + ": " + d.where + ": no object \"" + d.reference + "\"");
        }
        // A missing target is bound too, as null, after the warning.
        d.bind(target);
    }
}

}  // namespace engine
