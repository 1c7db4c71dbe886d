#pragma once

#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class Object;

// What a ScrollList shows. The list knows only how many entries there are; the source fills a
// cell for an entry. Usually the game component that owns the entries.
class ScrollListSource {
public:
    virtual ~ScrollListSource() = default;
    virtual int entryCount() const = 0;
    // The cell now shows entry `entryIndex`, or the selection changed while it shows it.
    virtual void updateContent(Object& cell, int entryIndex) = 0;
};

// A horizontal carousel that snaps to its entries. Only the cells that can be seen exist: a
// few copies of the cell template, moved and refilled as the list scrolls. Entry i's cell sits
// at x = (i − scrollPosition) × cellSpacing from the centre of the list's rectangle (through the
// cell's anchoredPosition.x: give the template centre anchors); the entry nearest the centre is
// the focused one. Dragging scrolls; a released list glides on, slows down and settles on the
// nearest entry. Animation runs on unscaled time, so a paused game still scrolls its menus.
class ScrollList : public Component, public PointerHandler {
public:
    std::shared_ptr<Template> cellTemplate;
    Handle<Object> content;           // parent of the cells; empty = this object
    float cellSpacing = 300.0f;       // canvas units between neighbouring cell centres
    float decelerationRate = 0.135f;  // share of the glide speed kept after one second
    float snapSpeed = 2.0f;           // entries per second under which a glide settles
    float snapDurationSeconds = 0.25f;
    float minCellScale = 1.0f;        // scale of a cell one entry or more from the centre; 1 = no scaling

    // Takes the entries of `source` (a component that is also a ScrollListSource) and refills
    // every visible cell. The selection is kept; the scroll position is kept within the entries.
    template <class T>
    void setEntries(T& source) {
        static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<ScrollListSource, T>);
        source_ = Handle<Component>(static_cast<Component*>(&source));
        refresh();
    }
    // Re-reads the entry count and calls updateContent on every visible cell.
    void refresh();

    // Stores the selection, refreshes the visible cells and scrolls to the entry over the
    // duration (at once for 0). An index outside the entries is clamped to them.
    void selectEntry(int index, float durationSeconds);
    int selectedIndex() const { return selected_; }  // −1 until something is selected
    int entryCount() const;

    float scrollPosition() const { return position_; }  // in entries: 2.0 = entry 2 centred
    void jumpTo(float position);
    // Scrolls to centre an entry over the duration without selecting it (keyboard focus).
    void scrollTo(int entryIndex, float durationSeconds);
    int focusedEntry() const;  // nearest the centre, −1 with no entries
    bool isMoving() const { return state_ != State::Idle; }

    // Every cell made so far, shown or waiting in the pool, and the one showing an entry.
    std::vector<Object*> cells() const;
    Object* cellFor(int entryIndex) const;
    int entryOf(const Object& cell) const;  // −1 for a pooled cell or a stranger
    // The list a cell (or anything inside a cell) belongs to, or nullptr.
    static ScrollList* owning(const Object& cellOrChild);

    bool takesDrags() const override { return true; }
    void beginDrag(const PointerEventData& e) override;
    void drag(const PointerEventData& e) override;
    void endDrag(const PointerEventData& e) override;

protected:
    void start() override { layout(); }
    void update() override;

private:
    enum class State { Idle, Dragging, Gliding, Animating };
    struct Cell {
        Handle<Object> object;
        int entry = -1;
    };

    ScrollListSource* source() const;
    float clampPosition(float p) const;
    void animateTo(float target, float durationSeconds);
    float viewportWidth() const;
    float cellWidth() const;
    // Gives every visible entry a cell (refilling all of them when `refillAll`), pools the rest
    // and places them.
    void layout(bool refillAll = false);
    void layoutOnce(bool refillAll);
    Object* takeCell();

    Handle<Component> source_;
    std::vector<Cell> cells_;
    int selected_ = -1;
    float position_ = 0.0f;
    float velocity_ = 0.0f;       // entries per second
    float positionLastFrame_ = 0.0f;
    State state_ = State::Idle;
    float animationFrom_ = 0.0f, animationTo_ = 0.0f, animationElapsed_ = 0.0f, animationDuration_ = 0.0f;
    bool failedTemplate_ = false;
    bool layingOut_ = false;
    bool layoutAgain_ = false, refillAgain_ = false;
};

}  // namespace engine
