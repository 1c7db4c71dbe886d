/*
 * Holds a handle across the death of its object and of the whole runtime, and checks that it reads
 * empty instead of reaching whatever sits there next. Equality and conversion to a base type are
 * checked alongside.
 */
#include "CoreFixture.h"

using engine::Handle;
using engine::Object;
using engine::testing::CoreTest;
using engine::testing::Recorder;

TEST_F(CoreTest, HandleToAReusedSlotStaysEmpty) {
    auto& rt = start();
    Object& first = rt.createObject("First");
    Handle<Object> old(first);
    rt.destroy(first);
    // Destruction is completed at the end of a frame, so the slot can be taken again only after
    // this one.
    frame();
    Object& second = rt.createObject("Second");  // takes the freed slot
    Handle<Object> fresh(second);
    EXPECT_FALSE(old);
    EXPECT_EQ(fresh.get(), &second);
    EXPECT_FALSE(old == fresh);
}

TEST_F(CoreTest, HandleConvertsToItsBaseAndCompares) {
    auto& rt = start();
    auto& r = rt.createObject("A").addComponent<Recorder>();
    Handle<Recorder> derived(r);
    Handle<engine::Component> base = derived;
    EXPECT_EQ(base.get(), &r);
    EXPECT_TRUE(Handle<Recorder>(r) == derived);
    EXPECT_TRUE(Handle<Recorder>() == Handle<Recorder>(nullptr));
}

TEST_F(CoreTest, HandleKeptAfterItsRuntimeIsGoneReadsEmpty) {
    auto& rt = start();
    Handle<Object> survivor(rt.createObject("A"));
    runtime.reset();
    EXPECT_FALSE(survivor);
    EXPECT_EQ(survivor.get(), nullptr);
}
