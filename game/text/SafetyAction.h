#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace game {

// A list of handlers called together, to which listeners add and from which they remove
// themselves by the token they were given.
template <class... Args>
class MulticastAction {
public:
    using Token = std::uint64_t;

    Token add(std::function<void(Args...)> handler) {
        const Token token = ++lastToken_;
        handlers_.emplace_back(token, std::move(handler));
        return token;
    }
    void remove(Token token) {
        std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
    }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

    // Calls a copy of the list: a handler may add or remove handlers (its own included) while
    // the action runs; the change takes effect from the next call.
    void operator()(Args... args) const {
        const auto handlers = handlers_;
        for (const auto& [token, handler] : handlers) {
            if (handler) handler(args...);
        }
    }

private:
    std::vector<std::pair<Token, std::function<void(Args...)>>> handlers_;
    Token lastToken_ = 0;
};

// Calls an action only when it is set.
struct SafetyAction {
    template <class... Args, class... Given>
    static void SafeInvoke(const std::function<void(Args...)>& action, Given&&... args) {
        if (action) action(std::forward<Given>(args)...);
    }
    template <class... Args, class... Given>
    static void SafeInvoke(const MulticastAction<Args...>& action, Given&&... args) {
        if (!action.empty()) action(std::forward<Given>(args)...);
    }
};

}  // namespace game
