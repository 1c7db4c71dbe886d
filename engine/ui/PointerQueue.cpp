/*
 * Keeps accepted pointer events until takeAll swaps them out, leaving the queue empty; an event
 * with a non-finite position is refused as well.
 */
#include "engine/ui/PointerQueue.h"

#include <cmath>

namespace engine {

bool PointerQueue::push(const PointerEvent& event) {
    if (events_.size() >= kMaxEvents) return false;
    if (!std::isfinite(event.positionPixels.x) || !std::isfinite(event.positionPixels.y)) return false;
    events_.push_back(event);
    return true;
}

std::vector<PointerEvent> PointerQueue::takeAll() {
    std::vector<PointerEvent> out;
    out.swap(events_);
    return out;
}

}  // namespace engine
