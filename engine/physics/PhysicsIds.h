#pragma once

#include <cstdint>

namespace engine {

// Ids of {index, generation}: generation 0 is never handed out, so a default id is null, and an
// id whose body or trigger was destroyed is rejected because its slot's generation has moved on.
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(BodyId, BodyId) = default;
};

struct TriggerId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(TriggerId, TriggerId) = default;
};

}  // namespace engine
