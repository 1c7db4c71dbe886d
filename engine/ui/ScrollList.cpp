/*
 * Scrolls a row of entries with a small pool of cells. The position is counted in entries, so 2.5
 * is halfway between entries 2 and 3, and layout turns it into cell offsets. A drag moves the
 * position directly, its release leads to a glide or a snap, and both glide and snap advance in
 * update. Every change of position must be followed by a layout, which frees the cells that left
 * the view, assigns them to entries that came in and places them all. Content is asked for only
 * when a cell gets a new entry or a refill is requested.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
float easeOutCubic(float t) {
    // Fast at first, slow at the end: t = 0.5 already gives 0.875.
    float u = 1.0f - t;
    return 1.0f - u * u * u;
}
// Entries beyond this are not shown: a damaged source cannot make the list loop for ever.
constexpr int kMaxEntries = 1 << 20;
// More cells than this on screen at once means a damaged size or spacing.
constexpr int kMaxCells = 64;
}  // namespace

// Null when the component is gone or does not implement the source interface; the list then counts
// as empty.
ScrollListSource* ScrollList::source() const { return dynamic_cast<ScrollListSource*>(source_.get()); }

int ScrollList::entryCount() const {
    ScrollListSource* s = source();
    return s ? std::clamp(s->entryCount(), 0, kMaxEntries) : 0;
}

float ScrollList::clampPosition(float p) const {
    int n = entryCount();
    if (n <= 0 || !std::isfinite(p)) return 0.0f;
    return std::clamp(p, 0.0f, static_cast<float>(n - 1));
}

void ScrollList::refresh() {
    position_ = clampPosition(position_);
    // The source may have shrunk, and a running animation would otherwise carry the position past
    // the new last entry.
    if (state_ == State::Animating) animationTo_ = clampPosition(animationTo_);
    layout(true);
}

void ScrollList::selectEntry(int index, float durationSeconds) {
    int n = entryCount();
    if (n <= 0) return;
    selected_ = std::clamp(index, 0, n - 1);
    animateTo(static_cast<float>(selected_), durationSeconds);
    layout(true);
}

void ScrollList::jumpTo(float position) {
    state_ = State::Idle;
    velocity_ = 0.0f;
    position_ = clampPosition(position);
    layout();
}

void ScrollList::scrollTo(int entryIndex, float durationSeconds) {
    animateTo(static_cast<float>(entryIndex), durationSeconds);
    layout();
}

int ScrollList::focusedEntry() const {
    int n = entryCount();
    if (n <= 0) return -1;
    return std::clamp(static_cast<int>(std::lround(position_)), 0, n - 1);
}

void ScrollList::animateTo(float target, float durationSeconds) {
    target = clampPosition(target);
    velocity_ = 0.0f;
    // Written as a negation so that a NaN duration also jumps straight to the target. It also
    // keeps the division by the duration in update valid.
    if (!(durationSeconds > 0.0f)) {
        position_ = target;
        state_ = State::Idle;
        return;
    }
    state_ = State::Animating;
    animationFrom_ = position_;
    animationTo_ = target;
    animationElapsed_ = 0.0f;
    animationDuration_ = durationSeconds;
}

void ScrollList::beginDrag(const PointerEventData&) {
    state_ = State::Dragging;
    velocity_ = 0.0f;
    positionLastFrame_ = position_;
}

void ScrollList::drag(const PointerEventData& e) {
    // A jump or an animation started during a drag leaves this state, and the rest of that drag is
    // then ignored.
    if (state_ != State::Dragging || cellSpacing <= 0.0f) return;
    auto* rt = object().getComponent<RectTransform>();
    if (!rt) return;
    // The pointer's movement along the list's x axis, in the list's own units.
    RectFrame frame = rt->screenFrame();
    Corners c = frame.corners();
    glm::vec2 axis = c[3] - c[0];
    float axisLength = glm::length(axis);
    if (axisLength <= 0.0f || frame.local.width() <= 0.0f) return;
    // Projects the movement on the list's own axis and converts pixels to units: if 400 units span
    // 800 pixels, 20 pixels along the axis make 10 units. Moving right lowers the position,
    // bringing earlier entries in.
    float deltaUnits = glm::dot(e.delta, axis / axisLength) * frame.local.width() / axisLength;
    position_ = clampPosition(position_ - deltaUnits / cellSpacing);
    layout();
}

void ScrollList::endDrag(const PointerEventData&) {
    if (state_ != State::Dragging) return;
    state_ = State::Gliding;
    // The velocity comes from the updates made during the drag. A slow release settles on the
    // nearest entry at once, such as 3 from 3.4; a faster one glides first.
    if (std::abs(velocity_) < snapSpeed) animateTo(std::round(position_), snapDurationSeconds);
}

void ScrollList::update() {
    float dt = runtime().time().unscaledDeltaTime;
    // The drag's velocity is divided by this time, so a zero step must end here.
    if (dt <= 0.0f) return;
    switch (state_) {
        case State::Idle:
            break;
        case State::Dragging: {
            // Smoothed, so the glide follows the last few frames of the flick, not the last one.
            float now = (position_ - positionLastFrame_) / dt;
            // A step of 0.02 s closes a fifth of the gap to the current speed; the limit of 1
            // stops a long frame from overshooting it.
            velocity_ += (now - velocity_) * std::min(1.0f, dt * 10.0f);
            positionLastFrame_ = position_;
            break;
        }
        case State::Gliding: {
            float next = position_ + velocity_ * dt;
            position_ = clampPosition(next);
            if (position_ != next) velocity_ = 0.0f;  // ran into an end
            // The rate is the share of speed kept after one second, whatever the frame rate: 0.25
            // leaves half the speed after half a second.
            velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
            if (std::abs(velocity_) < snapSpeed) animateTo(std::round(position_), snapDurationSeconds);
            break;
        }
        case State::Animating: {
            animationElapsed_ += dt;
            float t = std::min(1.0f, animationElapsed_ / animationDuration_);
            position_ = animationFrom_ + (animationTo_ - animationFrom_) * easeOutCubic(t);
            if (t >= 1.0f) {
                position_ = animationTo_;
                state_ = State::Idle;
            }
            break;
        }
    }
    layout();
}

float ScrollList::viewportWidth() const {
    auto* rt = object().getComponent<RectTransform>();
    return rt ? rt->rect().width() : 0.0f;
}

float ScrollList::cellWidth() const {
    for (const Cell& cell : cells_) {
        if (Object* o = cell.object.get()) {
            if (auto* rt = o->getComponent<RectTransform>()) return rt->sizeDelta.x;
        }
    }
    // With no cell to measure yet, the spacing stands in for the width.
    return cellSpacing;
}

Object* ScrollList::takeCell() {
    for (Cell& cell : cells_) {
        // A negative entry marks a free cell. The caller must give the cell its entry, or the next
        // call hands out the same one again.
        if (cell.object && cell.entry < 0) return cell.object.get();
    }
    if (!cellTemplate || failedTemplate_) return nullptr;
    Object* parent = content ? content.get() : &object();
    Object* made = runtime().instantiate(*cellTemplate, parent);
    if (!made) {
        failedTemplate_ = true;  // logged once by instantiate; do not retry every frame
        return nullptr;
    }
    cells_.push_back({Handle<Object>(made), -1});
    return made;
}

void ScrollList::layout(bool refillAll) {
    // A source that selects or refreshes from inside updateContent asks for another pass
    // instead of re-entering this one.
    if (layingOut_) {
        layoutAgain_ = true;
        refillAgain_ = refillAgain_ || refillAll;
        return;
    }
    layingOut_ = true;
    layoutOnce(refillAll);
    // The limit stops a source that asks for a refresh on every fill from looping here for ever;
    // requests still open after the last pass are dropped.
    for (int pass = 0; pass < 4 && layoutAgain_; ++pass) {
        bool refill = refillAgain_;
        layoutAgain_ = refillAgain_ = false;
        layoutOnce(refill);
    }
    layoutAgain_ = refillAgain_ = false;
    layingOut_ = false;
}

void ScrollList::layoutOnce(bool refillAll) {
    // The steps below call through the cells' handles, so those of destroyed objects have to go
    // first.
    std::erase_if(cells_, [](const Cell& c) { return !c.object; });
    int n = entryCount();
    int first = 0, last = -1;
    // The first cell is made before measuring: how many entries show depends on its width.
    if (n > 0 && cells_.empty()) takeCell();
    if (n > 0 && cellSpacing > 0.0f) {
        // An entry shows while its centre is nearer than half the view plus half a cell. With a
        // view of 400, cells of 100 and a spacing of 125 the reach is 2, so position 5 shows
        // entries 4 to 6; those at exactly 3 and 7 only touch the edge and are left out.
        float reach = (viewportWidth() * 0.5f + cellWidth() * 0.5f) / cellSpacing;
        reach = std::isfinite(reach) ? std::clamp(reach, 0.0f, static_cast<float>(kMaxCells)) : 0.0f;
        first = std::max(0, static_cast<int>(std::floor(position_ - reach)) + 1);
        last = std::min(n - 1, static_cast<int>(std::ceil(position_ + reach)) - 1);
        if (last - first + 1 > kMaxCells) {
            first = std::max(0, focusedEntry() - kMaxCells / 2);
            last = std::min(n - 1, first + kMaxCells - 1);
        }
    }
    // Cells whose entry scrolled away go back to the pool first, so they can be reused below.
    for (Cell& cell : cells_) {
        // Without entries or a positive spacing the range is 0 to -1, so this frees every cell in
        // use.
        if (cell.entry >= 0 && (cell.entry < first || cell.entry > last)) {
            cell.entry = -1;
            cell.object->setActive(false);
        }
    }
    ScrollListSource* src = source();
    for (int i = first; i <= last; ++i) {
        Object* shown = cellFor(i);
        bool fresh = false;
        if (!shown) {
            shown = takeCell();
            if (!shown) break;
            for (Cell& cell : cells_) {
                if (cell.object.get() == shown) cell.entry = i;
            }
            shown->setActive(true);
            fresh = true;
        }
        // The source may destroy the cell while filling it; the handle tells before the pointer is
        // used again.
        Handle<Object> guard(shown);
        if ((fresh || refillAll) && src) src->updateContent(*shown, i);
        if (!guard) continue;
        if (auto* rt = shown->getComponent<RectTransform>()) {
            float offset = static_cast<float>(i) - position_;
            rt->anchoredPosition.x = offset * cellSpacing;
            float scale = 1.0f;
            // With a minimum of 0.8, a cell half an entry off centre is drawn at 0.9, and one a
            // full entry or more away at 0.8.
            if (minCellScale < 1.0f) scale = 1.0f - (1.0f - minCellScale) * std::min(1.0f, std::abs(offset));
            shown->transform().localScale = glm::vec3(scale, scale, 1.0f);
        }
    }
}

std::vector<Object*> ScrollList::cells() const {
    std::vector<Object*> out;
    for (const Cell& cell : cells_) {
        if (Object* o = cell.object.get()) out.push_back(o);
    }
    return out;
}

Object* ScrollList::cellFor(int entryIndex) const {
    for (const Cell& cell : cells_) {
        if (cell.entry == entryIndex && cell.object) return cell.object.get();
    }
    return nullptr;
}

// Gives -1 both for a free cell and for an object that is no cell of this list.
int ScrollList::entryOf(const Object& cell) const {
    for (const Cell& c : cells_) {
        if (c.object.get() == &cell) return c.entry;
    }
    return -1;
}

ScrollList* ScrollList::owning(const Object& cellOrChild) {
    // Tries each object on the way up as a cell, and looks for its list among all its ancestors
    // because the cells may sit under a separate content object. With nested lists the innermost
    // cell is met first, so its list wins.
    for (const Object* cell = &cellOrChild; cell; cell = cell->parent()) {
        for (const Object* up = cell->parent(); up; up = up->parent()) {
            auto* list = up->getComponent<ScrollList>();
            if (!list) continue;
            for (const Cell& c : list->cells_) {
                if (c.object.get() == cell) return list;
            }
        }
    }
    return nullptr;
}

}  // namespace engine
