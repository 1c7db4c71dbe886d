#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/CornerMerge.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlProgram.h"
#include "engine/render/ImageCheck.h"
#include "engine/render/MeshParts.h"
#include "engine/render/MipChain.h"
#include "engine/render/OcclusionBuffer.h"
#include "engine/render/OverlayGeometry.h"
#include "engine/render/SharedUploads.h"
#include "engine/render/SlotPool.h"

namespace engine {

using render_detail::GlProgram;
using render_detail::OverlayVertex;
using render_detail::SlotPool;

namespace {

// Attribute slots shared by the mesh program and every mesh's vertex array.
constexpr GLuint kModelColumn0 = 3;
constexpr GLuint kNormalColumn0 = 7;
// Meshes larger than this are drawn in parts of about this many triangles (see MeshParts.h).
constexpr std::size_t kPartTriangles = 512;
// A part's corners are one run of at most three a triangle once equal ones are merged, so its
// indices fit two bytes counted from the run's first corner, which each draw points the corner
// attributes at (GLES 3.0 has no base vertex): half of a town's index buffer, which on a
// software renderer lives in main memory.
static_assert(kPartTriangles * 3 <= 65536);
// On a renderer that draws on the CPU, the meshes are handed over in batches of about this many
// triangles: its threads shade the pixels of one batch while this thread sets up the next,
// instead of all of them waiting for the whole frame. Fewer would spend more on each batch's
// start than they win.
constexpr int kTrianglesPerBatch = 6000;

struct GlMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    std::vector<MeshPart> parts;
    std::vector<OccluderBox> occluders;
    float drawDistanceM = std::numeric_limits<float>::infinity();
};

// A corner as the GPU keeps it: half the size of a Vertex. The normal in three signed 10-bit
// parts and the colour in bytes hold all that a lit, vertex-coloured face shows; on a software
// renderer the buffers live in main memory, where a town's mesh is the largest thing there is.
struct PackedVertex {
    glm::vec3 position;
    std::uint32_t normal;    // GL_INT_2_10_10_10_REV: x in the low bits
    std::uint8_t colour[4];  // RGBA
};
static_assert(sizeof(PackedVertex) == 20);

// Rounded to the nearest step, halves away from zero; NaN counts as zero. (A town has
// hundreds of thousands of corners: std::lround would be a tenth of its load.)
int nearest(float value, float steps) {
    const float safe = value >= -1.0f ? (value <= 1.0f ? value : 1.0f) : (value < -1.0f ? -1.0f : 0.0f);
    const float scaled = safe * steps;
    return int(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
}

std::uint32_t packNormal(const glm::vec3& n) {
    // Signed normalised: -511..511 maps onto -1..1.
    const auto part = [](float v) { return std::uint32_t(nearest(v, 511.0f)) & 0x3FFu; };
    return part(n.x) | part(n.y) << 10 | part(n.z) << 20;
}

PackedVertex pack(const Vertex& v) {
    PackedVertex out{v.position, packNormal(v.normal), {}};
    for (int c = 0; c < 4; ++c) out.colour[c] = std::uint8_t(nearest(std::max(v.colour[c], 0.0f), 255.0f));
    return out;
}

// The bound vertex buffer's corners, from `firstCorner` on, as the mesh program's attributes.
void pointCornerAttributes(std::uint32_t firstCorner) {
    const GLsizei stride = sizeof(PackedVertex);
    const std::size_t base = std::size_t(firstCorner) * sizeof(PackedVertex);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offsetof(PackedVertex, position)));
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                          reinterpret_cast<const void*>(base + offsetof(PackedVertex, normal)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(base + offsetof(PackedVertex, colour)));
}

// What the mesh program reads per instance: the model matrix, and the normal matrix worked out
// once per draw here rather than once per vertex in the shader.
struct InstanceData {
    glm::mat4 model;
    glm::vec3 normal[3];
};

struct GlTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
};

struct DrawItem {
    MeshHandle mesh;
    std::shared_ptr<Material> material;
    glm::mat4 model;
};

// One part of one submitted mesh that survived culling.
struct PartDraw {
    const GlMesh* mesh;
    std::uint32_t slot;  // the mesh's, for grouping
    std::uint32_t part;
    const Material* material;
    const glm::mat4* model;
    float distance;  // from the camera to the part's box centre
};

struct OverlayRun {
    GLuint texture = 0;
    GLsizei firstQuad = 0;
    GLsizei quadCount = 0;
};

struct MeshUniforms {
    GLint viewProjection, cameraPosition, colour, emission, vertexColourBlend, sunDirection, sunColour,
        ambientSky, ambientGround, fogColour, fogRange;
    GLint model = -1, normalMatrix = -1;  // the single-copy program's only
};

MeshUniforms meshUniforms(const GlProgram& m) {
    return {m.uniform("uViewProjection"), m.uniform("uCameraPosition"), m.uniform("uColour"),
            m.uniform("uEmission"),       m.uniform("uVertexColourBlend"), m.uniform("uSunDirection"),
            m.uniform("uSunColour"),      m.uniform("uAmbientSky"),     m.uniform("uAmbientGround"),
            m.uniform("uFogColour"),      m.uniform("uFogRange"),       m.uniform("uModel"),
            m.uniform("uNormalMatrix")};
}

struct SkyUniforms {
    GLint inverseViewProjection, cameraPosition, topColour, horizonColour;
};

// Meshes up to this many corners are looked for among the uploads already made.
constexpr std::size_t kShareableVertices = 65536;

void releaseMesh(GlMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
}

// Level 0 of the bound texture, and the smaller copies after it when there are any. Only
// what is given is uploaded: no GL mipmap generation, which on a software renderer compiles a
// shader at its first use and runs a pass over the picture on every upload.
void uploadPixels(GLuint texture, const Image& image, const std::vector<Image>& smaller = {}) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    for (std::size_t level = 0; level < smaller.size(); ++level) {
        const Image& copy = smaller[level];
        glTexImage2D(GL_TEXTURE_2D, GLint(level + 1), GL_RGBA8, copy.width, copy.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     copy.rgba.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(smaller.size()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smaller.empty() ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
}

// How near the camera comes to a part's box carried by `model` (the box round the turned box).
float nearestDistance(const MeshPart& part, const glm::mat4& model, const glm::vec3& camera) {
    const glm::vec3 centre(model * glm::vec4(part.centre, 1.0f));
    const glm::mat3 axes(model);
    const glm::vec3 half = glm::abs(axes[0]) * part.halfExtent.x + glm::abs(axes[1]) * part.halfExtent.y +
                           glm::abs(axes[2]) * part.halfExtent.z;
    return glm::length(glm::max(glm::abs(camera - centre) - half, glm::vec3(0.0f)));
}

}  // namespace

struct GlRenderer::State {
    GlDialect dialect = GlDialect::Desktop330;
    GlProgram meshProgram, singleMeshProgram, skyProgram, overlayProgram;
    MeshUniforms mesh{}, singleMesh{};
    SkyUniforms sky{};
    GLint overlayViewport = -1, overlayTexture = -1;
    bool drawsOnTheCpu = false;

    GLuint emptyVertexArray = 0;  // the sky has no attributes, but core GL needs a bound array
    GLuint instanceBuffer = 0;
    GLuint overlayVertexArray = 0, overlayVertexBuffer = 0, overlayIndexBuffer = 0;
    GLsizei overlayIndexQuads = 0;
    GLuint whiteTexture = 0;

    SlotPool<GlMesh> meshes;
    render_detail::SharedUploads<GlMesh> sharedMeshes;
    SlotPool<GlTexture> textures;
    // Textures destroyed while this frame's queued overlay still draws them (a picture swapped
    // for its mipmapped copy half-way through the interface): deleted once the frame is drawn,
    // so the queued quads neither bind a dead name nor one handed to another texture.
    std::vector<GLuint> texturesToDelete;

    FrameDef frame;
    bool frameOpen = false;
    bool lastFrameDrawn = false;
    PerspectiveCamera camera;
    SceneLighting lighting;
    std::vector<DrawItem> items;
    std::vector<PartDraw> partDraws;
    struct Group {
        std::size_t first, end;
        float nearest;
    };
    std::vector<Group> groups;
    std::vector<InstanceData> instances;
    OcclusionBuffer occlusion;
    std::vector<OverlayVertex> overlayVertices;
    std::vector<OverlayRun> overlayRuns;
    std::shared_ptr<Material> defaultMaterial = std::make_shared<Material>();
    FrameStats stats;
    int lastWidthPx = 0, lastHeightPx = 0;
    int maxViewportPx[2] = {4096, 4096};
};

std::unique_ptr<GlRenderer> GlRenderer::create(GlDialect dialect, Log& log, const std::filesystem::path& programFolder) {
    auto state = std::make_unique<State>();
    state->dialect = dialect;
    const ProgramBinaryCache programs(programFolder);
    Result<> built = state->meshProgram.build(dialect, meshShader(), programs);
    if (built) built = state->singleMeshProgram.build(dialect, singleMeshShader(), programs);
    if (built) built = state->skyProgram.build(dialect, skyShader(), programs);
    if (built) built = state->overlayProgram.build(dialect, overlayShader(), programs);
    if (!built) {
        log.error("renderer: shaders do not build: " + built.error());
        return nullptr;
    }
    state->mesh = meshUniforms(state->meshProgram);
    state->singleMesh = meshUniforms(state->singleMeshProgram);
    const GlProgram& s = state->skyProgram;
    state->sky = {s.uniform("uInverseViewProjection"), s.uniform("uCameraPosition"), s.uniform("uTopColour"),
                  s.uniform("uHorizonColour")};
    state->overlayViewport = state->overlayProgram.uniform("uViewportSize");
    state->overlayTexture = state->overlayProgram.uniform("uTexture");

    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, state->maxViewportPx);
    // A mid-frame flush is what lets a software rasteriser start on the pixels early; a GPU that
    // draws in tiles would store and reload its tiles for it, so only the former gets one.
    if (const GLubyte* name = glGetString(GL_RENDERER)) {
        const std::string renderer(reinterpret_cast<const char*>(name));
        state->drawsOnTheCpu = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
    }
    glGenVertexArrays(1, &state->emptyVertexArray);
    glGenBuffers(1, &state->instanceBuffer);

    glGenVertexArrays(1, &state->overlayVertexArray);
    glGenBuffers(1, &state->overlayVertexBuffer);
    glGenBuffers(1, &state->overlayIndexBuffer);
    glBindVertexArray(state->overlayVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, state->overlayVertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state->overlayIndexBuffer);
    const GLsizei stride = sizeof(OverlayVertex);
    const struct { GLuint slot; GLint size; std::size_t offset; } overlayAttributes[] = {
        {0, 2, offsetof(OverlayVertex, positionPx)}, {1, 2, offsetof(OverlayVertex, uv)},
        {2, 4, offsetof(OverlayVertex, colour)},     {3, 2, offsetof(OverlayVertex, local)},
        {4, 2, offsetof(OverlayVertex, fill)},       {5, 4, offsetof(OverlayVertex, clip)}};
    for (const auto& a : overlayAttributes) {
        glEnableVertexAttribArray(a.slot);
        glVertexAttribPointer(a.slot, a.size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &state->whiteTexture);
    uploadPixels(state->whiteTexture, Image{1, 1, {white, white + 4}});
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    if (GLenum glError = glGetError(); glError != GL_NO_ERROR) {
        log.error("renderer: GL error " + std::to_string(glError) + " while setting up");
        return nullptr;
    }
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(state)));
}

GlRenderer::GlRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

GlRenderer::~GlRenderer() {
    State& s = *state_;
    s.meshes.forEach([&s](GlMesh& mesh) {
        if (s.sharedMeshes.release(mesh.vertexArray)) releaseMesh(mesh);
    });
    s.textures.forEach([](GlTexture& texture) { glDeleteTextures(1, &texture.id); });
    deletePendingTextures();
    glDeleteTextures(1, &s.whiteTexture);
    glDeleteVertexArrays(1, &s.emptyVertexArray);
    glDeleteVertexArrays(1, &s.overlayVertexArray);
    glDeleteBuffers(1, &s.instanceBuffer);
    glDeleteBuffers(1, &s.overlayVertexBuffer);
    glDeleteBuffers(1, &s.overlayIndexBuffer);
}

MeshHandle GlRenderer::createMesh(const MeshData& data) {
    if (!data.valid() || data.empty()) return {};
    if (data.indices.size() > std::size_t(std::numeric_limits<GLsizei>::max())) return {};
    GlMesh mesh;
    mesh.indexCount = GLsizei(data.indices.size());
    MeshPartition partition = partitionMesh(data, kPartTriangles);
    mesh.parts = std::move(partition.parts);
    mesh.occluders = data.occluders;
    mesh.drawDistanceM = data.drawDistanceM;
    std::vector<std::uint32_t> indices = partition.indices.empty() ? data.indices : std::move(partition.indices);
    std::vector<PackedVertex> packed;
    if (partition.vertexOrder.empty()) {
        packed.reserve(data.vertices.size());
        for (const Vertex& v : data.vertices) packed.push_back(pack(v));
    } else {
        packed.reserve(partition.vertexOrder.size());
        for (std::uint32_t from : partition.vertexOrder) packed.push_back(pack(data.vertices[from]));
    }
    render_detail::mergeEqualCorners(packed, indices, mesh.parts);
    std::vector<std::uint16_t> shortIndices;
    shortIndices.reserve(indices.size());
    for (const MeshPart& part : mesh.parts) {
        for (std::uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i)
            shortIndices.push_back(std::uint16_t(indices[i] - part.lowestVertex));
    }
    const std::span<const std::byte> indexBytes = std::as_bytes(std::span(shortIndices));
    // A car's or a wheel's mesh comes once per copy of it; a town's is one of a kind and would
    // only be hashed for nothing.
    const bool shareable = packed.size() <= kShareableVertices;
    render_detail::UploadKey key;
    if (shareable) {
        key = render_detail::uploadKey(std::as_bytes(std::span(packed)), indexBytes);
        if (const GlMesh* same = state_->sharedMeshes.share(key)) {
            // Only the buffers are shared: what the mesh hides and how far it is drawn are its own.
            GlMesh copy = *same;
            copy.occluders = std::move(mesh.occluders);
            copy.drawDistanceM = mesh.drawDistanceM;
            auto id = state_->meshes.add(std::move(copy));
            return {id.slot, id.generation};
        }
    }

    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(packed.size() * sizeof(PackedVertex)), packed.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexBytes.size()), indexBytes.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    pointCornerAttributes(0);
    // The model and normal columns are pointed into the shared instance buffer at draw time.
    // Until then they point at its start: a mesh only ever drawn as one copy (whose program
    // reads none of them) must still not leave an enabled array without a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, state_->instanceBuffer);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kModelColumn0 + column);
        glVertexAttribDivisor(kModelColumn0 + column, 1);
        glVertexAttribPointer(kModelColumn0 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(offsetof(InstanceData, model) + column * sizeof(glm::vec4)));
    }
    for (GLuint column = 0; column < 3; ++column) {
        glEnableVertexAttribArray(kNormalColumn0 + column);
        glVertexAttribDivisor(kNormalColumn0 + column, 1);
        glVertexAttribPointer(kNormalColumn0 + column, 3, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(offsetof(InstanceData, normal) + column * sizeof(glm::vec3)));
    }
    glBindVertexArray(0);
    if (shareable) state_->sharedMeshes.add(key, mesh.vertexArray, mesh);
    auto id = state_->meshes.add(mesh);
    return {id.slot, id.generation};
}

void GlRenderer::destroyMesh(MeshHandle mesh) {
    if (auto removed = state_->meshes.remove(mesh.slot, mesh.generation))
        if (state_->sharedMeshes.release(removed->vertexArray)) releaseMesh(*removed);
}

bool GlRenderer::isAlive(MeshHandle mesh) const { return state_->meshes.get(mesh.slot, mesh.generation) != nullptr; }

TextureHandle GlRenderer::createTexture(const Image& image, TextureSampling sampling) {
    if (!render_detail::uploadable(image)) return {};
    GlTexture texture{0, image.width, image.height};
    glGenTextures(1, &texture.id);
    // Pictures drawn at a fraction of their size (icons on a small screen) sample the smaller
    // copies instead of skipping texels, which is what made their edges jagged.
    uploadPixels(texture.id, image, sampling == TextureSampling::Mipmapped ? buildMipChain(image) : std::vector<Image>{});
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    auto id = state_->textures.add(texture);
    return {id.slot, id.generation};
}

bool GlRenderer::updateTexture(TextureHandle texture, const Image& image) {
    GlTexture* found = state_->textures.get(texture.slot, texture.generation);
    if (!found || !render_detail::uploadable(image)) return false;
    uploadPixels(found->id, image);
    found->width = image.width;
    found->height = image.height;
    return true;
}

bool GlRenderer::updateTextureRegion(TextureHandle texture, const Image& image, const PixelRect& region) {
    GlTexture* found = state_->textures.get(texture.slot, texture.generation);
    if (!found || !render_detail::uploadable(image) || image.width != region.width || image.height != region.height ||
        !render_detail::inside(found->width, found->height, region.x, region.y, region.width, region.height)) {
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, found->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.rgba.data());
    return true;
}

void GlRenderer::destroyTexture(TextureHandle texture) {
    State& s = *state_;
    auto removed = s.textures.remove(texture.slot, texture.generation);
    if (!removed) return;
    const bool queued = std::any_of(s.overlayRuns.begin(), s.overlayRuns.end(),
                                    [&](const OverlayRun& run) { return run.texture == removed->id; });
    if (queued) {
        s.texturesToDelete.push_back(removed->id);
    } else {
        glDeleteTextures(1, &removed->id);
    }
}

bool GlRenderer::isAlive(TextureHandle texture) const {
    return state_->textures.get(texture.slot, texture.generation) != nullptr;
}

void GlRenderer::beginFrame(const FrameDef& frame) {
    State& s = *state_;
    s.frame = frame;
    // Larger than the driver allows would only make the readback allocate for pixels that
    // were never drawn.
    s.frame.widthPx = std::min(frame.widthPx, s.maxViewportPx[0]);
    s.frame.heightPx = std::min(frame.heightPx, s.maxViewportPx[1]);
    s.frameOpen = frame.draw && s.frame.widthPx > 0 && s.frame.heightPx > 0;
    s.items.clear();
    s.overlayVertices.clear();
    s.overlayRuns.clear();
}

void GlRenderer::setCamera(const PerspectiveCamera& camera) { state_->camera = camera; }

void GlRenderer::setLighting(const SceneLighting& lighting) { state_->lighting = lighting; }

void GlRenderer::submit(MeshHandle mesh, const std::shared_ptr<Material>& material, const glm::mat4& model) {
    State& s = *state_;
    if (!s.frameOpen || !s.meshes.get(mesh.slot, mesh.generation)) return;
    s.items.push_back({mesh, material ? material : s.defaultMaterial, model});
}

bool GlRenderer::overlayTexture(TextureHandle texture, std::uint32_t& glTexture) const {
    const State& s = *state_;
    glTexture = s.whiteTexture;
    if (!texture) return true;
    const GlTexture* found = s.textures.get(texture.slot, texture.generation);
    if (!found) return false;  // a destroyed picture draws nothing rather than a white box
    glTexture = found->id;
    return true;
}

void GlRenderer::addOverlayToRun(std::uint32_t glTexture) {
    State& s = *state_;
    GLsizei index = GLsizei(s.overlayVertices.size() / 4 - 1);
    if (s.overlayRuns.empty() || s.overlayRuns.back().texture != glTexture) {
        s.overlayRuns.push_back({glTexture, index, 0});
    }
    ++s.overlayRuns.back().quadCount;
}

void GlRenderer::drawQuad(const OverlayQuad& quad) {
    std::uint32_t texture = 0;
    if (!state_->frameOpen || !overlayTexture(quad.texture, texture)) return;
    if (render_detail::appendOverlayQuad(state_->overlayVertices, quad)) addOverlayToRun(texture);
}

void GlRenderer::endFrame() {
    State& s = *state_;
    s.stats = {};
    s.lastFrameDrawn = s.frameOpen;
    if (!s.frameOpen) return;
    s.frameOpen = false;
    s.lastWidthPx = s.frame.widthPx;
    s.lastHeightPx = s.frame.heightPx;

    glViewport(0, 0, s.frame.widthPx, s.frame.heightPx);
    glDepthMask(GL_TRUE);
    glClearColor(s.lighting.skyHorizonColour.r, s.lighting.skyHorizonColour.g, s.lighting.skyHorizonColour.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The sky last, behind everything: it is shaded only where no mesh covers it.
    drawMeshes();
    drawSky();
    drawOverlay();
    glBindVertexArray(0);
    deletePendingTextures();
    s.stats.drawCalls = 1 + s.stats.meshDrawCalls + s.stats.overlayDrawCalls;
    s.items.clear();
}

void GlRenderer::deletePendingTextures() {
    State& s = *state_;
    if (s.texturesToDelete.empty()) return;
    glDeleteTextures(GLsizei(s.texturesToDelete.size()), s.texturesToDelete.data());
    s.texturesToDelete.clear();
}

void GlRenderer::drawSky() {
    State& s = *state_;
    float aspect = float(s.frame.widthPx) / float(s.frame.heightPx);
    glm::mat4 viewProjection = s.camera.projection(aspect) * s.camera.view();
    glm::mat4 inverse = glm::inverse(viewProjection);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);  // it lies on the far plane, where the cleared depth is
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(s.skyProgram.id());
    glUniformMatrix4fv(s.sky.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(s.sky.cameraPosition, 1, glm::value_ptr(s.camera.positionM));
    glUniform3fv(s.sky.topColour, 1, glm::value_ptr(s.lighting.skyTopColour));
    glUniform3fv(s.sky.horizonColour, 1, glm::value_ptr(s.lighting.skyHorizonColour));
    glBindVertexArray(s.emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::drawMeshes() {
    State& s = *state_;
    if (s.items.empty()) return;
    float aspect = float(s.frame.widthPx) / float(s.frame.heightPx);
    const glm::mat4 view = s.camera.view(), projection = s.camera.projection(aspect);
    glm::mat4 viewProjection = projection * view;

    // The solid boxes first, so that parts wholly behind them are left out of this frame.
    s.occlusion.begin(view, projection);
    for (const DrawItem& item : s.items) {
        const GlMesh* mesh = s.meshes.get(item.mesh.slot, item.mesh.generation);
        // A mesh left out from afar may not be drawn where its boxes would shut off the view.
        if (!mesh || std::isfinite(mesh->drawDistanceM)) continue;
        for (const OccluderBox& box : mesh->occluders) s.occlusion.addBox(item.model * box.frame);
    }

    // Every part in view, then grouped by (mesh, part, material), since one instanced call
    // draws a group: that is what keeps a city of repeated buildings to a few calls. Inside a
    // group the nearest copy comes first, and the group with the nearest copy goes first, so
    // that early depth rejection spares the shading of what lies behind.
    const Frustum frustum(viewProjection);
    s.partDraws.clear();
    for (const DrawItem& item : s.items) {
        const GlMesh* mesh = s.meshes.get(item.mesh.slot, item.mesh.generation);
        if (!mesh) continue;
        for (std::uint32_t p = 0; p < mesh->parts.size(); ++p) {
            const MeshPart& part = mesh->parts[p];
            if (!frustum.mayShow(part.centre, part.halfExtent, item.model)) continue;
            if (std::isfinite(mesh->drawDistanceM) &&
                nearestDistance(part, item.model, s.camera.positionM) > mesh->drawDistanceM) {
                continue;
            }
            if (!s.occlusion.mayShow(part.centre, part.halfExtent, item.model)) {
                ++s.stats.partsHidden;
                continue;
            }
            const glm::vec3 centre(item.model * glm::vec4(part.centre, 1.0f));
            s.partDraws.push_back({mesh, item.mesh.slot, p, item.material.get(), &item.model,
                                   glm::distance(centre, s.camera.positionM)});
        }
    }
    s.stats.meshInstances = int(s.items.size());
    if (s.partDraws.empty()) return;
    const auto sameGroup = [](const PartDraw& a, const PartDraw& b) {
        return a.slot == b.slot && a.part == b.part && a.material == b.material;
    };
    std::sort(s.partDraws.begin(), s.partDraws.end(), [](const PartDraw& a, const PartDraw& b) {
        if (a.slot != b.slot) return a.slot < b.slot;
        if (a.part != b.part) return a.part < b.part;
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        return a.distance < b.distance;
    });
    std::vector<State::Group>& groups = s.groups;
    groups.clear();
    for (std::size_t first = 0; first < s.partDraws.size();) {
        std::size_t end = first + 1;
        while (end < s.partDraws.size() && sameGroup(s.partDraws[end], s.partDraws[first])) ++end;
        groups.push_back({first, end, s.partDraws[first].distance});
        first = end;
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const State::Group& a, const State::Group& b) { return a.nearest < b.nearest; });

    // Groups of one copy take their matrices as uniforms; only the others need the instance
    // buffer.
    s.instances.clear();
    for (const State::Group& group : groups) {
        if (group.end - group.first < 2) continue;
        for (std::size_t i = group.first; i < group.end; ++i) {
            const glm::mat4& model = *s.partDraws[i].model;
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
            s.instances.push_back({model, {normal[0], normal[1], normal[2]}});
        }
    }
    if (!s.instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
        // Orphaning the old storage lets the driver keep drawing last frame's data undisturbed.
        const GLsizeiptr instanceBytes = GLsizeiptr(s.instances.size() * sizeof(InstanceData));
        glBufferData(GL_ARRAY_BUFFER, instanceBytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, instanceBytes, s.instances.data());
    }

    const SceneLighting& light = s.lighting;
    glm::vec3 sun = glm::length(light.sunDirection) > 1e-6f ? glm::normalize(light.sunDirection) : glm::vec3(0, -1, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A mirrored view (a camera looking along +Z) turns every outward face clockwise on screen.
    glFrontFace(glm::determinant(glm::mat3(s.camera.view())) < 0.0f ? GL_CW : GL_CCW);
    struct MeshPass {
        const GlProgram& program;
        const MeshUniforms& uniforms;
        const Material* boundMaterial = nullptr;
    };
    MeshPass passes[2] = {{s.meshProgram, s.mesh}, {s.singleMeshProgram, s.singleMesh}};
    for (const MeshPass& pass : passes) {
        const MeshUniforms& u = pass.uniforms;
        glUseProgram(pass.program.id());
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(u.cameraPosition, 1, glm::value_ptr(s.camera.positionM));
        glUniform3fv(u.sunDirection, 1, glm::value_ptr(sun));
        glUniform3fv(u.sunColour, 1, glm::value_ptr(light.sunColour));
        glUniform3fv(u.ambientSky, 1, glm::value_ptr(light.ambientSkyColour));
        glUniform3fv(u.ambientGround, 1, glm::value_ptr(light.ambientGroundColour));
        glUniform3fv(u.fogColour, 1, glm::value_ptr(light.skyHorizonColour));
        glUniform2f(u.fogRange, light.fogStartM, light.fogEndM);
    }

    std::size_t instance = 0;
    int batchTriangles = 0;
    MeshPass* current = &passes[1];
    for (const State::Group& group : groups) {
        const PartDraw& draw = s.partDraws[group.first];
        const MeshPart& part = draw.mesh->parts[draw.part];
        const GLsizei count = GLsizei(group.end - group.first);
        MeshPass& pass = passes[count == 1 ? 1 : 0];
        if (&pass != current) {
            glUseProgram(pass.program.id());
            current = &pass;
        }
        if (draw.material != pass.boundMaterial) {
            glUniform4fv(pass.uniforms.colour, 1, glm::value_ptr(draw.material->colour));
            glUniform1f(pass.uniforms.emission, draw.material->emission);
            glUniform1f(pass.uniforms.vertexColourBlend, draw.material->vertexColourBlend);
            pass.boundMaterial = draw.material;
        }
        glBindVertexArray(draw.mesh->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, draw.mesh->vertexBuffer);
        pointCornerAttributes(part.lowestVertex);
        const void* firstIndex = reinterpret_cast<const void*>(std::size_t(part.firstIndex) * sizeof(std::uint16_t));
        if (count == 1) {
            const glm::mat4& model = *draw.model;
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
            glUniformMatrix4fv(pass.uniforms.model, 1, GL_FALSE, glm::value_ptr(model));
            glUniformMatrix3fv(pass.uniforms.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
            glDrawElements(GL_TRIANGLES, GLsizei(part.indexCount), GL_UNSIGNED_SHORT, firstIndex);
        } else {
            glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
            const std::size_t base = instance * sizeof(InstanceData);
            for (GLuint column = 0; column < 4; ++column) {
                glVertexAttribPointer(kModelColumn0 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      reinterpret_cast<const void*>(base + offsetof(InstanceData, model) + column * sizeof(glm::vec4)));
            }
            for (GLuint column = 0; column < 3; ++column) {
                glVertexAttribPointer(kNormalColumn0 + column, 3, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      reinterpret_cast<const void*>(base + offsetof(InstanceData, normal) + column * sizeof(glm::vec3)));
            }
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(part.indexCount), GL_UNSIGNED_SHORT, firstIndex, count);
            instance += std::size_t(count);
        }
        ++s.stats.meshDrawCalls;
        s.stats.triangles += int(part.indexCount / 3) * count;
        batchTriangles += int(part.indexCount / 3) * count;
        if (s.drawsOnTheCpu && batchTriangles >= kTrianglesPerBatch) {
            glFlush();
            batchTriangles = 0;
        }
    }
}

void GlRenderer::drawOverlay() {
    State& s = *state_;
    if (s.overlayRuns.empty()) return;
    GLsizei quads = GLsizei(s.overlayVertices.size() / 4);
    if (quads > s.overlayIndexQuads) {
        // Indices never change for quads, so they are only rebuilt when more are needed.
        GLsizei capacity = std::max<GLsizei>(quads, std::max<GLsizei>(256, s.overlayIndexQuads * 2));
        std::vector<std::uint32_t> indices;
        indices.reserve(std::size_t(capacity) * 6);
        for (std::uint32_t q = 0; q < std::uint32_t(capacity); ++q) {
            std::uint32_t b = q * 4;
            indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBindVertexArray(s.overlayVertexArray);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        s.overlayIndexQuads = capacity;
    }
    glBindVertexArray(s.overlayVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.overlayVertices.size() * sizeof(OverlayVertex)),
                 s.overlayVertices.data(), GL_STREAM_DRAW);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha is composited too so a captured picture stays opaque where the scene was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.overlayProgram.id());
    glUniform2f(s.overlayViewport, float(s.frame.widthPx), float(s.frame.heightPx));
    glUniform1i(s.overlayTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    for (const OverlayRun& run : s.overlayRuns) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        std::size_t offset = std::size_t(run.firstQuad) * 6 * sizeof(std::uint32_t);
        glDrawElements(GL_TRIANGLES, run.quadCount * 6, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
        ++s.stats.overlayDrawCalls;
    }
    glDisable(GL_BLEND);
    s.overlayVertices.clear();
    s.overlayRuns.clear();
}

const FrameStats& GlRenderer::stats() const { return state_->stats; }

Readback GlRenderer::readPixels() {
    State& s = *state_;
    Readback result;
    if (!s.lastFrameDrawn) {
        result.error = "no picture to read: the last frame skipped drawing";
        return result;
    }
    int width = s.lastWidthPx, height = s.lastHeightPx;
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (GLenum glError = glGetError(); glError != GL_NO_ERROR) {
        result.error = "reading pixels failed with GL error " + std::to_string(glError);
        return result;
    }
    // GL's rows run bottom to top; pictures run top to bottom.
    std::size_t rowBytes = std::size_t(width) * 4u;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels.begin() + std::ptrdiff_t(std::size_t(top) * rowBytes),
                         pixels.begin() + std::ptrdiff_t(std::size_t(top + 1) * rowBytes),
                         pixels.begin() + std::ptrdiff_t(std::size_t(bottom) * rowBytes));
    }
    result.image = Image{width, height, std::move(pixels)};
    result.ok = true;
    return result;
}

}  // namespace engine
