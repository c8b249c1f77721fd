#pragma once
#include "engine/core/Coroutine.h"
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/MainThread.h"

namespace engine {

// An asynchronous value (a web request's answer, an account creation...).
// It completes once; continuations run on the main thread within the frame
// loop. Routines co_await it; a Task coroutine can co_await other Tasks.
template <class T>
class Task {
public:
    struct State {
        std::optional<T> value;
        std::vector<std::function<void(const T&)>> continuations;
    };

    Task() : state_(std::make_shared<State>()) {}
    explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}

    static Task FromResult(T value) {
        Task t;
        t.state_->value = std::move(value);
        return t;
    }

    bool IsReady() const { return state_->value.has_value(); }
    const T& Result() const { return *state_->value; }
    T AwaitResult() const { return *state_->value; }

    // Runs fn with the value on the main thread (next drain when already done).
    void Then(std::function<void(const T&)> fn) const {
        if (IsReady()) {
            auto s = state_;
            MainThread::Post([s, fn] { fn(*s->value); });
        } else {
            state_->continuations.push_back(std::move(fn));
        }
    }

    void SetResult(T value) const {
        if (IsReady()) return;
        state_->value = std::move(value);
        auto conts = std::move(state_->continuations);
        state_->continuations.clear();
        auto s = state_;
        for (auto& c : conts) MainThread::Post([s, c] { c(*s->value); });
    }

    // Coroutine support: eager, the frame frees itself when it ends.
    struct promise_type {
        std::shared_ptr<State> state = std::make_shared<State>();
        Task get_return_object() { return Task(state); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_value(T v) { Task(state).SetResult(std::move(v)); }
        void unhandled_exception() { std::terminate(); }
    };

    // co_await inside a Task coroutine: resumes on the main thread.
    bool await_ready() const { return IsReady(); }
    void await_suspend(std::coroutine_handle<> h) const {
        // mutable: the experimental handle of the browser build resumes only when not const.
        state_->continuations.push_back([h](const T&) mutable { h.resume(); });
    }
    T await_resume() const { return *state_->value; }

private:
    std::shared_ptr<State> state_;
};

// The producer side of a Task.
template <class T>
class TaskCompletionSource {
public:
    Task<T> GetTask() const { return task_; }
    void SetResult(T value) const { task_.SetResult(std::move(value)); }
    bool IsDone() const { return task_.IsReady(); }

private:
    Task<T> task_;
};

}  // namespace engine
