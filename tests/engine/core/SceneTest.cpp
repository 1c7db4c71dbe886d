/*
 * Exercises loading scenes from JSON files, switching between them, and finding objects by path,
 * type or tag. Tests that need files write them before start(), which takes the scene list as an
 * argument or, without one, gets it from scenes/build.json. loadSceneNow acts at once and returns
 * a result that may hold an error, while loadScene, reloadActiveScene and loadSceneAsync take
 * effect as frames advance. Recorder components log lifecycle events prefixed with their object's
 * name, which shows the order in which the old scene leaves and the new one arrives.
 */
#include <gmock/gmock.h>

#include "CoreFixture.h"

using engine::Handle;
using engine::Object;
using engine::testing::CoreTest;
using engine::testing::Recorder;
using Events = std::vector<std::string>;

namespace {
// The two scenes differ only in the object's name, so the prefix of an event tells which scene it
// came from.
const char* kMenu = R"({"objects": [{"name": "Menu", "components": [{"type": "Recorder"}]}]})";
const char* kDrive = R"({"objects": [{"name": "Drive", "components": [{"type": "Recorder"}]}]})";
}  // namespace

TEST_F(CoreTest, SceneListComesFromTheContentFolder) {
    write("scenes/build.json", R"(["scenes/menu.json", "scenes/drive.json"])");
    write("scenes/menu.json", kMenu);
    write("scenes/drive.json", kDrive);
    // No list is passed here, so the count of 2 and the meaning of index 1 (drive.json) can come
    // only from build.json.
    auto& rt = start();
    EXPECT_EQ(rt.sceneCount(), 2);
    ASSERT_TRUE(rt.loadSceneNow(1));
    EXPECT_EQ(rt.activeScene(), 1);
    EXPECT_NE(rt.findByPath("Drive"), nullptr);
}

TEST_F(CoreTest, LoadSceneSwitchesAtTheEndOfTheFrameAndKeepsObjectsMarkedToSurvive) {
    write("scenes/menu.json", kMenu);
    write("scenes/drive.json", kDrive);
    auto& rt = start({"scenes/menu.json", "scenes/drive.json"});
    ASSERT_TRUE(rt.loadSceneNow(0));
    Object& kept = rt.createObject("Kept");
    rt.keepAcrossLoads(kept);
    frame();
    // Drops the menu's opening events, so the next read holds just the switch.
    take();
    rt.loadScene(1);
    EXPECT_NE(rt.findByPath("Menu"), nullptr);  // still there during this frame
    frame();
    // The old scene is fully destroyed before the new one wakes. Drive.start is absent because the
    // switch comes at the end of the frame; the start follows in the next one.
    EXPECT_EQ(takeLifecycle(), (Events{"Menu.disable", "Menu.destroy", "Drive.awake", "Drive.enable"}));
    EXPECT_EQ(rt.findByPath("Menu"), nullptr);
    // Comparing addresses proves that the very same object survived, not a new one with the same
    // name.
    EXPECT_EQ(rt.findByPath("Kept"), &kept);
    EXPECT_EQ(rt.activeScene(), 1);
    rt.reloadActiveScene();
    frame();
    // Drive.start is the one left over from the first switch. The reload then tears down and
    // rebuilds the scene at the end of the same frame, so the fresh Drive has not started yet.
    EXPECT_EQ(takeLifecycle(), (Events{"Drive.start", "Drive.disable", "Drive.destroy", "Drive.awake", "Drive.enable"}));
}

TEST_F(CoreTest, AsyncLoadReportsRisingProgressOverSeveralFramesThenSwitches) {
    write("scenes/menu.json", kMenu);
    write("scenes/drive.json", kDrive);
    auto& rt = start({"scenes/menu.json", "scenes/drive.json"});
    ASSERT_TRUE(rt.loadSceneNow(0));
    auto load = rt.loadSceneAsync(1);
    // The first sample is taken before any frame has run, so the very first frame must already
    // raise the progress.
    std::vector<float> progress{load->progress};
    int frames = 0;
    // The limit of 20 frames keeps a load that never finishes from hanging the test; the assertion
    // after the loop then fails instead.
    while (!load->isDone && frames < 20) {
        frame();
        ++frames;
        progress.push_back(load->progress);
    }
    ASSERT_TRUE(load->isDone);
    EXPECT_GE(frames, 3);
    // The comparison is strict: a frame that leaves the progress unchanged fails, including the
    // one that completes the load.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(rt.activeScene(), 1);
    EXPECT_EQ(rt.findByPath("Menu"), nullptr);
}

struct BadSceneCase {
    const char* name;
    const char* text;  // nullptr: the file is missing
    // A part of the message is enough to match, so the wording around it may change.
    const char* expectedInError;
};

class BadSceneTest : public CoreTest, public ::testing::WithParamInterface<BadSceneCase> {};

TEST_P(BadSceneTest, FailsWithAClearMessageAndLoadsNothing) {
    const BadSceneCase& c = GetParam();
    // With a null text no file is written, while the scene list still names it. start() accepts
    // that, and the error appears only when the scene is loaded.
    if (c.text) write("scenes/bad.json", c.text);
    auto& rt = start({"scenes/bad.json"});
    const engine::Result<> loaded = rt.loadSceneNow(0);
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.error().find(c.expectedInError), std::string::npos) << loaded.error();
    EXPECT_TRUE(rt.roots().empty());
}

// The cases fail at successive stages: reading the file, parsing it as JSON, and checking its
// top-level shape. The lambda makes the case name part of the test name, so it must be unique and
// hold only characters that are valid there.
INSTANTIATE_TEST_SUITE_P(Files, BadSceneTest,
                         ::testing::Values(BadSceneCase{"missing", nullptr, "cannot read the file"},
                                           BadSceneCase{"notJson", "{\"objects\": [", "not JSON"},
                                           BadSceneCase{"noObjects", "{\"things\": []}", "expected {\"objects\""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTest, LoadingAnIndexOutsideTheListIsAnError) {
    auto& rt = start({});
    const engine::Result<> loaded = rt.loadSceneNow(3);
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.error().find("no scene with build index 3"), std::string::npos);
}

TEST_F(CoreTest, DamagedPartsOfASceneAreWarnedAboutWithFileAndFieldAndSkipped) {
    // Four faults in one file: a string for a numeric field, an unknown field, an unknown
    // component type, and a position with two numbers instead of three.
    write("scenes/a.json", R"({"objects": [
        {"name": "A", "components": [
            {"type": "Recorder", "counter": "seven", "label": "kept", "colour": 3},
            {"type": "NoSuchThing"}]},
        {"name": "B", "position": [1, 2]}]})");
    auto& rt = start({"scenes/a.json"});
    ASSERT_TRUE(rt.loadSceneNow(0));
    auto* r = rt.findByPath("A")->getComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    // The field of the wrong type keeps its default, and the valid label beside it is still
    // applied.
    EXPECT_EQ(r->counter, 0);
    EXPECT_EQ(r->label, "kept");
    // The matcher demands exactly these four warnings but leaves their order open.
    EXPECT_THAT(warnings, ::testing::UnorderedElementsAre(
                              "scenes/a.json: A: Recorder.counter: expected a number",
                              "scenes/a.json: A: Recorder has no field \"colour\"",
                              "scenes/a.json: A: unknown component \"NoSuchThing\"; skipped",
                              "scenes/a.json: B: position: expected an array of 3 numbers"));
    EXPECT_NE(rt.findByPath("B"), nullptr);
}

TEST_F(CoreTest, PathsNumberRepeatedSiblingNamesFromTheSecond) {
    auto& rt = start();
    Object& list = rt.createObject("List");
    Object& first = rt.createObject("Cell", &list);
    Object& second = rt.createObject("Cell", &list);
    Object& other = rt.createObject("Other", &list);
    // Created after "Other", so it is the fourth child but only the third "Cell". Its number is 2
    // because only siblings of the same name are counted.
    Object& third = rt.createObject("Cell", &list);
    EXPECT_EQ(rt.pathOf(first), "List/Cell");
    EXPECT_EQ(rt.pathOf(second), "List/Cell[1]");
    EXPECT_EQ(rt.pathOf(other), "List/Other");
    EXPECT_EQ(rt.pathOf(third), "List/Cell[2]");
    EXPECT_EQ(rt.findByPath("List/Cell[2]"), &third);
    EXPECT_EQ(rt.findByPath("List/Cell[3]"), nullptr);
    EXPECT_EQ(rt.findByPath("List/Nothing"), nullptr);
    // Brackets that don't hold a number are treated as part of the name, not as an index.
    Object& odd = rt.createObject("Odd[name]", &list);
    EXPECT_EQ(rt.findByPath("List/Odd[name]"), &odd);
}

TEST_F(CoreTest, FindComponentSkipsInactiveObjectsUnlessAsked) {
    auto& rt = start();
    Object& hidden = rt.createObject("Hidden");
    hidden.setActive(false);
    auto& r = hidden.addComponent<Recorder>();
    EXPECT_EQ(rt.findComponent<Recorder>(), nullptr);
    // The argument true includes inactive objects, which proves the component exists and was
    // merely skipped above.
    EXPECT_EQ(rt.findComponent<Recorder>(true), &r);
    EXPECT_EQ(rt.findObject("Hidden"), nullptr);
}

TEST_F(CoreTest, ObjectsWithATagAreFoundOnlyWhileActive) {
    auto& rt = start();
    Object& shown = rt.createObject("Shown");
    shown.tag = "Panel";
    Object& hidden = rt.createObject("Hidden");
    hidden.tag = "Panel";
    hidden.setActive(false);
    rt.createObject("Other");
    EXPECT_EQ(rt.findObjectsWithTag("Panel"), std::vector<Object*>{&shown});
    hidden.setActive(true);
    // Activation shows in the very next search, with no frame in between, and the result follows
    // creation order.
    EXPECT_EQ(rt.findObjectsWithTag("Panel"), (std::vector<Object*>{&shown, &hidden}));
}
