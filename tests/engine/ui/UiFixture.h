/*
 * Gives UI tests a running engine: a content folder, a runtime with the UI types and system, and
 * records of warnings and probe calls. A test builds objects in code or writes JSON files and
 * loads them, then feeds pointer events and steps frames. A queued event takes effect when a frame
 * runs, so the pointer helpers step one themselves. Time advances in fixed steps of 1/60 s, so 60
 * frames are one second however fast the machine is.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/TestFolder.h"

namespace engine::testing {

// The target of data bindings: records "Object.Operation" into the test's list.
class Probe : public Component {
public:
    // Borrowed from the test and used unchecked, so it must be set before an operation runs.
    // loadScene() sets it for the probes it finds; a probe added in code needs it set by hand.
    std::vector<std::string>* calls = nullptr;
    void Ping() { calls->push_back(name() + ".Ping"); }
    void Pong() { calls->push_back(name() + ".Pong"); }
    // Pick(2, true) on an object named Logic records "Logic.Pick(2, loud)".
    void Pick(int index, bool loud) { calls->push_back(name() + ".Pick(" + std::to_string(index) + (loud ? ", loud)" : ", quiet)")); }
    void Say(std::string text) { calls->push_back(name() + ".Say(" + text + ")"); }
};

// Tests fill this by position in braces, so the order of the fields matters. The defaults give a
// 100 x 100 rectangle centred on its parent.
struct RectDef {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

// A 200 x 100 rectangle in the middle of a 1920 x 1080 screen: 860..1060 x 490..590.
inline const RectDef kCentre{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}};

// A runtime with the UI system and types, a content folder for scene and template files, and
// helpers that build UI trees in code and feed pointers through the queue.
class UiTest : public ::testing::Test {
protected:
    // Has to come before content, which takes its path from it during construction.
    testsupport::TestFolder folder;
    std::filesystem::path content = folder.path();
    Log log;
    std::vector<std::string> warnings;
    std::vector<std::string> calls;
    std::unique_ptr<Runtime> runtime;
    // Owned by the runtime, so it must not be used after TearDown().
    UiSystem* ui = nullptr;

    void SetUp() override {
        std::filesystem::create_directories(content / "scenes");

        log.setQuiet(true);
        log.setCapture([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) warnings.emplace_back(text);
        });
        RuntimeConfig config;
        config.contentDir = content;
        config.buildScenes = {"scenes/a.json"};
        runtime = std::make_unique<Runtime>(config, log);
        registerUiTypes(runtime->types());
        runtime->types().component<Probe>("Probe").operation("Ping", &Probe::Ping).operation("Pong", &Probe::Pong)
            .operation("Pick", &Probe::Pick).operation("Say", &Probe::Say);
        ui = &runtime->addSystem(std::make_unique<UiSystem>());
    }
    // The runtime goes first, while the log, the call list and the folder it works with still
    // exist.
    void TearDown() override { runtime.reset(); }

    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((content / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before anything loads the file.
        std::ofstream(content / relative) << text;
    }
    void loadScene(const std::string& json) {
        write("scenes/a.json", json);
        // Scene 0 is the one entry of buildScenes, the file just written.
        ASSERT_TRUE(runtime->loadSceneNow(0));
        for (Probe* p : runtime->findComponents<Probe>(true)) p->calls = &calls;
    }

    Object& makeCanvas(const std::string& name = "Canvas", float match = 1.0f) {
        Object& o = runtime->createObject(name);
        o.addComponent<Canvas>().matchWidthOrHeight = match;
        return o;
    }
    Object& makeRect(Object& parent, const std::string& name, const RectDef& def) {
        Object& o = runtime->createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = def.anchorMin;
        rt.anchorMax = def.anchorMax;
        rt.pivot = def.pivot;
        rt.anchoredPosition = def.position;
        rt.sizeDelta = def.size;
        return o;
    }
    Object& makeImage(Object& parent, const std::string& name, const RectDef& def, bool raycast = true) {
        Object& o = makeRect(parent, name, def);
        o.addComponent<UiImage>().raycastTarget = raycast;
        return o;
    }
    Button& makeButton(Object& parent, const std::string& name, const RectDef& def) {
        return makeImage(parent, name, def).addComponent<Button>();
    }

    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) runtime->frame(1.0f / 60.0f);
    }
    // One pointer event, delivered in the next frame.
    void down(glm::vec2 p, int id = 0) { ui->pointers().down(id, p); frame(); }
    void move(glm::vec2 p, int id = 0) { ui->pointers().move(id, p); frame(); }
    void up(glm::vec2 p, int id = 0) { ui->pointers().up(id, p); frame(); }
    void tap(glm::vec2 p) { down(p); up(p); }
};

}  // namespace engine::testing
