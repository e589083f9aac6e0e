#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

/// What a suspended routine waits for.
enum class WaitKind : std::uint8_t {
    None,         // runnable now
    GameSeconds,  // scaled game time
    RealSeconds,  // unscaled real time
    NextFrame,    // the routine stage of the next frame
    EndOfFrame,   // the end-of-frame stage of this frame
    PhysicsStep,  // after the next physics step
    Condition,    // re-tested every frame in the routine stage
    Child,        // a nested routine that has not finished
};

struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

/// A sequence that reads like what it does: `co_await seconds(1);`. Created by calling a
/// coroutine member function, started with Component::startRoutine, or awaited inside another
/// routine (which then runs it at once to its first wait and waits for it to finish).
class [[nodiscard]] Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double duration = 0.0;  // seconds, for timed waits, until the scheduler fixes wakeAt
        double wakeAt = -1.0;
        // Set by an awaitable when it records a new wait; the scheduler then stamps the wait with
        // the frame and order in which it began, so a wait never ends in the stage that began it.
        bool fresh = false;
        std::uint64_t waitStamp = 0;
        long waitFrame = 0;
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it at once to its first wait; the caller resumes when it is done.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle caller);
    void await_resume() {}

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Awaitable that records a timed or staged wait in the awaiting routine's promise. Trivially
/// destructible on purpose: GCC 12 mishandles temporaries with destructors in co_await.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double duration = 0.0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle caller) const noexcept {
        auto& p = caller.promise();
        p.wait = kind;
        p.duration = duration;
        p.wakeAt = -1.0;
        p.fresh = true;
    }
    void await_resume() const noexcept {}
};

/// Awaitable that waits until a predicate holds. Keep it in a named variable before awaiting it
/// when the predicate captures anything.
struct ConditionWait {
    std::function<bool()> predicate;

    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle caller) {
        auto& p = caller.promise();
        p.wait = WaitKind::Condition;
        p.condition = predicate;
        p.fresh = true;
    }
    void await_resume() const noexcept {}
};

/// Waits this many seconds of scaled game time (a paused game never wakes it).
inline RoutineWait seconds(double s) {
    return {WaitKind::GameSeconds, s};
}
/// Waits this many seconds of real time, whatever the time scale.
inline RoutineWait realSeconds(double s) {
    return {WaitKind::RealSeconds, s};
}
/// Waits for the next frame.
inline RoutineWait nextFrame() {
    return {WaitKind::NextFrame, 0.0};
}
/// Waits for the end of this frame, after cameras and UI have drawn.
inline RoutineWait endOfFrame() {
    return {WaitKind::EndOfFrame, 0.0};
}
/// Waits for the end of the next physics step.
inline RoutineWait physicsStep() {
    return {WaitKind::PhysicsStep, 0.0};
}
/// Waits until the predicate holds, tested once a frame.
inline ConditionWait until(std::function<bool()> predicate) {
    return {std::move(predicate)};
}

}  // namespace engine
