#include "engine/render/TextureCache.h"

#include "engine/io/FileIo.h"
#include "engine/io/ImageCodec.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr std::size_t kMaxPictureFileBytes = 32u * 1024u * 1024u;

// Only plain relative paths inside the folder: scene data is not trusted to stay in it.
bool safeRelative(std::string_view path) {
    if (path.empty() || path.size() > 1024) return false;
    std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return path.find('\0') == std::string_view::npos;
}

}  // namespace

TextureCache::TextureCache(Renderer& renderer, std::filesystem::path folder, Log& log)
    : renderer_(renderer), folder_(std::move(folder)), log_(log) {}

TextureCache::~TextureCache() { clear(); }

TextureHandle TextureCache::get(std::string_view path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    TextureHandle texture;
    if (!safeRelative(path)) {
        log_.warning("texture: refusing picture path \"" + std::string(path) + "\"");
    } else if (auto bytes = readFile(folder_ / std::filesystem::path(path), kMaxPictureFileBytes); !bytes) {
        log_.warning("texture: " + std::string(path) + ": " + bytes.error());
    } else if (auto image = decodeImage(bytes.value()); !image) {
        log_.warning("texture: " + std::string(path) + ": " + image.error());
    } else {
        texture = renderer_.createTexture(image.value());
        if (!texture) log_.warning("texture: " + std::string(path) + ": too large to upload");
    }
    textures_.emplace(std::string(path), texture);
    return texture;
}

void TextureCache::clear() {
    for (auto& [path, texture] : textures_) renderer_.destroyTexture(texture);
    textures_.clear();
}

}  // namespace engine
