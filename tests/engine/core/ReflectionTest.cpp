/*
 * Registers a component and an asset type with the runtime by field name, then checks that JSON
 * fills them, that values are written back as JSON and that operations can be called by name. The
 * fixture starts the runtime first, because the type registry belongs to it, and the scene file is
 * written by each test that loads it. Values that cannot be used are reported as warnings while
 * the load goes on. The later tests cover the asset store: sharing, forgetting templates, and
 * refusing paths or types that do not fit.
 */
#include "CoreFixture.h"

using engine::Color;
using engine::Handle;
using engine::Object;
using engine::testing::CoreTest;
using engine::testing::Recorder;

namespace {
// Has a field of each kind that the tests bind, with defaults that show when a value was not taken
// from the data.
class Panel : public engine::Component {
public:
    int count = 0;
    float speed = 0.0f;
    bool on = false;
    std::string title;
    glm::vec3 offset{0.0f};
    Color tint;
    std::vector<int> steps;
    Handle<Object> target;
    Handle<Recorder> recorder;
    std::vector<Handle<Object>> items;
    std::shared_ptr<engine::Template> prefab;
    void Open() { ++count; }
};

class Catalogue : public engine::Asset {
public:
    std::vector<int> prices;
    std::string title;
};
}  // namespace

class ReflectionTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The scene is named here before its file exists. It is read when a test calls
        // loadSceneNow(0), after writing it.
        start({"scenes/a.json"});
        runtime->types()
            .component<Panel>("Panel")
            .field("count", &Panel::count)
            .field("speed", &Panel::speed)
            .field("on", &Panel::on)
            .field("title", &Panel::title)
            .field("offset", &Panel::offset)
            .field("tint", &Panel::tint)
            .field("steps", &Panel::steps)
            .field("target", &Panel::target)
            .field("recorder", &Panel::recorder)
            .field("items", &Panel::items)
            .field("prefab", &Panel::prefab)
            .operation("Open", &Panel::Open);
        runtime->types().asset<Catalogue>("Catalogue").field("prices", &Catalogue::prices).field("title", &Catalogue::title);
    }
};

TEST_F(ReflectionTest, SceneDataSetsEveryKindOfField) {
    write("templates/box.json", R"({"name": "Box"})");
    // References come in two forms: a path of names such as UI/Child, and # followed by the id an
    // object was given. "Nowhere" matches nothing on purpose.
    write("scenes/a.json", R"({"objects": [
        {"name": "UI", "components": [{"type": "Panel", "count": 3, "speed": 2.5, "on": true, "title": "Şoför",
            "offset": [1, 2, 3], "tint": "#00C8FFC8", "steps": [4, 5],
            "target": "UI/Child", "recorder": "#rec", "items": ["UI/Child", "#rec", "Nowhere"],
            "prefab": "templates/box.json"}],
         "children": [{"name": "Child"}, {"name": "Rec", "id": "rec", "components": [{"type": "Recorder"}]}]}]})");
    ASSERT_TRUE(runtime->loadSceneNow(0));
    auto* p = runtime->findByPath("UI")->getComponent<Panel>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->on);
    EXPECT_EQ(p->title, "Şoför");
    EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
    // The hex digits are read in pairs as red, green, blue and alpha: 00 is 0, C8 is 200, FF is
    // 255 and C8 is 200 again.
    EXPECT_EQ(p->tint, Color::rgba8(0, 200, 255, 200));
    EXPECT_EQ(p->steps, (std::vector<int>{4, 5}));
    EXPECT_EQ(p->target.get(), runtime->findByPath("UI/Child"));
    // The same "#rec" gives the object itself in items and its component here, depending on the
    // type of the handle field.
    EXPECT_EQ(p->recorder.get(), runtime->findByPath("UI/Rec")->getComponent<Recorder>());
    // A reference that is not found keeps its place in the list as an empty handle, so the entries
    // after it would not shift.
    ASSERT_EQ(p->items.size(), 3u);
    EXPECT_EQ(p->items[1].get(), runtime->findByPath("UI/Rec"));
    EXPECT_FALSE(p->items[2]);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning names the file, the object, the field and the missing name. There is exactly
    // one, so the other fields were read without complaint.
    EXPECT_EQ(warnings[0], "scenes/a.json: UI: Panel.items: no object \"Nowhere\"");
    ASSERT_NE(p->prefab, nullptr);
    Object* box = runtime->instantiate(*p->prefab, glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name, "Box");
    EXPECT_EQ(box->transform().position(), glm::vec3(0, 5, 0));
}

TEST_F(ReflectionTest, ReferencesBindBeforeAwake) {
    // The target stands after the object that refers to it, so its name can be resolved only once
    // the later object has been made too.
    write("scenes/a.json", R"({"objects": [
        {"name": "UI", "components": [{"type": "Panel", "target": "Later"}]}, {"name": "Later"}]})");
    ASSERT_TRUE(runtime->loadSceneNow(0));
    EXPECT_EQ(runtime->findByPath("UI")->getComponent<Panel>()->target.get(), runtime->findByPath("Later"));
}

TEST_F(ReflectionTest, FieldsAreWrittenBackAsJson) {
    Object& o = runtime->createObject("UI");
    auto& p = o.addComponent<Panel>();
    p.count = 9;
    p.target = Handle<Object>(o);
    const engine::TypeInfo* info = runtime->types().find("Panel");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->field("count")->write(&p), 9);
    // A reference is written as the path of its object, the form that scene data uses.
    EXPECT_EQ(info->field("target")->write(&p), "UI");
    // An untouched tint is opaque white. It is written as four numbers from 0 to 1, although scene
    // data may also give it in hex.
    EXPECT_EQ(info->field("tint")->write(&p), engine::Json::parse("[1.0, 1.0, 1.0, 1.0]"));
}

TEST_F(ReflectionTest, BoundOperationsAreCalledByName) {
    Object& o = runtime->createObject("UI");
    auto& p = o.addComponent<Panel>();
    EXPECT_TRUE(runtime->callOperation(o, "Panel.Open"));
    // Refused in turn are an operation that was not bound, a type the object has no component of,
    // and a name without its type. The count of 1 at the end shows that none of them reached Open.
    EXPECT_FALSE(runtime->callOperation(o, "Panel.Close"));
    EXPECT_FALSE(runtime->callOperation(o, "Recorder.Ping"));
    EXPECT_FALSE(runtime->callOperation(o, "Open"));
    EXPECT_EQ(p.count, 1);
}

struct NumberCase {
    const char* json;
    bool accepted;
    int value;
};

// Takes the registered Panel from its base fixture and adds one JSON value per case.
class IntFieldTest : public ReflectionTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(IntFieldTest, ReadsOnlyWholeNumbersInRange) {
    const NumberCase& c = GetParam();
    write("scenes/a.json", std::string(R"({"objects": [{"name": "UI", "components": [{"type": "Panel", "count": )") +
                               c.json + "}]}]}");
    // A value that does not fit must not fail the load. The field keeps its default of 0 and a
    // warning is given.
    ASSERT_TRUE(runtime->loadSceneNow(0));
    EXPECT_EQ(runtime->findByPath("UI")->getComponent<Panel>()->count, c.value);
    EXPECT_EQ(warnings.empty(), c.accepted);
}

// 3.0 is accepted because its value is whole, 3.5 is not. 4294967296 is 2 to the power 32, too
// large for a 32-bit int. Cut down to 32 bits it would also be 0, so it is the warning that shows
// it was refused.
INSTANTIATE_TEST_SUITE_P(Values, IntFieldTest,
                         ::testing::Values(NumberCase{"42", true, 42}, NumberCase{"-7", true, -7},
                                           NumberCase{"3.0", true, 3}, NumberCase{"3.5", false, 0},
                                           NumberCase{"4294967296", false, 0}, NumberCase{"true", false, 0},
                                           NumberCase{"null", false, 0}));

TEST_F(ReflectionTest, AssetsLoadOnceAndAreShared) {
    write("assets/cat.json", R"({"type": "Catalogue", "prices": [100, 200], "title": "Cars"})");
    auto a = runtime->assets().load<Catalogue>("assets/cat.json");
    auto b = runtime->assets().load<Catalogue>("assets/cat.json");
    ASSERT_NE(a, nullptr);
    // Both are the same pointer and not merely equal contents, so a change made through one is
    // seen through the other.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->prices, (std::vector<int>{100, 200}));
    a->title = "changed";
    EXPECT_EQ(b->title, "changed");
}

TEST_F(ReflectionTest, TemplatesNothingHoldsAreForgottenAndReadAgainWhileTheRestStays) {
    write("templates/held.json", R"({"name": "Held"})");
    write("templates/dropped.json", R"({"name": "Dropped"})");
    write("assets/cat.json", R"({"type": "Catalogue", "title": "Cars"})");
    auto held = runtime->assets().loadTemplate("templates/held.json");
    ASSERT_TRUE(held);
    // The result is dropped at the end of this statement, so nothing outside the store holds this
    // template, while the one above stays in use through its variable.
    ASSERT_TRUE(runtime->assets().loadTemplate("templates/dropped.json"));
    runtime->assets().load<Catalogue>("assets/cat.json")->title = "painted";
    // The files get new names inside, which lets the checks below tell a copy that was kept from
    // one that was read again.
    write("templates/held.json", R"({"name": "HeldAgain"})");
    write("templates/dropped.json", R"({"name": "DroppedAgain"})");

    runtime->assets().forgetUnusedTemplates();

    auto heldNow = runtime->assets().loadTemplate("templates/held.json");
    ASSERT_TRUE(heldNow);
    // Compares pointers: the store must hand out the same template as before, although its file
    // has changed.
    EXPECT_EQ(heldNow.value(), held.value()) << "a template in use is kept as it is";
    auto droppedNow = runtime->assets().loadTemplate("templates/dropped.json");
    ASSERT_TRUE(droppedNow);
    EXPECT_EQ(droppedNow.value()->root["name"], "DroppedAgain") << "one nothing held is read again";
    // Assets other than templates carry the run's state, held or not.
    EXPECT_EQ(runtime->assets().load<Catalogue>("assets/cat.json")->title, "painted");
}

TEST_F(ReflectionTest, AssetPathsMayNotLeaveTheContentFolder) {
    // One path climbs out with .. and the other is absolute. Both must be refused for where they
    // lead, with the same wording.
    auto outside = runtime->assets().load("../outside.json", typeid(Catalogue));
    EXPECT_FALSE(outside);
    EXPECT_NE(outside.error().find("leaves the content folder"), std::string::npos);
    auto absolute = runtime->assets().load("/etc/passwd", typeid(Catalogue));
    EXPECT_FALSE(absolute);
    EXPECT_NE(absolute.error().find("leaves the content folder"), std::string::npos);
}

TEST_F(ReflectionTest, AssetOfAnotherTypeIsRefused) {
    write("assets/cat.json", R"({"type": "Catalogue"})");
    // The file itself says which type it holds, and asking for another gives an error that names
    // the type found, not an object of the wrong class.
    auto refused = runtime->assets().load("assets/cat.json", typeid(engine::Template));
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error().find("is a Catalogue"), std::string::npos) << refused.error();
}
