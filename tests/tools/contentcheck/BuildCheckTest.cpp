/*
 * Writes small content folders to disk, runs the content checks over them and compares the
 * problems found with expected text. Most tests first list the folder, which parts the scenes of
 * the build list from the other data files, and then pass one or both lists to the check meant for
 * them, together with a harness made on the same folder. The table of damaged files skips the
 * listing and names its one file directly. Expected texts are parts of messages, so rewording a
 * message in the checker can fail a test here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/io/ImageCodec.h"
#include "tests/tools/contentcheck/ContentFolder.h"
#include "tools/contentcheck/BuildCheck.h"
#include "tools/contentcheck/GameHarness.h"

namespace contentcheck {
namespace {

// One described problem a line, and an empty string for none. The result is both searched for
// expected text and printed when a check fails.
std::string lines(const Problems& problems) {
    std::string out;
    for (const Problem& p : problems) out += describe(p) + "\n";
    return out;
}

// A real picture and a real sound in the folder, so a case that names them must pass.
void addGoodMedia(const testing::ContentFolder& folder) {
    // 2 x 2 pixels of four bytes each make the 16 bytes filled below. The function has to return
    // void, because ASSERT_TRUE leaves it with a bare return.
    engine::Image image;
    image.width = image.height = 2;
    image.rgba.assign(16, 200);
    auto png = engine::encodePng(image);
    ASSERT_TRUE(png.ok());
    folder.write("pictures/good.png", std::string(png.value().begin(), png.value().end()));
    folder.copyShipped("sounds/button_click.wav");
    // Named like a picture but holding plain text, so the file is found and the failure comes from
    // decoding it.
    folder.write("pictures/bad.png", "not a picture at all");
}

struct FileCase {
    const char* name;
    const char* text;      // content of "things/case.json"
    const char* expected;  // a text one problem holds, nullptr when the file is sound
};

TEST(ContentFiles, EachDamagedFileIsNamedWithWhatIsWrong) {
    // The first row is the control: it refers to objects both by id ("#ok") and by name ("Ok"),
    // calls a component that is there and must give no problem, so a checker that complains about
    // everything fails. The other rows each damage one thing. The last row needs no build list in
    // the folder: a file with "objects" is taken for a scene, and no list names it.
    const std::vector<FileCase> cases = {
        {"a sound template", R"({"name": "Ok", "id": "ok", "components": [
             {"type": "RectTransform"}, {"type": "Image", "sprite": "pictures/good.png"},
             {"type": "AudioSource", "clip": "button_click"},
             {"type": "Button", "targetGraphic": "#ok", "onClick": [{"target": "#ok", "call": "AudioSource.Play"}]}],
           "children": [{"name": "Child", "components": [{"type": "Button", "targetGraphic": "Ok"}]}]})",
         nullptr},
        {"a dangling id", R"({"name": "A", "components": [{"type": "Button", "targetGraphic": "#nothing"}]})",
         "Button.targetGraphic: no object \"#nothing\""},
        {"a dangling path", R"({"name": "A", "components": [{"type": "Button", "targetGraphic": "A/Missing"}]})",
         "no object \"A/Missing\""},
        {"an unknown component", R"({"name": "A", "components": [{"type": "Hovercraft"}]})",
         "unknown component \"Hovercraft\""},
        {"a field of the wrong kind", R"({"name": "A", "components": [{"type": "Button", "interactable": 3}]})",
         "Button.interactable: expected true or false"},
        {"a field the type does not have", R"({"name": "A", "components": [{"type": "Button", "colour": "#fff"}]})",
         "Button has no field \"colour\""},
        {"a missing template", R"({"name": "A", "children": [{"template": "templates/none.json"}]})",
         "template templates/none.json"},
        {"a binding to an operation nobody has",
         R"({"name": "A", "id": "a", "components": [{"type": "Button", "onClick": [{"target": "#a", "call": "Button.Explode"}]}]})",
         "A: Button.onClick: the binding Button.Explode calls Button.Explode, which Button does not have"},
        {"a binding to a component the target lacks",
         R"({"name": "A", "id": "a", "components": [{"type": "Button", "onClick": [{"target": "#a", "call": "AudioSource.Play"}]}]})",
         "targets A, which has no AudioSource"},
        {"a binding of an unknown type",
         R"({"name": "A", "id": "a", "components": [{"type": "Button", "onClick": [{"target": "#a", "call": "Teleporter.Go"}]}]})",
         "calls the unknown component type Teleporter"},
        {"a binding without a target",
         R"({"name": "A", "components": [{"type": "EventTrigger", "onPointerUp": [{"call": "AudioSource.Play"}]}]})",
         "EventTrigger.onPointerUp: the binding AudioSource.Play has no target"},
        {"a sound that is not there", R"({"name": "A", "components": [{"type": "AudioSource", "clip": "nothing_here"}]})",
         "A: AudioSource.clip: sound \"nothing_here\" does not load"},
        {"a picture that does not decode",
         R"({"name": "A", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "pictures/bad.png"}]})",
         "Image.sprite: picture \"pictures/bad.png\" does not load"},
        {"a path text naming no file", R"({"name": "A", "components": [{"type": "Text", "font": "fonts/none.ttf"}]})",
         "components[0].font: no file fonts/none.ttf"},
        {"an asset with a field its type lacks", R"({"type": "CarPaints", "colours": []})", "CarPaints has no field \"colours\""},
        {"an asset of an unknown type", R"({"type": "Spaceship"})", "unknown asset type \"Spaceship\""},
        {"a world whose sanitiser drops a record",
         R"({"type": "World", "buildings": [{"rect": {"centre": [90000000, 0], "size": [4, 4]}}]})",
         "damaged records dropped"},
        {"not JSON", "{\"name\": ", "not JSON"},
        {"a scene no build index names", R"({"objects": []})", "a scene that scenes/build.json does not list"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so all rows can use the same file name without seeing each
        // other's files.
        testing::ContentFolder folder;
        addGoodMedia(folder);
        folder.write("things/case.json", c.text);
        GameHarness harness(folder.path());
        // Only the case file is handed over. The bad picture lies in every row's folder, yet may
        // be reported only where the case file names it, or the sound first row would fail.
        const Problems problems = checkContentFiles(harness, {"things/case.json"});
        if (!c.expected) {
            EXPECT_TRUE(problems.empty()) << lines(problems);
            continue;
        }
        ASSERT_FALSE(problems.empty());
        bool found = false;
        for (const Problem& p : problems) {
            // One damage may lead to several problems. All of them must blame the case file, but
            // only one has to hold the expected text.
            EXPECT_EQ(p.where, "things/case.json") << describe(p);
            found = found || p.what.find(c.expected) != std::string::npos;
        }
        EXPECT_TRUE(found) << lines(problems);
    }
}

// The fittings refer to "Car/Point", yet hold no Point themselves and the cars' own roots are
// called A and B. The path resolves only when the fittings sit on a car: "Car" is the fittings'
// root and Point is the car's child.
TEST(ContentFiles, PlayerCarFittingsAreBuiltOnEachCarTheyAreAddedTo) {
    struct Case {
        const char* reference;
        const char* expected;  // nullptr: the fittings are sound
    };
    for (const Case& c : std::vector<Case>{{"Car/Point", nullptr},
                                           {"Car/Nowhere", "no object \"Car/Nowhere\""}}) {
        SCOPED_TRACE(c.reference);
        testing::ContentFolder folder;
        // Two cars, so that a fault in the shared fittings has to show up twice.
        folder.write("assets/PlayerCars.json",
                     R"({"type": "PlayerCars", "cars": ["cars/A.json", "cars/B.json"], "fittings": "assets/Fit.json"})");
        folder.write("cars/A.json", R"({"name": "A", "children": [{"name": "Point"}]})");
        folder.write("cars/B.json", R"({"name": "B", "children": [{"name": "Point"}]})");
        // The JSON is cut open at the value of targetGraphic and the reference set between the
        // halves, giving "targetGraphic": "Car/Point" in the first row. The std::string around the
        // first half is needed, as two plain literals cannot be joined with +.
        folder.write("assets/Fit.json", std::string(R"({"name": "Car", "components": [{"type": "Button", "targetGraphic": ")") +
                                            c.reference + R"("}]})");
        Problems listing;
        const ContentFiles files = listContentFiles(folder.path(), listing);
        GameHarness harness(folder.path());
        // The whole list is checked, and the fittings file is on it as well. The first row must
        // still be free of problems, so the file may not also be built by itself, where Point
        // would be missing.
        const Problems problems = checkContentFiles(harness, files.others);
        if (!c.expected) {
            EXPECT_TRUE(problems.empty()) << lines(problems);
            continue;
        }
        // Named once for each car it was added to.
        std::vector<std::string> found;
        for (const Problem& p : problems) {
            if (p.what.find(c.expected) != std::string::npos) found.push_back(describe(p));
        }
        // ASSERT, because the next lines index both entries.
        ASSERT_EQ(found.size(), 2u) << lines(problems);
        // rfind with position 0 can match only at the very start, so this asks whether the text
        // begins so, whatever follows. The fittings file is blamed and the car is named after it,
        // in the order of the cars list.
        EXPECT_EQ(found[0].rfind("assets/Fit.json: warning: cars/A.json: Car: Button.targetGraphic", 0), 0u) << found[0];
        EXPECT_EQ(found[1].rfind("assets/Fit.json: warning: cars/B.json: Car: Button.targetGraphic", 0), 0u) << found[1];
    }
}

// The build list itself appears in neither result, and a scene it does not name counts among the
// other files.
TEST(ContentFiles, TheListHoldsEveryDataFileButTheScenesOfTheBuildList) {
    testing::ContentFolder folder;
    folder.write("scenes/build.json", R"(["scenes/menu.json"])");
    folder.write("scenes/menu.json", R"({"objects": []})");
    folder.write("scenes/spare.json", R"({"objects": []})");
    // Written before a.json but expected after it, so the list has to come out sorted, with paths
    // relative to the folder however deep the file lies.
    folder.write("b/deep/x.json", "{}");
    folder.write("a.json", "{}");
    // Holds the same text as the JSON files, so only its name can keep it off the list.
    folder.write("notes.txt", "{}");
    Problems problems;
    const ContentFiles files = listContentFiles(folder.path(), problems);
    EXPECT_TRUE(problems.empty()) << lines(problems);
    EXPECT_EQ(files.scenes, (std::vector<std::string>{"scenes/menu.json"}));
    EXPECT_EQ(files.others, (std::vector<std::string>{"a.json", "b/deep/x.json", "scenes/spare.json"}));
}

// A panel template whose buttons call the scene's own manager is sound where the scene places
// it; alone, the manager would be missing. A template nobody places is still built alone.
TEST(ContentFiles, TemplatesAScenePlacesAreCheckedInThatScene) {
    testing::ContentFolder folder;
    addGoodMedia(folder);
    // The button calls an object named Sounds that the template does not contain; the scene below
    // supplies it.
    const std::string calling = R"({"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Sounds", "call": "AudioSource.Play"}]}]})";
    folder.write("templates/Panel.json", calling);
    // Outer brings in Inner, which the scene never names itself. Inner must still count as placed,
    // so templates have to be followed through other templates.
    folder.write("templates/Outer.json", R"({"name": "Outer", "children": [{"template": "templates/Inner.json"}]})");
    // Elsewhere exists neither here nor in the scene, so this fault must remain when the template
    // is checked in its place.
    folder.write("templates/Inner.json", R"({"name": "Inner", "components": [{"type": "Button", "targetGraphic": "Elsewhere"}]})");
    // The same text as Panel.json. The two can differ in their results only because the scene
    // places one and not the other.
    folder.write("templates/Spare.json", calling);
    folder.write("scenes/build.json", R"(["scenes/menu.json"])");
    folder.write("scenes/menu.json", R"({"objects": [
        {"name": "Sounds", "components": [{"type": "AudioSource", "clip": "button_click"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"template": "templates/Panel.json"}, {"template": "templates/Outer.json"}]}]})");
    Problems listing;
    const ContentFiles files = listContentFiles(folder.path(), listing);
    EXPECT_EQ(files.placedTemplates, (std::set<std::string>{"templates/Inner.json", "templates/Outer.json", "templates/Panel.json"}));
    GameHarness harness(folder.path());
    // The placed templates are passed as the ones to leave out, so Panel gives no problem here
    // while Spare is built without a Sounds object and does.
    const std::string alone = lines(checkContentFiles(harness, files.others, files.placedTemplates));
    EXPECT_EQ(alone.find("templates/Panel.json"), std::string::npos) << alone;
    EXPECT_NE(alone.find("templates/Spare.json: Panel: Button.onClick: the binding AudioSource.Play has no target"),
              std::string::npos) << alone;
    LevelCounts counts;
    const std::string inScene = lines(checkScenes(harness, files.scenes, {}, counts));
    // With Sounds in the scene, the call that failed for the lone template finds its target. The
    // check for Elsewhere below shows that the placed templates were looked at and not just
    // skipped.
    EXPECT_EQ(inScene.find("AudioSource.Play"), std::string::npos) << inScene;
    EXPECT_NE(inScene.find("no object \"Elsewhere\""), std::string::npos) << "a placed template's faults show in the scene\n"
                                                                          << inScene;
}

TEST(Scenes, ABrokenSceneIsNamedAndAMissingOneDoesNotLoad) {
    testing::ContentFolder folder;
    addGoodMedia(folder);
    // The second scene is listed but never written, so it stands for a missing file.
    folder.write("scenes/build.json", R"(["scenes/menu.json", "scenes/gone.json"])");
    folder.write("scenes/menu.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Canvas/Menu", "call": "UIManager.Play"}]}]}]},
        {"name": "Sounds", "components": [{"type": "AudioSource", "clip": "button_click"}]}]})");
    Problems problems;
    const ContentFiles files = listContentFiles(folder.path(), problems);
    GameHarness harness(folder.path());
    LevelCounts counts;
    // Replaces what the listing reported, so the texts searched below come from the scene check
    // alone.
    problems = checkScenes(harness, files.scenes, {}, counts);
    const std::string all = lines(problems);
    // The one wrong path is reported twice: first as a warning that the object was not found while
    // loading, then, in the next check, as a binding left without a target.
    EXPECT_NE(all.find("scenes/menu.json: warning: scenes/menu.json: Canvas/Play: Button.onClick: no object \"Canvas/Menu\""),
              std::string::npos) << all;
    EXPECT_NE(all.find("scenes/menu.json: Canvas/Play: Button.onClick: the binding UIManager.Play has no target"),
              std::string::npos) << all;
    // The scene after the menu is tried in each of the four modes.
    for (const char* mode : {"Career", "Checkpoint", "Drift", "Free"}) {
        // The mode is part of the expected text, so four separate reports are needed; one general
        // report of the missing scene would not do.
        EXPECT_NE(all.find(std::string("scenes/gone.json (") + mode + "): does not load"), std::string::npos) << all;
    }
    // The sound in the menu scene is in order, so its clip may not be mentioned: one broken button
    // must not bring complaints about its neighbours.
    EXPECT_EQ(all.find("button_click"), std::string::npos) << all;
}

}  // namespace
}  // namespace contentcheck
