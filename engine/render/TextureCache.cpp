/*
 * Loads pictures on first request and keeps the result by path, failures included. A request
 * passes the path check, the file read, the decoder and the upload in turn, and the first step
 * that fails logs why and leaves an empty entry. A later request at a small drawn size can replace
 * a plain texture with a mipmapped one.
 */
#include "engine/render/TextureCache.h"

#include "engine/io/FileIo.h"
#include "engine/io/ImageCodec.h"

namespace engine {
namespace {

constexpr std::size_t kMaxPictureFileBytes = 32u * 1024u * 1024u;

// Only plain relative paths inside the folder: scene data is not trusted to stay in it.
bool safeRelative(std::string_view path) {
    if (path.empty() || path.size() > 1024) return false;
    std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Compared part by part, so "a..b.png" passes while "a/../b.png" is refused, even though it
    // would end up inside the folder.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return path.find('\0') == std::string_view::npos;
}

}  // namespace

TextureCache::TextureCache(Renderer& renderer, std::filesystem::path folder, Log& log)
    : renderer_(renderer), folder_(std::move(folder)), log_(log) {}

TextureCache::~TextureCache() { clear(); }

TextureCache::Entry TextureCache::load(std::string_view path, TextureSampling sampling) {
    Entry entry;
    if (!safeRelative(path)) {
        log_.warning("texture: refusing picture path \"" + std::string(path) + "\"");
    } else if (auto bytes = readFile(folder_ / std::filesystem::path(path), kMaxPictureFileBytes); !bytes) {
        log_.warning("texture: " + std::string(path) + ": " + bytes.error());
    } else if (auto image = decodeImage(bytes.value()); !image) {
        log_.warning("texture: " + std::string(path) + ": " + image.error());
    } else {
        entry.texture = renderer_.createTexture(image.value(), sampling);
        entry.width = image.value().width;
        entry.height = image.value().height;
        entry.mipmapped = sampling == TextureSampling::Mipmapped;
        if (!entry.texture) log_.warning("texture: " + std::string(path) + ": too large to upload");
    }
    return entry;
}

// The handle can change between calls for the same path, because the switch to mipmaps destroys
// the earlier texture; ask again rather than keep it.
TextureHandle TextureCache::get(std::string_view path, glm::vec2 drawnSizePx) {
    auto it = textures_.find(path);
    if (it == textures_.end()) it = textures_.emplace(std::string(path), load(path, TextureSampling::Linear)).first;
    Entry& entry = it->second;
    // Bilinear sampling covers a picture down to half its size; below that it skips texels.
    const bool small = (drawnSizePx.x > 0.0f && drawnSizePx.x < 0.5f * float(entry.width)) ||
                       (drawnSizePx.y > 0.0f && drawnSizePx.y < 0.5f * float(entry.height));
    // A picture 256 wide switches when drawn 100 wide, but not at 128. A failed entry has no
    // texture and stays out of this branch.
    if (small && entry.texture && !entry.mipmapped) {
        // The new texture is made before the old one is destroyed, so a failed reload still leaves
        // something to draw.
        Entry again = load(path, TextureSampling::Mipmapped);
        if (again.texture) {
            renderer_.destroyTexture(entry.texture);
            entry = again;
        } else {
            entry.mipmapped = true;  // tried once; the picture stays as it is
        }
    }
    return entry.texture;
}

// Forgetting the entries also forgets failures, so a path that failed is tried again on its next
// request.
void TextureCache::clear() {
    for (auto& [path, entry] : textures_) renderer_.destroyTexture(entry.texture);
    textures_.clear();
}

}  // namespace engine
