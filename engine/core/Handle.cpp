/*
 * Handles find their target through an anchor shared with the table, then by slot index and
 * generation. The table holds one reference of its own and clears the anchor's back pointer when
 * it dies, so the anchor is freed by whichever goes last, the table or the final handle.
 */
#include "engine/core/Handle.h"

namespace engine {

namespace detail {
void retain(TableAnchor* anchor) {
    if (anchor) ++anchor->references;
}
void release(TableAnchor* anchor) {
    if (anchor && --anchor->references == 0 && !anchor->table) delete anchor;
}
}  // namespace detail

bool Slotted::alive() const {
    return anchor_ && anchor_->table && anchor_->table->find(slotIndex_, slotGeneration_) == this;
}

SlotTable::SlotTable() : anchor_(new detail::TableAnchor{this, 1}) {}

SlotTable::~SlotTable() {
    anchor_->table = nullptr;
    detail::release(anchor_);
}

void SlotTable::add(Slotted& target) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].target = &target;
    // Borrowed without a retain: only the table and handles are counted.
    target.anchor_ = anchor_;
    target.slotIndex_ = index;
    target.slotGeneration_ = slots_[index].generation;
}

void SlotTable::remove(Slotted& target) {
    // After one removal the lookup no longer yields this target, so a repeated call cannot put the
    // slot on the free list twice.
    if (target.anchor_ != anchor_ || find(target.slotIndex_, target.slotGeneration_) != &target) return;
    Slot& slot = slots_[target.slotIndex_];
    slot.target = nullptr;
    // On overflow the count skips 0, the generation a Slotted carries before it is added.
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(target.slotIndex_);
}

}  // namespace engine
