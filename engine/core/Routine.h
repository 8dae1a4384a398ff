#pragma once
// Routine: a timed sequence written as a C++20 coroutine and started on a behaviour.
//
//     engine::Routine Victim::LookAround() {
//         co_await engine::WaitForSeconds(2);   // game time: frozen while the time scale is 0
//         co_await engine::NextFrame();
//         co_await engine::WaitForEndOfFrame();  // after rendering, this frame
//         co_await OtherRoutine();               // runs a nested routine to its end
//     }
//     StartCoroutine(LookAround());
//
// A started routine runs at once up to its first wait, then the frame loop resumes it: waits for a
// time or the next frame after the per-frame updates, end-of-frame waits after rendering. A routine
// ends when it returns, when it is stopped through its handle, and when its behaviour is destroyed
// or its object deactivated; disabling the behaviour alone does not stop it. An exception thrown
// inside a routine ends that routine and is logged; it reaches the awaiting routine when nested.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/RoutineFramePool.h"

namespace engine {

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until };

/// What the outermost routine of a chain is waiting for.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;  // game or real time, for timed waits
    int frame = 0;     // frame in which the wait began
    std::uint64_t endOfFramePass = 0;
    std::function<bool()> predicate;  // for Until: resume when it returns true
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        promise_type* root = this;       // the outermost routine of the chain
        std::coroutine_handle<> parent;  // the routine awaiting this one, if nested
        Handle leaf;                     // root only: the innermost routine, resumed next
        RoutineWait wait;                // root only
        std::exception_ptr error;
        bool finished = false;  // root only: the whole chain has returned

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames come from the pool: starting and ending routines allocates nothing once warm.
        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFramePool::Free(frame, size);
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Awaiting a routine runs it as part of the awaiting one.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{handle_}; }

    bool valid() const { return static_cast<bool>(handle_); }
    /// Gives up ownership of the coroutine (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

/// Resumes after the frame loop's next routine pass (the next frame).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of game time have passed (scaled: a time scale of 0 holds it).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of the loop's clock have passed, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes at the end of this frame, after rendering.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the first routine pass, from the next frame on, in which `predicate` returns true.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// A started routine, for stopping it.
struct RoutineHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
