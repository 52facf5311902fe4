#pragma once
// Timed routines as C++20 coroutines.
//
//   engine::Routine EnemySpawner::SpawnEnemies() {
//       for (;;) { ...; co_await engine::waitSeconds(interval); }
//   }
//   startRoutine(SpawnEnemies());
//
// A routine starts at once and runs up to its first wait inside the call that makes it.
// `co_await waitSeconds(s)` resumes on the first later frame whose game time has advanced by s
// (a wait of 0 or less resumes on the next frame; at time scale 0 a wait never ends);
// `co_await nextFrame()` resumes on the next frame whatever the time scale.
// The owning behaviour's object ending (destroyed or deactivated) ends the routine.
//
// g++ 12 traps (see the engine README): write routines as member functions taking parameters
// by value; never put a lambda or a braced temporary inside a co_await operand; re-check
// handles after every co_await.
#include <exception>
#include <utility>

#include "engine/Coroutine.h"

namespace engine {

struct RoutineWait {
    enum class Kind { None, Seconds, NextFrame } kind = Kind::None;
    float seconds = 0;
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    /// Gives the coroutine frame to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

  private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Trivially destructible awaiter: it only records what the routine waits for.
struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};

inline RoutineAwaiter waitSeconds(float seconds) {
    return RoutineAwaiter{RoutineWait{RoutineWait::Kind::Seconds, seconds}};
}
inline RoutineAwaiter nextFrame() {
    return RoutineAwaiter{RoutineWait{RoutineWait::Kind::NextFrame, 0}};
}

}  // namespace engine
