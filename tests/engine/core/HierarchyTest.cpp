// The per-hook component lists, the kept active state and the cached world transforms must
// answer exactly as walking the tree and the components afresh would.

#include <cmath>
#include <functional>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "CoreFixture.h"

using engine::Component;
using engine::Object;
using engine::testing::CoreTest;
using engine::testing::Recorder;

namespace {

// Has only a late update of its own.
class LateOnly : public Component {
public:
    int lateCalls = 0;
    void lateUpdate() override { ++lateCalls; }
};

// Gets its update from the class in between.
class UpdatesInBase : public Component {
public:
    int updates = 0;
    void update() override { ++updates; }
};
// It declares no hook itself, so a check that looked only at the members of the most derived class
// would leave it out of the update list.
class InheritsUpdate : public UpdatesInBase {};

// Adds a component with an update of its own from its own update, once.
class Spawner : public Component {
public:
    // The guard keeps later frames from adding one more Recorder each, which would make the counts
    // of one below fail.
    bool done = false;
    void update() override {
        if (done) return;
        done = true;
        // The new component joins the object whose update is running, so the list of update hooks
        // may be walked while something is being added to it.
        object().addComponent<Recorder>();
    }
};

}  // namespace

TEST_F(CoreTest, HooksReachTheComponentsThatHaveThemInCreationOrderFrameAfterFrame) {
    auto& rt = start();
    Object& a = rt.createObject("A");
    auto& late = a.addComponent<LateOnly>();
    a.addComponent<Recorder>();
    auto& inherited = rt.createObject("B").addComponent<InheritsUpdate>();
    rt.createObject("C").addComponent<Recorder>();
    frame(3);
    EXPECT_EQ(late.lateCalls, 3);
    EXPECT_EQ(inherited.updates, 3) << "an update inherited from a class in between counts as the class's own";
    std::vector<std::string> perFrame;
    for (const auto& e : take())
        if (e.ends_with(".update") || e.ends_with(".late")) perFrame.push_back(e);
    // Two Recorders log two hooks each over three frames, 2 x 2 x 3 = 12. The other two components
    // count in their own fields and log nothing.
    ASSERT_EQ(perFrame.size(), 12u);
    // All updates of a frame come before its first late update, so the order is by hook first and
    // by creation within the hook.
    EXPECT_EQ(std::vector<std::string>(perFrame.begin(), perFrame.begin() + 4),
              (std::vector<std::string>{"A.update", "C.update", "A.late", "C.late"}));
}

TEST_F(CoreTest, AComponentAddedByAnUpdateStartsAndJoinsTheHooksOfTheNextFrame) {
    auto& rt = start();
    rt.createObject("S").addComponent<Spawner>();
    // The spawner's update runs in this frame and adds the Recorder to S, so any hook of the new
    // component would show up here under the name S.
    frame(1);
    auto first = take();
    EXPECT_EQ(std::count(first.begin(), first.end(), "S.update"), 0);
    EXPECT_EQ(std::count(first.begin(), first.end(), "S.late"), 0) << "it starts before it takes part";
    frame(1);
    auto second = take();
    EXPECT_EQ(std::count(second.begin(), second.end(), "S.start"), 1);
    EXPECT_EQ(std::count(second.begin(), second.end(), "S.update"), 1);
    EXPECT_EQ(std::count(second.begin(), second.end(), "S.late"), 1);
}

// Each case: the active flags of grandparent, parent and child, and whether the child is
// then active in the hierarchy, after the change is made in the order given.
struct ActiveCase {
    const char* name;
    bool grand, parent, child;
    bool reparentToRoot;  // the child moves out from under its parent at the end
    bool expected;
};

class ActiveStateTest : public CoreTest, public ::testing::WithParamInterface<ActiveCase> {};

TEST_P(ActiveStateTest, FollowsEveryFlagAboveAndTheParentItHasNow) {
    const ActiveCase c = GetParam();
    auto& rt = start();
    Object& grand = rt.createObject("G");
    Object& parent = rt.createObject("P", &grand);
    Object& child = rt.createObject("C", &parent);
    grand.setActive(c.grand);
    parent.setActive(c.parent);
    child.setActive(c.child);
    // Moving to the root comes last, after the flags above have already had their effect. The
    // child must drop an inactive state it took from its old parent and keep one that is its own.
    if (c.reparentToRoot) child.setParent(nullptr);
    EXPECT_EQ(child.activeInHierarchy(), c.expected);
    // Reactivating the whole chain always gives the child's own flag back.
    grand.setActive(true);
    parent.setActive(true);
    // With both objects above active, or no longer above it, the child's own flag decides. In the
    // case "childOff" that is false, so activating a parent must not overwrite the flag of the
    // child.
    EXPECT_EQ(child.activeInHierarchy(), c.child);
}

INSTANTIATE_TEST_SUITE_P(Chains, ActiveStateTest,
                         ::testing::Values(ActiveCase{"all", true, true, true, false, true},
                                           ActiveCase{"grandparentOff", false, true, true, false, false},
                                           ActiveCase{"parentOff", true, false, true, false, false},
                                           ActiveCase{"childOff", true, true, false, false, false},
                                           ActiveCase{"outFromUnderAnInactiveParent", true, false, true, true, true},
                                           ActiveCase{"outButItselfOff", true, false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTest, ObjectsMadeOrMovedUnderAnInactiveParentAreInactiveAndDestroyedOnesAreToo) {
    auto& rt = start();
    Object& off = rt.createObject("Off");
    off.setActive(false);
    Object& made = rt.createObject("Made", &off);
    EXPECT_FALSE(made.activeInHierarchy());
    Object& moved = rt.createObject("Moved");
    auto& recorder = moved.addComponent<Recorder>();
    // One frame lets the recorder start, and the take() after it drops those events, so the list
    // checked after the move holds what the move caused and nothing else.
    frame(1);
    take();
    // The flag of the moved object stays true. The change comes from the new parent alone, and it
    // has to run the disable hook at once, without waiting for a frame.
    moved.setParent(&off);
    EXPECT_FALSE(moved.activeInHierarchy());
    EXPECT_EQ(take(), (std::vector<std::string>{"Moved.disable"}));
    EXPECT_FALSE(recorder.isActiveAndEnabled());
    Object& doomed = rt.createObject("Doomed");
    Object& below = rt.createObject("Below", &doomed);
    rt.destroy(doomed);
    // No frame has run since the destroy, so the object below must already answer inactive while
    // its removal is still pending.
    EXPECT_FALSE(below.activeInHierarchy());
}

TEST_F(CoreTest, WorldTransformsFollowWritesToTheLocalFieldsOfTheObjectAndEveryParent) {
    auto& rt = start();
    Object& root = rt.createObject("Root");
    Object& arm = rt.createObject("Arm", &root);
    Object& hand = rt.createObject("Hand", &arm);
    arm.transform().localPosition = {0, 0, 2};
    hand.transform().localPosition = {1, 0, 0};
    EXPECT_EQ(hand.transform().position(), glm::vec3(1, 0, 2));
    // Position and matrix are read separately, because each may be answered from its own cached
    // value. Column 3 of a glm matrix holds the translation.
    const auto expectHand = [&](glm::vec3 wanted, const char* after) {
        const glm::vec3 p = hand.transform().position();
        const glm::vec3 fromMatrix(hand.transform().worldMatrix()[3]);
        EXPECT_LT(glm::distance(p, wanted), 1e-5f) << after;
        EXPECT_LT(glm::distance(fromMatrix, wanted), 1e-5f) << after;
    };
    // The write goes into a plain field two levels above the hand. No setter runs that could mark
    // the hand's cached value as stale, so the read has to notice the change.
    root.transform().localPosition.x = 10.0f;  // one member of the grandparent's field
    expectHand({11, 0, 2}, "moving the root");
    root.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // A quarter turn about +y takes (x, y, z) to (z, y, -x). The offset from the root, (1, 0, 2),
    // becomes (2, 0, -1), and adding the root's (10, 0, 0) gives (12, 0, -1).
    expectHand({12, 0, -1}, "turning the root");
    arm.transform().localScale = {2, 2, 2};
    // The arm's scale doubles the hand's offset but not the arm's own position, so the sum before
    // the turn is (2, 0, 2). Turned it is (2, 0, -2), and with the root (12, 0, -2).
    expectHand({12, 0, -2}, "scaling the arm");
    hand.setParent(&root);
    // The local position is kept on a change of parent, so the hand jumps. Its (1, 0, 0) is turned
    // to (0, 0, -1) by the root, and the arm's offset and scale no longer count.
    expectHand({10, 0, -1}, "taking the hand to the root");
    Object& other = rt.createObject("Other");
    other.transform().localPosition = {-5, 0, 0};
    hand.setParent(&other);
    expectHand({-4, 0, 0}, "a new parent");
    other.transform().localPosition = {std::nanf(""), 0, 0};
    // NaN is unequal even to itself, so the check has to ask isnan and cannot compare with an
    // expected vector.
    EXPECT_TRUE(std::isnan(hand.transform().position().x)) << "damaged values show, they are not cached away";
    other.transform().localPosition = {0, 0, 0};
    expectHand({1, 0, 0}, "after the damage is repaired");
}

TEST_F(CoreTest, ACachedWorldTransformIsBitForBitTheOneWorkedOutAfresh) {
    auto& rt = start();
    Object& root = rt.createObject("Root");
    Object& child = rt.createObject("Child", &root);
    root.transform().localPosition = {3.3f, -1.7f, 12.9f};
    // Uneven values make the products round, so a result reached by another order of operations
    // would be likely to differ in its last bits.
    root.transform().localRotation = glm::normalize(glm::quat(0.9f, 0.1f, 0.3f, -0.2f));
    root.transform().localScale = {1.5f, 0.7f, 2.1f};
    child.transform().localPosition = {0.37f, 1.11f, -2.5f};
    child.transform().localRotation = glm::normalize(glm::quat(0.2f, 0.8f, -0.1f, 0.4f));
    // Parent times child is the order that carries a point from the child's space to the parent's
    // and then to the world. The comparisons below are exact, with no tolerance.
    const glm::mat4 afresh = root.transform().localMatrix() * child.transform().localMatrix();
    const glm::quat rotationAfresh = root.transform().localRotation * child.transform().localRotation;
    // The first read has to work the value out and the second may come from the cache, and both
    // must give the same bits.
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(child.transform().worldMatrix(), afresh) << "read " << read;
        EXPECT_EQ(child.transform().rotation(), rotationAfresh) << "read " << read;
    }
}

TEST_F(CoreTest, ATransformScanChecksSharedParentsOnceAndWritesShowAgainOnceItEnds) {
    auto& rt = start();
    Object& town = rt.createObject("Town");
    Object& block = rt.createObject("Block", &town);
    Object& left = rt.createObject("Left", &block);
    Object& right = rt.createObject("Right", &block);
    block.transform().localPosition = {0, 0, 5};
    left.transform().localPosition = {-1, 0, 0};
    right.transform().localPosition = {1, 0, 0};
    const auto scanned = [&] {
        // The scan lasts until the lambda returns. Both positions are read into the pair before it
        // is destroyed, so they are taken within one scan, and each call opens a new one.
        const engine::TransformScan scan(rt);
        return std::pair{left.transform().position(), right.transform().position()};
    };
    // Read first inside a scan, never read before.
    EXPECT_EQ(scanned(), std::pair(glm::vec3(-1, 0, 5), glm::vec3(1, 0, 5)));

    // Pairs a change with the world positions of both children that should follow from it.
    struct Write {
        const char* name;
        std::function<void()> apply;
        glm::vec3 left, right;
    };
    // The writes add up, so the order of the rows matters. The block stands at (10, 0, 5) after
    // the first, and the half turn then swaps the sides: left -1 becomes +1, giving 11. Moving
    // left to -2 therefore gives 12, not 8. Under the town, right loses the block's turn and its z
    // of 5, which leaves (11, 0, 0).
    const Write writes[] = {
        {"the grandparent moved", [&] { town.transform().localPosition = {10, 0, 0}; }, {9, 0, 5}, {11, 0, 5}},
        {"the parent turned", [&] { block.transform().localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)); },
         {11, 0, 5}, {9, 0, 5}},
        {"one child moved", [&] { left.transform().localPosition = {-2, 0, 0}; }, {12, 0, 5}, {9, 0, 5}},
        {"one child reparented", [&] { right.setParent(&town); }, {12, 0, 5}, {11, 0, 0}},
    };
    for (const Write& w : writes) {
        w.apply();
        // Each round opens a fresh scan after the write. A parent checked during the previous scan
        // must be checked again, or the old positions would come back.
        const auto [l, r] = scanned();
        EXPECT_LT(glm::distance(l, w.left), 1e-5f) << "a scan after " << w.name;
        EXPECT_LT(glm::distance(r, w.right), 1e-5f) << "a scan after " << w.name;
        // Outside a scan the same values, bit for bit.
        EXPECT_EQ(left.transform().position(), l) << w.name;
        EXPECT_EQ(right.transform().position(), r) << w.name;
    }
    // A write after a scan shows on the next plain read.
    town.transform().localPosition = {0, 0, 0};
    // With the town back at the origin, the block is at (0, 0, 5) and still turned, so left's
    // local -2 shows as +2.
    EXPECT_LT(glm::distance(left.transform().position(), glm::vec3(2, 0, 5)), 1e-5f);
}
