#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Log.h"
#include "engine/render/RenderHandles.h"
#include "engine/render/Renderer.h"

namespace engine {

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

    // `drawnSizePx` is how large the whole picture shows on screen (zero: not known). A picture
    // drawn below half its size gets its smaller copies, built once, the first time it is; a
    // picture drawn near its size never pays for them.
    TextureHandle get(std::string_view path, glm::vec2 drawnSizePx = {0.0f, 0.0f});
    // Destroys every texture loaded so far (a scene change that frees its pictures).
    void clear();

private:
    Renderer& renderer_;
    std::filesystem::path folder_;
    Log& log_;
    struct Entry {
        TextureHandle texture;
        int width = 0;
        int height = 0;
        bool mipmapped = false;
    };
    // Decodes and uploads; an empty texture (and one warning) when the file cannot be used.
    Entry load(std::string_view path, TextureSampling sampling);

    std::map<std::string, Entry, std::less<>> textures_;
};

}  // namespace engine
