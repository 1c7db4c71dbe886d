/*
 * Hands out handles and refuses bad data without touching a GPU. Meshes are kept as empty entries
 * and textures as just their size, which is all that later liveness and region checks need.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/ImageCheck.h"

namespace engine {

MeshHandle NullRenderer::createMesh(const MeshData& data) {
    // Bad data gets a default handle and takes no slot.
    if (!data.valid()) return {};
    auto id = meshes_.add({});
    return {id.slot, id.generation};
}

void NullRenderer::destroyMesh(MeshHandle mesh) { meshes_.remove(mesh.slot, mesh.generation); }

bool NullRenderer::isAlive(MeshHandle mesh) const { return meshes_.get(mesh.slot, mesh.generation) != nullptr; }

TextureHandle NullRenderer::createTexture(const Image& image, TextureSampling) {
    if (!render_detail::uploadable(image)) return {};
    auto id = textures_.add({image.width, image.height});
    return {id.slot, id.generation};
}

bool NullRenderer::updateTexture(TextureHandle texture, const Image& image) {
    Size* size = textures_.get(texture.slot, texture.generation);
    // A refused update leaves the recorded size as it was. An accepted one may change it, and
    // later region updates are held to the new size.
    if (!size || !render_detail::uploadable(image)) return false;
    *size = {image.width, image.height};
    return true;
}

bool NullRenderer::updateTextureRegion(TextureHandle texture, const Image& image, const PixelRect& region) {
    const Size* size = textures_.get(texture.slot, texture.generation);
    // The image must be exactly as large as the region, and the region must fit the texture: 4
    // pixels wide at x = 13 fails in a width of 16, as 13 is more than 12. Nothing is stored,
    // since no pixels are kept.
    return size && render_detail::uploadable(image) && image.width == region.width && image.height == region.height &&
           render_detail::inside(size->width, size->height, region.x, region.y, region.width, region.height);
}

void NullRenderer::destroyTexture(TextureHandle texture) { textures_.remove(texture.slot, texture.generation); }

bool NullRenderer::isAlive(TextureHandle texture) const {
    return textures_.get(texture.slot, texture.generation) != nullptr;
}

Readback NullRenderer::readPixels() {
    // Failure is reported through the error text alone; the rest of the result keeps its defaults.
    Readback result;
    result.error = "no picture to read: there is no GL context, so the null renderer draws nothing";
    return result;
}

}  // namespace engine
