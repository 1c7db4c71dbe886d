#pragma once

#include <string>
#include <string_view>

namespace engine {

// The two GL dialects the renderer speaks: desktop GL 3.3 core and GLES 3.0 (phones, and an ES
// context on desktop). Shader bodies are written once in the common subset of both.
enum class GlDialect { Desktop330, Es300 };

struct ShaderPair {
    std::string_view vertex;
    std::string_view fragment;
};

// The version line (and, for ES, the default precisions) followed by `body`.
std::string shaderSource(GlDialect dialect, std::string_view body);

// The renderer's programs, as bodies without a version line.
ShaderPair meshShader();
// The mesh program for one copy: the model and normal matrices as uniforms.
ShaderPair singleMeshShader();
ShaderPair skyShader();
ShaderPair overlayShader();

}  // namespace engine
