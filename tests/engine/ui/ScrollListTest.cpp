/*
 * Drives a scrolling list with simulated frames and pointer events, and checks which cells it
 * fills, where they sit and where it comes to rest. Each test starts from a list of 55 entries,
 * with entry 0 centred and the first cells already filled. The source component records fills and
 * the probe records button presses; tests compare those records with the list's own state. Scroll
 * position is counted in entries, so 300 pixels of drag change it by 1.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"

using namespace engine;
using engine::testing::Probe;
using engine::testing::RectDef;
using engine::testing::UiTest;

namespace {
// The game's side of the list: 55 levels, and a record of which cell was filled with what.
class Levels : public Component, public ScrollListSource {
public:
    int count = 55;
    std::vector<int> filled;
    int entryCount() const override { return count; }
    void updateContent(Object& cell, int entryIndex) override {
        filled.push_back(entryIndex);
        // Labels count from 1 while entries count from 0, so entry 5 reads "6". The fill is
        // recorded before the search, so a cell without a Text still counts.
        if (auto* text = cell.getComponentInChildren<Text>()) text->text = std::to_string(entryIndex + 1);
    }
    // Swapping with an empty vector also clears the record, so each check sees just the fills
    // since the last one. Sorting removes any dependence on the order in which the list fills its
    // cells.
    std::vector<int> takeSorted() {
        std::vector<int> out;
        out.swap(filled);
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Viewport 1000 wide, cells 200 wide every 300: an entry shows while its centre is within 600
// of the list's centre, so 3 entries show when one is centred and 4 half-way between two.
constexpr int kMostVisible = 4;
}  // namespace

class ScrollListTest : public UiTest {
protected:
    ScrollList* list = nullptr;
    Levels* levels = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        write("templates/cell.json", R"({"name": "Cell", "components": [
            {"type": "RectTransform", "sizeDelta": [200, 100]},
            {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Logic", "call": "Probe.Ping"}]}],
            "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})");
        Object& logic = runtime->createObject("Logic");
        // The probe writes through this pointer unchecked, so it has to be set before a cell's
        // button can be pressed.
        logic.addComponent<Probe>().calls = &calls;
        levels = &logic.addComponent<Levels>();

        Object& canvas = makeCanvas();
        Object& o = makeImage(canvas, "List", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 200}});
        o.addComponent<RectMask>();
        list = &o.addComponent<ScrollList>();
        auto cell = runtime->assets().loadTemplate("templates/cell.json");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its template.
        ASSERT_TRUE(cell) << cell.error();
        list->cellTemplate = cell.value();
        list->cellSpacing = 300;
        frame();
        list->setEntries(*levels);
    }

    // Pooled cells report a negative entry and are left out. Duplicates stay in, so an equality
    // check also fails when two cells show the same entry.
    std::vector<int> shownEntries() const {
        std::vector<int> out;
        for (Object* cell : list->cells()) {
            if (list->entryOf(*cell) >= 0) out.push_back(list->entryOf(*cell));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Entries whose cell overlaps the viewport, and entries clearly away from it (a pixel of
    // leeway either way for rounding at the edge).
    std::vector<int> entriesWithin(float reach) const {
        std::vector<int> out;
        for (int i = 0; i < levels->count; ++i) {
            if (std::abs((i - list->scrollPosition()) * 300.0f) < reach) out.push_back(i);
        }
        return out;
    }
    // Checks both directions: nothing in view lacks a cell, and no cell shows an entry out of
    // view. An entry between 599 and 601 pixels away may go either way, so rounding at the 600
    // edge cannot fail the test.
    void expectShownAsVisible() const {
        std::vector<int> shown = shownEntries();
        for (int i : entriesWithin(599.0f)) EXPECT_TRUE(std::count(shown.begin(), shown.end(), i)) << i << " has no cell";
        auto near = entriesWithin(601.0f);
        for (int i : shown) EXPECT_TRUE(std::count(near.begin(), near.end(), i)) << i << " shows out of sight";
    }
    // A slow drag: `steps` moves of `dx` pixels, then the pointer held still until the list
    // has nothing left of the drag's speed, then released.
    void slowDrag(glm::vec2 from, float dx, int steps) {
        down(from);
        for (int i = 1; i <= steps; ++i) move(from + glm::vec2(dx * i, 0));
        // 40 frames are two thirds of a second. Without this pause the release would still carry
        // speed, as in the flick test, and the list could glide past the nearest entry.
        frame(40);
        up(from + glm::vec2(dx * steps, 0));
    }
};

TEST_F(ScrollListTest, OnlyTheVisibleEntriesHaveCellsAndCellsAreReusedWhileScrolling) {
    EXPECT_EQ(shownEntries(), (std::vector<int>{0, 1}));
    EXPECT_EQ(levels->takeSorted(), (std::vector<int>{0, 1}));
    std::size_t most = 0;
    down({960, 540});
    for (int i = 1; i <= 60; ++i) {
        // Sixty moves of 50 pixels make 3000, or 10 entries of 300. The pointer ends at x = -2040,
        // well off the screen, and the drag has to keep following it.
        move({960.0f - 50.0f * i, 540});
        most = std::max(most, list->cells().size());
        expectShownAsVisible();
        ASSERT_LE(list->cells().size(), static_cast<std::size_t>(kMostVisible + 2));
    }
    EXPECT_NEAR(list->scrollPosition(), 10.0f, 1e-3f);
    EXPECT_LE(most, static_cast<std::size_t>(kMostVisible));
    // Every cell, shown or pooled, is a child of the list; the pooled ones are inactive.
    EXPECT_EQ(list->object().children().size(), list->cells().size());
    for (Object* cell : list->cells()) EXPECT_EQ(cell->activeSelf(), list->entryOf(*cell) >= 0);
}

TEST_F(ScrollListTest, UpdateContentComesForNewlyShownCellsAndForEveryCellOnSelection) {
    levels->filled.clear();
    // At 5.0, entries 3 and 7 are exactly 600 away and stay hidden. At 5.2, entry 7 is 1.8 * 300 =
    // 540 away and comes in. At 5.3 the nearest hidden entry, 3, is 690 away, so nothing is
    // filled.
    list->jumpTo(5.0f);
    EXPECT_EQ(levels->takeSorted(), (std::vector<int>{4, 5, 6}));
    list->jumpTo(5.2f);
    EXPECT_EQ(levels->takeSorted(), (std::vector<int>{7})) << "cells already showing an entry are left alone";
    list->jumpTo(5.3f);
    EXPECT_TRUE(levels->takeSorted().empty());

    // Goes back to 5.0, where 4, 5 and 6 already have cells; all three are filled again because a
    // cell's look may depend on the selection.
    list->selectEntry(5, 0.0f);
    EXPECT_EQ(list->selectedIndex(), 5);
    EXPECT_EQ(levels->takeSorted(), (std::vector<int>{4, 5, 6}));
    Object* label = list->cellFor(5)->child("Label");
    EXPECT_EQ(label->getComponent<Text>()->text, "6");
    EXPECT_EQ(ScrollList::owning(*label), list) << "a cell finds its list and so the selection";
    EXPECT_EQ(ScrollList::owning(list->object()), nullptr);

    list->setEntries(*levels);  // fresh entries: every visible cell again, selection kept
    EXPECT_EQ(levels->takeSorted(), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(list->selectedIndex(), 5);
}

TEST_F(ScrollListTest, CellsArePlacedAlongXAndMayShrinkAwayFromTheCentre) {
    list->minCellScale = 0.5f;
    list->jumpTo(5.0f);
    EXPECT_FLOAT_EQ(list->cellFor(5)->getComponent<RectTransform>()->anchoredPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(list->cellFor(6)->getComponent<RectTransform>()->anchoredPosition.x, 300.0f);
    EXPECT_FLOAT_EQ(list->cellFor(4)->getComponent<RectTransform>()->anchoredPosition.x, -300.0f);
    EXPECT_FLOAT_EQ(list->cellFor(5)->transform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(list->cellFor(6)->transform().localScale.x, 0.5f);
    EXPECT_EQ(list->focusedEntry(), 5);
}

TEST_F(ScrollListTest, AReleasedListSettlesOnTheNearestEntry) {
    struct Case {
        float start;
        float dragPixels;
        int expected;
    };
    // Dragging left raises the position: -390 pixels from 0 reach 1.3 and settle on 1, while +200
    // from 3 reach 2.33 and settle on 2. The last two cases pull beyond an end and must come back
    // to it.
    const Case cases[] = {
        {0, -390, 1},    // 1.3 entries along
        {0, -480, 2},    // 1.6
        {3, 200, 2},     // back 0.67
        {0, 500, 0},     // past the first entry
        {54, -600, 54},  // past the last
    };
    for (const auto& c : cases) {
        list->jumpTo(c.start);
        slowDrag({960, 540}, c.dragPixels / 10.0f, 10);
        frame(30);
        EXPECT_FLOAT_EQ(list->scrollPosition(), static_cast<float>(c.expected)) << "from " << c.start << " by " << c.dragPixels;
        EXPECT_EQ(list->focusedEntry(), c.expected);
        EXPECT_FALSE(list->isMoving());
    }
    EXPECT_TRUE(calls.empty()) << "a drag that began on a cell does not press it";
}

TEST_F(ScrollListTest, AFlickGlidesOnAfterTheReleaseThenSettlesOnAnEntry) {
    down({960, 540});
    for (int i = 1; i <= 5; ++i) move({960.0f - 60.0f * i, 540});
    float atRelease = list->scrollPosition();
    // Released where the last move ended and without a pause, so the drag's speed is still there.
    // The drag itself covers just 1 entry; getting past 2 takes the glide.
    up({660, 540});
    EXPECT_NEAR(atRelease, 1.0f, 1e-3f);
    frame(180);
    EXPECT_FALSE(list->isMoving());
    EXPECT_GT(list->scrollPosition(), 2.0f);
    EXPECT_EQ(list->scrollPosition(), std::round(list->scrollPosition()));
}

TEST_F(ScrollListTest, SelectEntryReachesTheEntryWhenItsDurationIsOver) {
    list->selectEntry(10, 0.4f);
    EXPECT_EQ(list->selectedIndex(), 10);
    frame(12);  // 0.2 s
    EXPECT_GT(list->scrollPosition(), 0.0f);
    EXPECT_LT(list->scrollPosition(), 10.0f);
    // 0.4 s is 24 frames: after 23 the list must still be moving and after 25 it must have
    // arrived, one frame of leeway on either side.
    frame(11);
    EXPECT_TRUE(list->isMoving());
    frame(2);
    EXPECT_FALSE(list->isMoving());
    EXPECT_FLOAT_EQ(list->scrollPosition(), 10.0f);
    EXPECT_EQ(shownEntries(), (std::vector<int>{9, 10, 11}));
    EXPECT_EQ(list->cellFor(10)->getComponent<RectTransform>()->anchoredPosition.x, 0.0f);

    list->selectEntry(99, 0.0f);  // beyond the entries: the last one
    EXPECT_EQ(list->selectedIndex(), 54);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 54.0f);
}

TEST_F(ScrollListTest, ATapOnACellPressesItsButton) {
    list->jumpTo(3.0f);
    frame();
    tap({1260, 540});  // the cell one to the right of the centre
    EXPECT_EQ(calls, (std::vector<std::string>{"Logic.Ping"}));
    EXPECT_EQ(list->focusedEntry(), 3) << "a tap does not scroll";
}

TEST_F(ScrollListTest, FewerEntriesKeepThePositionAndSelectionWithinThem) {
    list->selectEntry(10, 0.0f);
    levels->count = 3;
    list->setEntries(*levels);
    // Position 10 is pulled back to the last entry, 2. Entry 0 is then exactly 600 away, so just 1
    // and 2 show.
    EXPECT_FLOAT_EQ(list->scrollPosition(), 2.0f);
    EXPECT_EQ(shownEntries(), (std::vector<int>{1, 2}));
    levels->count = 0;
    list->setEntries(*levels);
    EXPECT_TRUE(shownEntries().empty());
    EXPECT_EQ(list->focusedEntry(), -1);
}

TEST_F(ScrollListTest, ADestroyedSourceEmptiesTheList) {
    runtime->destroy(*levels);
    frame();
    list->refresh();
    EXPECT_EQ(list->entryCount(), 0);
    EXPECT_TRUE(shownEntries().empty());
}

// Dividing by a zero spacing gives no usable number, and NaN fails every ordered comparison, so a
// cell count worked out from such sizes needs a bound of its own.
TEST_F(ScrollListTest, DamagedSizesNeverMakeMoreThanAScreenfulOfCells) {
    struct Case {
        const char* name;
        float spacing;
        float viewportWidth;
    };
    const Case cases[] = {{"a huge viewport", 300, 1e30f}, {"a tiny spacing", 1e-6f, 1000},
                          {"no spacing", 0, 1000},        {"NaN spacing", std::nanf(""), 1000}};
    for (const auto& c : cases) {
        list->cellSpacing = c.spacing;
        list->object().getComponent<RectTransform>()->sizeDelta.x = c.viewportWidth;
        list->jumpTo(20);
        EXPECT_LE(list->cells().size(), 64u) << c.name;
    }
}
