// The picture's motion, read from the real game's state line: at a steady speed the car must be
// drawn the same distance further on every frame, although the simulation moves it in 50 steps
// a second under 60 frames a second.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int status = -1;
    std::string output;
};

GameRun runGame(const std::string& script, const std::string& name) {
    const fs::path work = fs::path(WORK_DIR) / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path scriptFile = work / "script.txt";
    std::ofstream(scriptFile) << script;
    const std::string command = std::string(GAME_BINARY) + " --headless --seed 1 --data-dir '" + (work / "data").string() +
                                "' --script '" + scriptFile.string() + "' 2>&1";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    fs::remove_all(work);
    return run;
}

glm::vec3 point(const nlohmann::json& p) { return {p.at("x").get<float>(), p.at("y").get<float>(), p.at("z").get<float>()}; }

// The distance `field` of the car moved between consecutive state lines.
std::vector<float> perFrameSteps(const std::vector<nlohmann::json>& states, const char* field) {
    std::vector<float> steps;
    for (std::size_t i = 1; i < states.size(); ++i)
        steps.push_back(glm::distance(point(states[i].at("car").at(field)), point(states[i - 1].at("car").at(field))));
    return steps;
}

TEST(Motion, TheCarIsDrawnAnEvenStepFurtherEachFrameAtASteadySpeed) {
    // Free mode; three seconds of throttle, then half a second of rolling so that the speed
    // holds almost still; then the state of 31 frames in a row.
    std::string script =
        "wait 2\nclick Canvas/Panels/Main/Play\nuntil inactive Canvas/Panels/Main timeout 2s\nwait 10\n"
        "click Canvas/Panels/Play/Modes/Free\nuntil scene == 1 timeout 5s\nwait 1s\n"
        "key W down\nwait 3s\nkey W up\nwait 0.5s\n";
    for (int i = 0; i < 31; ++i) script += "state\nwait 1\n";
    const GameRun run = runGame(script, "motion");
    ASSERT_EQ(run.status, 0) << run.output;

    std::vector<nlohmann::json> states;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("{\"scene\"", 0) == 0) states.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(states.size(), 31u) << run.output;
    const float firstSpeed = states.front().at("car").at("speed").get<float>();
    const float lastSpeed = states.back().at("car").at("speed").get<float>();
    ASSERT_GT(lastSpeed, 5.0f) << "the car must be rolling";
    ASSERT_LT(std::abs(lastSpeed - firstSpeed) / firstSpeed, 0.03f) << "and at a near steady speed";

    // The simulation's own position stands still on the frames that take no step: what the
    // picture would judder with.
    const std::vector<float> simulated = perFrameSteps(states, "position");
    EXPECT_LT(*std::min_element(simulated.begin(), simulated.end()), 1e-4f);

    const std::vector<float> drawn = perFrameSteps(states, "drawnPosition");
    const auto [shortest, longest] = std::minmax_element(drawn.begin(), drawn.end());
    EXPECT_GT(*shortest, 0.0f);
    EXPECT_LT((*longest - *shortest) / *longest, 0.15f) << "drawn steps from " << *shortest << " to " << *longest << " m";
    // Every frame is 1/60 s: the drawn step is the speed's worth of it.
    const float expected = 0.5f * (firstSpeed + lastSpeed) / 60.0f;
    EXPECT_NEAR(drawn[drawn.size() / 2], expected, 0.05f * expected);
}

}  // namespace
