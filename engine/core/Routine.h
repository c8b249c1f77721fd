#pragma once
#include "engine/core/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Time.h"

namespace engine {

class Component;
class RoutineRunner;

// What a waiting routine needs before it resumes: a frame not before
// minFrame and, when set, a condition that holds.
struct RoutineWait {
    uint64_t minFrame = 0;
    std::function<bool()> condition;
};

// Shared between a running routine and the handles that wait for it.
struct RoutineStatus {
    bool done = false;
};

// Awaitables.
struct NextFrame {};
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
};

// A handle to a routine started with Component::StartRoutine; co_await it
// to wait until it ends (or is stopped).
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineStatus> s) : status_(std::move(s)) {}
    bool IsDone() const { return !status_ || status_->done; }
    bool IsValid() const { return status_ != nullptr; }
    const std::shared_ptr<RoutineStatus>& Status() const { return status_; }

private:
    std::shared_ptr<RoutineStatus> status_;
};

// A coroutine across frames, owned by the component that starts it. It
// does nothing until started (StartRoutine) or awaited by another routine,
// which runs it nested: the outer one resumes when the inner one ends.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineRunner* runner = nullptr;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        struct FrameAwaiter {
            promise_type* p;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {
                p->wait.minFrame = Time::frameCount() + 1;
                p->wait.condition = nullptr;
            }
            void await_resume() const noexcept {}
        };
        struct ConditionAwaiter {
            promise_type* p;
            std::function<bool()> condition;
            uint64_t minFrameOffset;
            bool await_ready() const { return minFrameOffset == 0 && condition(); }
            void await_suspend(std::coroutine_handle<>) {
                p->wait.minFrame = Time::frameCount() + minFrameOffset;
                p->wait.condition = std::move(condition);
            }
            void await_resume() const noexcept {}
        };
        struct NestedAwaiter {
            promise_type* p;
            std::coroutine_handle<promise_type> child;
            bool await_ready() const noexcept { return !child; }
            void await_suspend(std::coroutine_handle<>);
            void await_resume();
        };

        FrameAwaiter await_transform(NextFrame) { return {this}; }
        ConditionAwaiter await_transform(WaitSeconds w) {
            double until = Time::Now() + w.seconds;
            // Resumes on the first later frame at or after the time.
            return {this, [until] { return Time::Now() + 1e-7 >= until; }, 1};
        }
        // Tested at once; a condition that already holds does not suspend.
        ConditionAwaiter await_transform(WaitUntil w) { return {this, std::move(w.predicate), 0}; }
        ConditionAwaiter await_transform(WaitWhile w) {
            auto p = std::move(w.predicate);
            return {this, [p] { return !p(); }, 0};
        }
        ConditionAwaiter await_transform(RoutineHandle h) {
            auto s = h.Status();
            return {this, [s] { return !s || s->done; }, 0};
        }
        NestedAwaiter await_transform(Routine&& child);
        // Anything with IsReady() (Task<T>) is awaited by polling it.
        template <class A>
            requires requires(A a) { a.IsReady(); a.AwaitResult(); }
        auto await_transform(A awaitable) {
            struct PollAwaiter {
                promise_type* p;
                A a;
                bool await_ready() { return a.IsReady(); }
                void await_suspend(std::coroutine_handle<>) {
                    p->wait.minFrame = 0;
                    A copy = a;
                    p->wait.condition = [copy]() mutable { return copy.IsReady(); };
                }
                decltype(auto) await_resume() { return a.AwaitResult(); }
            };
            return PollAwaiter{this, std::move(awaitable)};
        }
    };

    using handle_type = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(handle_type h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    // Gives up ownership (to a runner).
    handle_type Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    handle_type handle_;
};

inline Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return {this, child.Release()};
}

// Drives one started routine and the routines nested in it (a stack; only
// the innermost runs). Owned by the scene; stopped with its owner.
class RoutineRunner {
public:
    RoutineRunner(Component* owner, Routine::handle_type root);
    ~RoutineRunner();

    // Resumes as far as the waits allow in the current frame.
    void Step();
    // Stops now, or right after the current resume when called from inside.
    void Cancel();
    bool Finished() const { return finished_; }
    Component* Owner() const { return owner_; }
    const std::shared_ptr<RoutineStatus>& Status() const { return status_; }
    void Push(Routine::handle_type child);

private:
    void Finish();
    Component* owner_;
    std::vector<Routine::handle_type> stack_;
    std::shared_ptr<RoutineStatus> status_;
    bool running_ = false;
    bool cancelled_ = false;
    bool finished_ = false;
};

}  // namespace engine
