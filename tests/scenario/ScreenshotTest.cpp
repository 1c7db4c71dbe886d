/*
 * Starts the game binary as a child process on a short script that ends in a screenshot, then
 * judges the run by its exit status, its output and the pixels of the PNG. Each test makes its own
 * kept folder and hands it to the runner, so the script, the game's data and the picture lie side
 * by side after the run. The picture is decoded back into bytes and sampled. The checks use wide
 * colour margins and a count of colours, so small changes in shading do not fail them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/io/FileIo.h"
#include "engine/io/ImageCodec.h"
#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    // Stays -1 when the pipe cannot be opened, so a game that never started cannot pass for one
    // that exited with 0.
    int status = -1;
    std::string output;
};

// Runs the game headless on a script and returns its exit status and standard output. The script
// and the data directory stay in `work`, beside the pictures.
GameRun runGame(const std::string& contentDir, const std::string& script, const fs::path& work,
                const std::string& extraArgs = "", const std::string& environment = "") {
    fs::path scriptFile = work / "script.txt";
    std::ofstream(scriptFile) << script;
    // The environment text comes first because the shell reads NAME=value before a command as a
    // setting for that command alone. The 2>&1 at the end joins the error stream to the output, so
    // both can be searched and printed.
    std::string command = environment + " " + std::string(GAME_BINARY) + " --headless --seed 1 " + extraArgs + " --data-dir '" + (work / "data").string() +
                          "' --content-dir '" + contentDir + "' --script '" + scriptFile.string() + "' 2>&1";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    int raw = ::pclose(pipe);
    // pclose gives a wait status, not an exit code. A game ended by a signal has no exit code and
    // counts as -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

engine::Image load(const fs::path& file) {
    auto bytes = engine::readFile(file, 64u << 20);
    EXPECT_TRUE(bytes.ok()) << file;
    // EXPECT does not leave the function, so a failed read has to return here, before value() is
    // asked for.
    if (!bytes.ok()) return {};
    auto image = engine::decodePng(bytes.value());
    EXPECT_TRUE(image.ok()) << image.error();
    return image.ok() ? image.value() : engine::Image{};
}

std::array<int, 4> pixel(const engine::Image& image, int x, int y) {
    // Four bytes a pixel, row after row: (140, 266) in a picture 1280 wide starts at byte (266 *
    // 1280 + 140) * 4 = 1362480. x and y must lie inside the picture, as nothing here checks them.
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

int distinctColours(const engine::Image& image) {
    std::set<std::uint32_t> colours;
    // Looks at every seventh pixel, 28 bytes apart, so the result is a lower bound. An empty
    // picture gives 0, because 0 + 3 < 0 is false.
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 7) {
        colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
    }
    return static_cast<int>(colours.size());
}

}  // namespace

TEST(Screenshots, ShowcaseSceneIsDrawnWithItsWidgetsOverTheLitScene) {
    const testsupport::TestFolder work = testsupport::artifactFolder();
    const fs::path shot = work / "showcase.png";
    GameRun run = runGame(SHOWCASE_CONTENT, "wait 3\nscreenshot " + shot.string() + "\n", work.path());
    ASSERT_EQ(run.status, 0) << run.output;
    engine::Image image = load(shot);
    // ASSERT rather than EXPECT: the fixed points read below need a picture of this size.
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    EXPECT_GT(distinctColours(image), 200);
    // The green Play button sits left of centre; the sky is above the title.
    auto button = pixel(image, 140, 266);
    auto sky = pixel(image, 640, 8);
    EXPECT_GT(button[1], button[0] + 60) << "the Play button is green";
    EXPECT_GT(sky[2], sky[0] + 40) << "the sky is blue";
    EXPECT_NE(button, sky);
}

TEST(Screenshots, AreTakenAtTheRequestedSize) {
    const testsupport::TestFolder work = testsupport::artifactFolder();
    const fs::path shot = work / "showcase-4x3.png";
    GameRun run = runGame(SHOWCASE_CONTENT, "wait 2\nscreenshot " + shot.string() + "\n", work.path(),
                          "--width 1024 --height 768");
    ASSERT_EQ(run.status, 0) << run.output;
    engine::Image image = load(shot);
    EXPECT_EQ(image.width, 1024);
    EXPECT_EQ(image.height, 768);
    EXPECT_GT(distinctColours(image), 200);
}

TEST(Screenshots, WithoutAnyGlContextTheGameRunsAndAScreenshotFailsClearly) {
    const testsupport::TestFolder work = testsupport::artifactFolder();
    const fs::path shot = work / "no-gl.png";
    // SDL's dummy video driver has no GL at all: the null renderer takes over.
    GameRun run = runGame(SHOWCASE_CONTENT, "wait 30\nscreenshot " + shot.string() + "\n", work.path(), "",
                          "SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("script:2: screenshot: no picture to read: there is no GL context"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(shot));
}
