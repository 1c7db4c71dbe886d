#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Asset.h"
#include "engine/core/Result.h"

namespace engine {

class Log;
class TypeRegistry;

// Loads each asset file once per run and hands out the shared copy. An asset file is JSON
// (comments allowed): {"type": "CarData", ...fields}. A template file is one object in the
// scene format.
class AssetCache {
public:
    AssetCache(TypeRegistry& types, Log& log, std::filesystem::path contentDir)
        : types_(types), log_(log), contentDir_(std::move(contentDir)) {}

    // Fails with the reason when the file is missing, damaged or of another type.
    Result<std::shared_ptr<Asset>> load(const std::string& path, const std::type_info& expected);
    // nullptr when it cannot be loaded.
    template <class T>
    std::shared_ptr<T> load(const std::string& path) {
        Result<std::shared_ptr<Asset>> asset = load(path, typeid(T));
        return asset ? std::dynamic_pointer_cast<T>(asset.value()) : nullptr;
    }
    Result<std::shared_ptr<Template>> loadTemplate(const std::string& path);
    // An asset made in code (a generated mesh), found later under `path`.
    void put(const std::string& path, std::shared_ptr<Asset> asset);
    // Drops the templates nothing holds any more (the menu's panels once a drive has loaded):
    // a template is its whole parsed document, many times the size of its file. One asked for
    // again is read again. Other assets stay, since they carry state of the run (a car's paint).
    void forgetUnusedTemplates();

    const std::filesystem::path& contentDir() const { return contentDir_; }
    std::filesystem::path resolve(const std::string& path) const { return contentDir_ / path; }

private:
    TypeRegistry& types_;
    Log& log_;
    std::filesystem::path contentDir_;
    std::map<std::string, std::shared_ptr<Asset>> loaded_;
};

}  // namespace engine
