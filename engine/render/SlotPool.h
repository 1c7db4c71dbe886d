#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine::render_detail {

// Storage behind the renderers' handles: a freed slot bumps its generation, so an old handle
// to it no longer matches. Generations start at 1; 0 marks the empty handle.
template <typename T>
class SlotPool {
public:
    struct Id {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
    };

    Id add(T value) {
        std::uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(entries_.size());
            entries_.push_back({});
        }
        Entry& entry = entries_[slot];
        entry.value = std::move(value);
        return {slot, entry.generation};
    }

    T* get(std::uint32_t slot, std::uint32_t generation) {
        if (generation == 0 || slot >= entries_.size()) return nullptr;
        Entry& entry = entries_[slot];
        return entry.generation == generation && entry.value ? &*entry.value : nullptr;
    }
    const T* get(std::uint32_t slot, std::uint32_t generation) const {
        return const_cast<SlotPool*>(this)->get(slot, generation);
    }

    // Returns the removed value so its owner can release what it holds.
    std::optional<T> remove(std::uint32_t slot, std::uint32_t generation) {
        if (!get(slot, generation)) return std::nullopt;
        Entry& entry = entries_[slot];
        std::optional<T> value = std::move(entry.value);
        entry.value.reset();
        // A slot whose generation would wrap to 0 is retired rather than reused.
        if (++entry.generation != 0) free_.push_back(slot);
        return value;
    }

    template <typename F>
    void forEach(F&& visit) {
        for (Entry& entry : entries_) {
            if (entry.value) visit(*entry.value);
        }
    }

private:
    struct Entry {
        std::optional<T> value;
        std::uint32_t generation = 1;
    };
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine::render_detail
