#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, Seconds, Done };
    Kind kind = Kind::None;
    double seconds = 0.0;       // game time to wait, for Kind::Seconds
};

namespace detail {
// Shared by a routine and every routine it awaits: the innermost suspended frame is the one
// the scheduler resumes.
struct RoutineTask {
    std::coroutine_handle<> leaf;
    RoutineWait wait;
    bool finished = false;
};
}  // namespace detail

// A routine is a coroutine owned by a component:
//   Routine Blink() { while (true) { lamp.setActive(!lamp.activeSelf()); co_await Wait::seconds(0.4); } }
//   startRoutine(Blink());
// It may `co_await` another Routine, which runs to its end before the caller goes on.
class Routine {
public:
    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
                promise_type& p = self.promise();
                if (p.continuation) {
                    if (p.task) p.task->leaf = p.continuation;
                    return p.continuation;
                }
                if (p.task) p.task->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { destroy(); }

    bool valid() const { return bool(handle_); }
    std::coroutine_handle<promise_type> handle() const { return handle_; }

    // Awaiting a routine runs it in the caller's place until it returns.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
        detail::RoutineTask* task = caller.promise().task;
        handle_.promise().task = task;
        handle_.promise().continuation = caller;
        if (task) task->leaf = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

// The things a routine can wait for.
struct Wait {
    struct Awaiter {
        RoutineWait wait;
        bool await_ready() const noexcept { return false; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> self) noexcept {
            if (auto* task = self.promise().task) task->wait = wait;
        }
        void await_resume() const noexcept {}
    };
    // Resumes in the routine phase of the next frame.
    static Awaiter nextFrame() { return {{RoutineWait::Kind::NextFrame, 0.0}}; }
    // Resumes after the frame has been drawn.
    static Awaiter endOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0.0}}; }
    // Resumes once this many seconds of game time have passed; never while the time scale is 0.
    static Awaiter seconds(double s) { return {{RoutineWait::Kind::Seconds, s}}; }
};

}  // namespace engine
