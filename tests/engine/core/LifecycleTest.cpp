/*
 * Drives objects and components through loading, activation, frames and destruction, and compares
 * the hook calls that Recorder components log with the exact order expected. Reading the log with
 * take() also empties it, so each check covers what happened since the previous one. Awake and
 * enable run at once when an object becomes active, start waits for the next frame, and the hooks
 * of a destroyed object wait for the end of the frame.
 */
#include "CoreFixture.h"

using engine::Handle;
using engine::Object;
using engine::testing::CoreTest;
using engine::testing::Recorder;
using Events = std::vector<std::string>;

TEST_F(CoreTest, EveryAwakeOfALoadRunsBeforeAnyStartAndStartRunsOnce) {
    write("scenes/a.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder"}]},
        {"name": "B", "components": [{"type": "Recorder"}]}]})");
    auto& rt = start({"scenes/a.json"});
    ASSERT_TRUE(rt.loadSceneNow(0));
    // Awake and enable run as a pair per component, so A is already enabled when B awakes. Code in
    // an enable hook cannot count on later objects having awoken.
    EXPECT_EQ(take(), (Events{"A.awake", "A.enable", "B.awake", "B.enable"}));
    frame();
    // The first 1/60 s frame is shorter than one 0.02 s physics step, so no fixed step yet.
    EXPECT_EQ(take(), (Events{"A.start", "B.start", "A.update", "B.update", "A.late", "B.late"}));
    frame();
    // 1/60 s frames take a 0.02 s physics step on most frames but not all.
    auto second = take();
    // This frame can hold a physics step, so single events are counted and the list is not
    // compared as a whole.
    EXPECT_EQ(std::count(second.begin(), second.end(), "A.start"), 0);
    EXPECT_EQ(std::count(second.begin(), second.end(), "A.update"), 1);
}

TEST_F(CoreTest, InactiveObjectWaitsForItsFirstActivationToAwakeAndStart) {
    write("scenes/a.json", R"({"objects": [
        {"name": "P", "active": false, "children": [{"name": "C", "components": [{"type": "Recorder"}]}]}]})");
    auto& rt = start({"scenes/a.json"});
    ASSERT_TRUE(rt.loadSceneNow(0));
    frame(3);
    // The inactive flag is on the parent, yet the child's component gets no hook at all, not even
    // awake.
    EXPECT_TRUE(take().empty());
    Object* parent = rt.findByPath("P");
    ASSERT_NE(parent, nullptr);
    parent->setActive(true);
    EXPECT_EQ(takeLifecycle(), (Events{"C.awake", "C.enable"}));
    frame();
    EXPECT_EQ(takeLifecycle(), (Events{"C.start"}));
    parent->setActive(false);
    parent->setActive(true);
    frame();
    // Awake and start were used up by the first activation, so going off and on again brings just
    // the disable and enable pair.
    EXPECT_EQ(takeLifecycle(), (Events{"C.disable", "C.enable"}));
}

TEST_F(CoreTest, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
    write("scenes/a.json", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "enabled": false}]}]})");
    auto& rt = start({"scenes/a.json"});
    ASSERT_TRUE(rt.loadSceneNow(0));
    frame(2);
    // The object is active, so the component awakes, but being disabled it gets neither enable nor
    // start however many frames pass.
    EXPECT_EQ(takeLifecycle(), (Events{"A.awake"}));
    auto* r = rt.findByPath("A")->getComponent<Recorder>();
    r->setEnabled(true);
    frame();
    EXPECT_EQ(takeLifecycle(), (Events{"A.enable", "A.start"}));
    r->setEnabled(false);
    // Setting the value it already has must not run the hook again, so one disable is expected for
    // the two calls.
    r->setEnabled(false);
    EXPECT_EQ(takeLifecycle(), (Events{"A.disable"}));
}

TEST_F(CoreTest, ChildOfInactiveParentStaysInactiveWhenItselfActivated) {
    auto& rt = start();
    Object& parent = rt.createObject("P");
    parent.setActive(false);
    Object& child = rt.createObject("C", &parent);
    child.addComponent<Recorder>();
    child.setActive(false);
    // Turning its own flag off and on changes nothing while the parent is inactive. The component
    // added to it has not awoken either, and does so when the parent is activated.
    child.setActive(true);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(take().empty());
    parent.setActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_EQ(take(), (Events{"C.awake", "C.enable"}));
}

TEST_F(CoreTest, DestroyedObjectIsAbsentAtOnceAndItsHooksRunAtTheEndOfTheFrame) {
    auto& rt = start();
    Object& parent = rt.createObject("P");
    parent.addComponent<Recorder>();
    Object& child = rt.createObject("C", &parent);
    child.addComponent<Recorder>();
    frame();
    take();
    // Taken before the destroy, so they show whether handles to the object, its child and the
    // child's component all go empty in the same moment.
    Handle<Object> parentHandle(parent), childHandle(child);
    Handle<Recorder> recorder(child.getComponent<Recorder>());
    rt.destroy(parent);
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(rt.findByPath("P"), nullptr);
    EXPECT_TRUE(take().empty());  // hooks wait for the end of the frame
    frame();
    auto events = take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "P.update"), 0);
    // The parent's hooks come before the child's, and each component is disabled before it is
    // destroyed. No update or late update appears, although a whole frame has run since.
    EXPECT_EQ(events, (Events{"P.disable", "P.destroy", "C.disable", "C.destroy"}));
    EXPECT_EQ(rt.liveObjectCount(), 0u);
}

TEST_F(CoreTest, DestroyingOneComponentLeavesTheObject) {
    auto& rt = start();
    Object& a = rt.createObject("A");
    auto& r = a.addComponent<Recorder>();
    frame();
    take();
    rt.destroy(r);
    // The lookup already skips the component, while its disable and destroy hooks still have to
    // wait for the frame below.
    EXPECT_EQ(a.getComponent<Recorder>(), nullptr);
    frame();
    EXPECT_EQ(take(), (Events{"A.disable", "A.destroy"}));
    EXPECT_EQ(a.components().size(), 0u);
}

TEST_F(CoreTest, ComponentAddedAtRunTimeAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    auto& rt = start();
    Object& a = rt.createObject("A");
    a.addComponent<Recorder>();
    EXPECT_EQ(take(), (Events{"A.awake", "A.enable"}));
    frame();
    // No physics step fits into this first frame, so the list can be compared whole.
    EXPECT_EQ(take(), (Events{"A.start", "A.update", "A.late"}));
}

TEST_F(CoreTest, TriggerAndContactHooksReachEveryComponentOfTheObject) {
    auto& rt = start();
    Object& sensor = rt.createObject("Sensor");
    sensor.addComponent<Recorder>();
    sensor.addComponent<Recorder>();
    Object& car = rt.createObject("Car");
    // Drops the awake and enable events of the two recorders, leaving the list to the calls below.
    take();
    rt.sendTriggerEnter(sensor, car);
    rt.sendTriggerExit(sensor, car);
    rt.sendContactBegin(sensor, car);
    // Each call goes to both recorders on the sensor before the next one begins, which is why the
    // events come in equal pairs.
    EXPECT_EQ(take(), (Events{"Sensor.enter:Car", "Sensor.enter:Car", "Sensor.exit:Car", "Sensor.exit:Car",
                              "Sensor.contact:Car", "Sensor.contact:Car"}));
    rt.destroy(car);
    // A destroyed object counts as gone before the frame ends, so an event that names it reaches
    // nobody.
    rt.sendTriggerEnter(sensor, car);
    EXPECT_TRUE(take().empty());
}
