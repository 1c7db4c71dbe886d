#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class SlotTable;

namespace detail {
// Outlives its table for as long as any handle points at it, so a handle kept in a static field
// (a single instance) reads as empty rather than dangling once its runtime is gone. The game
// runs on one thread, so the count is a plain integer.
struct TableAnchor {
    SlotTable* table = nullptr;
    int references = 0;
};
void retain(TableAnchor* anchor);
void release(TableAnchor* anchor);
}  // namespace detail

// Base of everything a handle can point at: scene objects and components.
class Slotted {
public:
    Slotted() = default;
    Slotted(const Slotted&) = delete;
    Slotted& operator=(const Slotted&) = delete;
    virtual ~Slotted() = default;

    // False from the moment the target is destroyed, although its memory lives until the end of
    // the frame.
    bool alive() const;

private:
    friend class SlotTable;
    template <class T> friend class Handle;
    detail::TableAnchor* anchor_ = nullptr;
    std::uint32_t slotIndex_ = 0;
    std::uint32_t slotGeneration_ = 0;
};

// Slot + generation. A slot's generation moves on when its target is destroyed, so every
// handle to it reads as empty from then on, and a reused slot never answers to an old handle.
class SlotTable {
public:
    SlotTable();
    ~SlotTable();
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    void add(Slotted& target);
    // Empties the slot: handles read as empty at once. The memory is the caller's to free.
    void remove(Slotted& target);
    Slotted* find(std::uint32_t index, std::uint32_t generation) const {
        if (index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[index];
        return slot.generation == generation ? slot.target : nullptr;
    }
    std::size_t liveCount() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        Slotted* target = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    detail::TableAnchor* anchor_;
};

// A reference to an object or component that reads as empty once the target is destroyed.
// Never keep a raw pointer across frames; keep one of these.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target && target->anchor_) {
            anchor_ = target->anchor_;
            index_ = target->slotIndex_;
            generation_ = target->slotGeneration_;
            detail::retain(anchor_);
        }
    }
    Handle(T& target) : Handle(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    Handle(const Handle& other) : anchor_(other.anchor_), index_(other.index_), generation_(other.generation_) {
        detail::retain(anchor_);
    }
    Handle(Handle&& other) noexcept : anchor_(other.anchor_), index_(other.index_), generation_(other.generation_) {
        other.anchor_ = nullptr;
    }
    Handle& operator=(Handle other) noexcept {
        std::swap(anchor_, other.anchor_);
        std::swap(index_, other.index_);
        std::swap(generation_, other.generation_);
        return *this;
    }
    ~Handle() { detail::release(anchor_); }

    T* get() const {
        if (!anchor_ || !anchor_->table) return nullptr;
        return static_cast<T*>(anchor_->table->find(index_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() { *this = Handle(); }

    friend bool operator==(const Handle& a, const Handle& b) {
        return a.anchor_ == b.anchor_ && (!a.anchor_ || (a.index_ == b.index_ && a.generation_ == b.generation_));
    }

private:
    template <class U> friend class Handle;
    detail::TableAnchor* anchor_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
