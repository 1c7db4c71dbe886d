#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = std::uint32_t;  // 0 is never handed out

// Callbacks added and removed in code. A listener may remove itself, or any other, while it is
// being called: removed ones that have not run yet are skipped; ones added during a call wait
// for the next.
template <class... Args>
class ListenerList {
public:
    using Callback = std::function<void(Args...)>;

    ListenerId add(Callback callback) {
        ListenerId id = nextId_++;
        entries_.push_back({id, std::make_shared<Callback>(std::move(callback))});
        return id;
    }
    bool remove(ListenerId id) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    void invoke(Args... args) {
        // A copy: the callbacks stay alive while they run even if they remove themselves.
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (!contains(e.id)) continue;
            (*e.callback)(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Callback> callback;
    };
    bool contains(ListenerId id) const {
        return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    }
    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
