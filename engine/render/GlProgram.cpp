#include "engine/render/GlProgram.h"

#include <utility>

#include <epoxy/gl.h>

namespace engine::render_detail {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return "(no log)";
    std::string log(std::size_t(length), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GLuint compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

GlProgram::GlProgram(GlProgram&& other) noexcept : program_(std::exchange(other.program_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (program_) glDeleteProgram(program_);
        program_ = std::exchange(other.program_, 0);
    }
    return *this;
}

Result<> GlProgram::build(GlDialect dialect, const ShaderPair& shader) {
    std::string error;
    GLuint vertex = compile(GL_VERTEX_SHADER, shaderSource(dialect, shader.vertex), error);
    if (!vertex) return fail(error);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, shaderSource(dialect, shader.fragment), error);
    if (!fragment) {
        glDeleteShader(vertex);
        return fail(error);
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = "link: " + infoLog(program, true);
        glDeleteProgram(program);
        return fail(log);
    }
    if (program_) glDeleteProgram(program_);
    program_ = program;
    return {};
}

int GlProgram::uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace engine::render_detail
