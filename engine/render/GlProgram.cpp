/*
 * Turns a pair of shader sources into a linked GL program, from a stored driver binary when one is
 * accepted and by compiling otherwise. build() makes both sources first because they are part of
 * the cache key, and a refused binary falls through to the compile path. A freshly linked program
 * goes back to the cache under the same key. The program held before is deleted only once its
 * successor has linked, so a failed build leaves it usable.
 */
#include "engine/render/GlProgram.h"

#include <optional>
#include <utility>

#include <epoxy/gl.h>

namespace engine::render_detail {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the closing null in this length, so 1 means an empty log and 0 none at all.
    if (length <= 1) return "(no log)";
    std::string log(std::size_t(length), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Returns 0 on failure, with the stage and the driver's log in `error`; otherwise the caller owns
// the shader and must delete it.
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

// Whether the context can hand back a linked program and take it again: GLES 3.0 and GL 4.1
// can, a 3.3 context only with the extension; a driver may still offer no format at all.
bool programBinariesWork() {
    // epoxy gives a version as ten times the major plus the minor, so 4.1 is 41.
    const bool entryPoints = epoxy_is_desktop_gl() ? epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary")
                                                   : epoxy_gl_version() >= 30;
    // Querying the format count without the feature would raise a GL error, which
    // GlRenderer::create would then report as a failed set-up.
    if (!entryPoints) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

std::string glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// What a stored program was built from: a binary is good only for the same driver, at the
// same version, and the same sources.
std::string binaryKey(const std::string& vertex, const std::string& fragment) {
    return glText(GL_VENDOR) + '\n' + glText(GL_RENDERER) + '\n' + glText(GL_VERSION) + "\n--\n" + vertex + "\n--\n" +
           fragment;
}

GLuint fromBinary(const ProgramBinary& binary) {
    GLuint program = glCreateProgram();
    glProgramBinary(program, binary.format, binary.bytes.data(), GLsizei(binary.bytes.size()));
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    // A binary the driver refuses (one of another build of it) may leave an error behind; the
    // source is compiled instead, and the error must not be taken for one of the set-up.
    while (glGetError() != GL_NO_ERROR) {
    }
    glDeleteProgram(program);
    return 0;
}

std::optional<ProgramBinary> toBinary(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return std::nullopt;
    ProgramBinary binary;
    binary.bytes.resize(std::size_t(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
    if (written <= 0) return std::nullopt;
    // The driver may write fewer bytes than it announced; the tail is cut because fromBinary()
    // passes the whole vector's size back.
    binary.bytes.resize(std::size_t(written));
    binary.format = format;
    return binary;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

// Zeroing the source keeps its destructor from deleting the program that now lives here.
GlProgram::GlProgram(GlProgram&& other) noexcept : program_(std::exchange(other.program_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // Without this test a self-move would delete the program and then keep its dead name.
    if (this != &other) {
        if (program_) glDeleteProgram(program_);
        program_ = std::exchange(other.program_, 0);
    }
    return *this;
}

Result<> GlProgram::build(GlDialect dialect, const ShaderPair& shader, const ProgramBinaryCache& cache) {
    const std::string vertexSource = shaderSource(dialect, shader.vertex);
    const std::string fragmentSource = shaderSource(dialect, shader.fragment);
    const bool binaries = cache.enabled() && programBinariesWork();
    std::string key;
    if (binaries) {
        key = binaryKey(vertexSource, fragmentSource);
        if (std::optional<ProgramBinary> stored = cache.load(key)) {
            if (GLuint program = fromBinary(*stored)) {
                if (program_) glDeleteProgram(program_);
                program_ = program;
                return {};
            }
        }
    }
    std::string error;
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) return fail(error);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        // No program holds the vertex shader yet, so it has to be deleted here.
        glDeleteShader(vertex);
        return fail(error);
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // The hint takes effect at the next link, so it must come before glLinkProgram.
    if (binaries) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go with the program, so the failure path
    // below deletes just that.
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
    if (binaries) {
        if (std::optional<ProgramBinary> binary = toBinary(program)) cache.store(key, *binary);
    }
    return {};
}

// Gives -1 for a name that is not an active uniform, and glUniform calls ignore that location.
// Locations belong to one link, so look them up again after build().
int GlProgram::uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace engine::render_detail
