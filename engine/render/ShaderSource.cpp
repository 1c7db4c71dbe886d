#include "engine/render/ShaderSource.h"

#include <array>
#include <cstddef>

namespace engine {
namespace {

// Per-instance model matrices arrive as four attribute columns so that one call draws every
// copy of a mesh, and their normal matrices (buildings are boxes scaled unevenly) as three
// more, worked out once per copy on the CPU instead of once per vertex here. A mesh drawn once
// (nearly every draw of a frame: the parts of a town, a car's body) takes both as uniforms
// instead (ONE_COPY): a software renderer fetches every attribute for every corner, instance
// columns included. One body serves both programs, so their light cannot drift apart.
//
// Meshes are flat-shaded (every face owns its corners, see MeshData.h), so light is the same
// all over a face and is worked out per corner; the fragment shader, which a software renderer
// runs for every pixel, is left with the fog.
constexpr char kMeshVertexBody[] = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
#ifdef ONE_COPY
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#else
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
#endif
uniform mat4 uViewProjection;
uniform vec4 uColour;
uniform float uEmission;
uniform float uVertexColourBlend;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vLit;
out vec3 vWorldPosition;
void main() {
#ifdef ONE_COPY
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
#else
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
#endif
    vec3 base = uColour.rgb * mix(vec3(1.0), aColour.rgb, uVertexColourBlend);
    float sun = max(dot(n, -uSunDirection), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vLit = base * (ambient + uSunColour * sun) + base * uEmission;
    vWorldPosition = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

// `head` followed by `body`, at compile time, ended by one terminating zero.
template <std::size_t H, std::size_t B>
constexpr std::array<char, H + B - 1> joined(const char (&head)[H], const char (&body)[B]) {
    std::array<char, H + B - 1> out{};
    for (std::size_t i = 0; i + 1 < H; ++i) out[i] = head[i];
    for (std::size_t i = 0; i < B; ++i) out[H - 1 + i] = body[i];
    return out;
}
constexpr auto kSingleMeshVertexText = joined("#define ONE_COPY\n", kMeshVertexBody);

constexpr std::string_view kMeshVertex{kMeshVertexBody, sizeof kMeshVertexBody - 1};
constexpr std::string_view kSingleMeshVertex{kSingleMeshVertexText.data(), kSingleMeshVertexText.size() - 1};

constexpr std::string_view kMeshFragment = R"(
in vec3 vLit;
// The distance is taken per pixel: interpolated from the corners it would fog the middle of a
// large ground quad as if it were as far away as its corners.
in vec3 vWorldPosition;
uniform vec3 uCameraPosition;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
layout(location = 0) out vec4 fragColour;
void main() {
    float fog = 0.0;
    if (uFogRange.y > uFogRange.x) {
        float distance = length(vWorldPosition - uCameraPosition);
        fog = clamp((distance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    }
    fragColour = vec4(mix(vLit, uFogColour, fog), 1.0);
}
)";

// One triangle that covers the screen, on the far plane (z = w), so that drawn after the meshes
// it fills only what they left; the gradient follows the view direction, so the horizon stays
// level when the camera pitches. The point on the far plane is linear across the screen before
// its division by w, so it is found per corner and only divided per pixel.
constexpr std::string_view kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec4 vFarPoint;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    vFarPoint = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

constexpr std::string_view kSkyFragment = R"(
in vec4 vFarPoint;
uniform vec3 uCameraPosition;
uniform vec3 uTopColour;
uniform vec3 uHorizonColour;
layout(location = 0) out vec4 fragColour;
void main() {
    vec3 direction = normalize(vFarPoint.xyz / vFarPoint.w - uCameraPosition);
    // Eased so the band just above the horizon has no visible crease.
    float height = 1.0 - clamp(direction.y, 0.0, 1.0);
    fragColour = vec4(mix(uTopColour, uHorizonColour, height * height * height), 1.0);
}
)";

constexpr std::string_view kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aFill;
layout(location = 5) in vec4 aClip;
uniform vec2 uViewportSize;
out vec2 vUv;
out vec4 vColour;
out vec2 vLocal;
out vec2 vFill;
out vec2 vPositionPx;
out vec4 vClip;
void main() {
    vPositionPx = aPosition;
    vClip = aClip;
    vUv = aUv;
    vColour = aColour;
    vLocal = aLocal;
    vFill = aFill;
    vec2 ndc = vec2(aPosition.x / uViewportSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewportSize.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// vFill is (mode, amount): 0 none, 1 from the left, 2 from the bottom, 3 clockwise from the top.
constexpr std::string_view kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColour;
in vec2 vLocal;
in vec2 vFill;
in vec2 vPositionPx;
in vec4 vClip;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColour;
void main() {
    if (vPositionPx.x < vClip.x || vPositionPx.y < vClip.y || vPositionPx.x >= vClip.z || vPositionPx.y >= vClip.w) {
        discard;
    }
    float mode = vFill.x;
    float amount = vFill.y;
    if (mode > 0.5) {
        float reached;
        if (mode < 1.5) {
            reached = vLocal.x;
        } else if (mode < 2.5) {
            reached = 1.0 - vLocal.y;
        } else {
            vec2 d = vLocal - vec2(0.5);
            float angle = atan(d.x, -d.y);
            if (angle < 0.0) angle += 6.28318530718;
            reached = angle / 6.28318530718;
        }
        if (amount <= 0.0 || reached > amount) discard;
    }
    fragColour = texture(uTexture, vUv) * vColour;
}
)";

}  // namespace

std::string shaderSource(GlDialect dialect, std::string_view body) {
    std::string source = dialect == GlDialect::Es300
                             ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                             : "#version 330 core\n";
    source += body;
    return source;
}

ShaderPair meshShader() { return {kMeshVertex, kMeshFragment}; }
ShaderPair singleMeshShader() { return {kSingleMeshVertex, kMeshFragment}; }
ShaderPair skyShader() { return {kSkyVertex, kSkyFragment}; }
ShaderPair overlayShader() { return {kOverlayVertex, kOverlayFragment}; }

}  // namespace engine
