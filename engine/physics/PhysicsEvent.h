#pragma once

#include <cstdint>

namespace engine {

enum class PhysicsEventType { TriggerEnter, TriggerExit, ContactBegin, ContactEnd };

// For trigger events `owner` is the trigger's owner and `otherOwner` the body's. For contacts
// the pair is ordered owner < otherOwner and reported once; the receiver tells both sides.
struct PhysicsEvent {
    PhysicsEventType type = PhysicsEventType::TriggerEnter;
    std::uint64_t owner = 0;
    std::uint64_t otherOwner = 0;

    friend bool operator==(const PhysicsEvent&, const PhysicsEvent&) = default;
};

}  // namespace engine
