#pragma once

#include <cstdint>

namespace engine {

enum class PhysicsEventType { TriggerEnter, TriggerExit, ContactBegin, ContactEnd };

// For trigger events `owner` is the trigger's owner and `otherOwner` the body's. For contacts
// the pair is ordered owner < otherOwner and reported once; the receiver tells both sides. A
// contact begins when the bodies first interpenetrate and ends once they have had no contact
// points for three steps in a row, so a shove that bounces for a step stays one contact.
struct PhysicsEvent {
    PhysicsEventType type = PhysicsEventType::TriggerEnter;
    std::uint64_t owner = 0;
    std::uint64_t otherOwner = 0;

    friend bool operator==(const PhysicsEvent&, const PhysicsEvent&) = default;
};

}  // namespace engine
