/*
 * Turns JSON files from the content folder into shared objects, kept in a map by path. load() and
 * loadTemplate() look in the map first, then check the path, read the document and store the
 * result; load() also looks up the type the document names and fills its fields one by one. A
 * failure is not stored, so the next call tries the file again. put() fills the same map without a
 * file.
 */
#include "engine/core/AssetCache.h"

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
// Assets read their fields without a scene: references to objects are not allowed in them.
class AssetReadContext : public ReadContext {
public:
    AssetReadContext(AssetCache& cache, Log& log, std::string file) : cache_(cache), log_(log), file_(std::move(file)) {}
    void deferObjectReference(const std::string& reference, std::function<void(Object*)> bind) override {
        log_.warning(file_ + ": an asset cannot refer to the scene object \"" + reference + "\"");
        // Binding null at once settles the field, since no scene will come to resolve the
        // reference later.
        bind(nullptr);
    }
    AssetCache* assets() override { return &cache_; }

private:
    AssetCache& cache_;
    Log& log_;
    std::string file_;
};

bool isInside(const std::filesystem::path& base, const std::string& relative) {
    // Content paths come from data files: keep them inside the content folder.
    std::filesystem::path p(relative);
    if (p.is_absolute()) return false;
    // Goes by whole parts of the path: "a/../b" is refused although it ends up inside, while
    // "a..b" passes because no part equals "..".
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    (void)base;
    return true;
}
}  // namespace

Result<std::shared_ptr<Asset>> AssetCache::load(const std::string& path, const std::type_info& expected) {
    if (auto it = loaded_.find(path); it != loaded_.end()) return it->second;
    if (!isInside(contentDir_, path)) return fail("asset path " + path + " leaves the content folder");
    Result<Json> document = readJsonFile(resolve(path));
    if (!document) return fail(document.error());
    if (!document->is_object() || !(*document)["type"].is_string())
        return fail(path + ": an asset file needs a \"type\"");
    std::string typeName = (*document)["type"].get<std::string>();
    const TypeInfo* info = types_.find(typeName);
    if (!info || !info->createAsset) return fail(path + ": unknown asset type \"" + typeName + "\"");
    // The type must match exactly, so one derived from the wanted type is refused; asking for
    // plain Asset accepts any asset type.
    if (info->type != std::type_index(expected) && expected != typeid(Asset)) {
        const TypeInfo* wanted = types_.find(std::type_index(expected));
        return fail(path + ": is a " + typeName + ", not a " + (wanted ? wanted->name : std::string("different type")));
    }
    std::shared_ptr<Asset> asset = info->createAsset();
    asset->path = path;
    AssetReadContext context(*this, log_, path);
    void* target = info->assetPointer(*asset);
    for (auto it = document->begin(); it != document->end(); ++it) {
        if (it.key() == "type") continue;
        const FieldInfo* field = info->field(it.key());
        if (!field) {
            log_.warning(path + ": " + typeName + " has no field \"" + it.key() + "\"");
            continue;
        }
        // A bad field costs a warning, not the asset: the other fields are still read and the
        // asset is stored.
        if (auto e = readField(*field, target, *it, context)) log_.warning(path + ": " + typeName + "." + it.key() + ": " + *e);
    }
    loaded_[path] = asset;
    return asset;
}

Result<std::shared_ptr<Template>> AssetCache::loadTemplate(const std::string& path) {
    if (auto it = loaded_.find(path); it != loaded_.end()) {
        auto t = std::dynamic_pointer_cast<Template>(it->second);
        if (!t) return fail(path + ": is not a template");
        return t;
    }
    if (!isInside(contentDir_, path)) return fail("template path " + path + " leaves the content folder");
    Result<Json> document = readJsonFile(resolve(path));
    if (!document) return fail(document.error());
    if (!document->is_object()) return fail(path + ": a template is one object description");
    auto t = std::make_shared<Template>();
    t->path = path;
    t->root = std::move(*document);
    loaded_[path] = t;
    return t;
}

void AssetCache::forgetUnusedTemplates() {
    std::erase_if(loaded_, [](const auto& entry) {
        // A count of 1 means the map holds the last reference, so a template still held elsewhere
        // is kept.
        return entry.second.use_count() == 1 && dynamic_cast<const Template*>(entry.second.get()) != nullptr;
    });
}

void AssetCache::put(const std::string& path, std::shared_ptr<Asset> asset) {
    // The asset must not be null. An entry already under this path is replaced, while holders of
    // the old asset keep it.
    asset->path = path;
    loaded_[path] = std::move(asset);
}

}  // namespace engine
