#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/render/ShaderSource.h"
#include "tests/support/TestFolder.h"

using namespace engine;

namespace {

// Runs the offline GLSL compiler on one stage, from a file in the test's own folder; returns
// its output when it fails.
bool validates(const testsupport::TestFolder& folder, const std::string& source, const std::string& stage,
               std::string& output) {
    std::size_t digest = std::hash<std::string>()(source);
    std::filesystem::path file = folder / (std::to_string(digest) + "." + stage);
    std::ofstream(file) << source;
    std::string command = "glslangValidator \"" + file.string() + "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    int status = pclose(pipe);
    return status == 0;
}

// ./test installs the compiler (deps/apt), so a missing one is a broken set-up, not a reason to
// pass without checking.
bool haveOfflineCompiler() { return std::system("glslangValidator --version > /dev/null 2>&1") == 0; }

}  // namespace

TEST(ShaderSource, PrefixChoosesTheDialect) {
    EXPECT_EQ(shaderSource(GlDialect::Desktop330, "void main() {}").rfind("#version 330 core\n", 0), 0u);
    std::string es = shaderSource(GlDialect::Es300, "void main() {}");
    EXPECT_EQ(es.rfind("#version 300 es\nprecision highp float;\n", 0), 0u);
    EXPECT_NE(es.find("void main() {}"), std::string::npos);
}

TEST(ShaderSource, EveryProgramCompilesOfflineInBothDialects) {
    ASSERT_TRUE(haveOfflineCompiler()) << "glslangValidator is missing (package glslang-tools)";
    const testsupport::TestFolder folder;
    const std::pair<const char*, ShaderPair> programs[] = {
        {"mesh", meshShader()}, {"single mesh", singleMeshShader()}, {"sky", skyShader()}, {"overlay", overlayShader()}};
    for (GlDialect dialect : {GlDialect::Desktop330, GlDialect::Es300}) {
        for (const auto& [name, pair] : programs) {
            SCOPED_TRACE(std::string(name) + (dialect == GlDialect::Es300 ? " es" : " desktop"));
            std::string output;
            EXPECT_TRUE(validates(folder, shaderSource(dialect, pair.vertex), "vert", output)) << output;
            output.clear();
            EXPECT_TRUE(validates(folder, shaderSource(dialect, pair.fragment), "frag", output)) << output;
        }
    }
}

TEST(ShaderSource, TheOfflineCheckCatchesDesktopOnlyCode) {
    ASSERT_TRUE(haveOfflineCompiler()) << "glslangValidator is missing (package glslang-tools)";
    const testsupport::TestFolder folder;
    // Desktop GLSL lets a float take an int; ES does not. The check above is only worth
    // something if it rejects such a line.
    std::string body = "layout(location = 0) out vec4 c;\nvoid main() { float x = 1; c = vec4(x); }\n";
    std::string output;
    EXPECT_FALSE(validates(folder, shaderSource(GlDialect::Es300, body), "frag", output));
}
