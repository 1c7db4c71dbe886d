#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/RenderHandles.h"

namespace engine {

class Renderer;

// Pictures of the content folder by relative path ("pictures/coin.png"), each decoded and
// uploaded once. A path that is missing, damaged, absolute or climbing out of the folder gives
// the empty handle and one warning; asking again does not retry. The renderer must outlive
// the cache.
class TextureCache {
public:
    TextureCache(Renderer& renderer, std::filesystem::path folder, Log& log);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    TextureHandle get(std::string_view path);
    // Destroys every texture loaded so far (a scene change that frees its pictures).
    void clear();

private:
    Renderer& renderer_;
    std::filesystem::path folder_;
    Log& log_;
    std::map<std::string, TextureHandle, std::less<>> textures_;
};

}  // namespace engine
