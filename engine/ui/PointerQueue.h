#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

enum class PointerAction { Down, Move, Up };

// A touch, a mouse button or a scripted pointer. Positions: screen pixels, origin bottom-left
// (see screenPointFromTopLeft in UiGeometry.h).
struct PointerEvent {
    PointerAction action = PointerAction::Down;
    int pointerId = 0;
    glm::vec2 positionPixels{0.0f};
};

// Pointer events between two frames, in arrival order. The window code and the automation
// driver push; the UI system takes them all at the start of the next frame.
class PointerQueue {
public:
    // Far more than any frame sees; a queue nobody drains stops growing here.
    static constexpr std::size_t kMaxEvents = 4096;

    // False (and the event dropped) once the queue is full.
    bool push(const PointerEvent& event);
    bool down(int pointerId, glm::vec2 positionPixels) { return push({PointerAction::Down, pointerId, positionPixels}); }
    bool move(int pointerId, glm::vec2 positionPixels) { return push({PointerAction::Move, pointerId, positionPixels}); }
    bool up(int pointerId, glm::vec2 positionPixels) { return push({PointerAction::Up, pointerId, positionPixels}); }

    std::vector<PointerEvent> takeAll();
    bool empty() const { return events_.empty(); }
    std::size_t size() const { return events_.size(); }

private:
    std::vector<PointerEvent> events_;
};

}  // namespace engine
