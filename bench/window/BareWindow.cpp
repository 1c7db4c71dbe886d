// The floor for start-up and memory: the least a program can do to show a GL 3.3 picture
// through SDL (open a window with a context, clear it, swap once, close). Whatever the game
// takes beyond this is the game's own. It prints "shown" once the picture is on screen, as the
// game prints its state line after its first frame, so both are timed to the same moment.
//
// With --triangle it also draws one triangle with a two-line program before the swap: the
// first draw brings in the shader compiler's pages and the depth buffer, which a cleared window
// never touches, so this is the floor for memory of any program that draws at all.

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>

namespace {

GLuint compiled(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

void drawTriangle() {
    GLuint program = glCreateProgram();
    glAttachShader(program, compiled(GL_VERTEX_SHADER, "#version 330 core\nlayout(location = 0) in vec2 corner;\n"
                                                       "void main() { gl_Position = vec4(corner, 0.5, 1.0); }\n"));
    glAttachShader(program, compiled(GL_FRAGMENT_SHADER, "#version 330 core\nout vec4 colour;\n"
                                                         "void main() { colour = vec4(0.9, 0.3, 0.1, 1.0); }\n"));
    glLinkProgram(program);
    glUseProgram(program);
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, 0.0f, 0.0f};
    GLuint vertexArray = 0, buffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace

int main(int argc, char** argv) {
    const bool triangle = argc > 1 && std::strcmp(argv[1], "--triangle") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 1;
    }
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (triangle) drawTriangle();
    SDL_GL_SwapWindow(window);
    glFinish();
    std::puts("shown");
    std::fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
