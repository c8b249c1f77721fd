/*
 * Runs a started routine as a stack of coroutines, resuming the innermost when its wait is met.
 * Awaiting another routine pushes it, and its end pops it and lets the outer one continue. Once
 * released to the runner, the coroutine frames are destroyed here, and the shared status then
 * tells waiting handles that it is done.
 */
#include "engine/core/Routine.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::NestedAwaiter::await_suspend(std::coroutine_handle<>) {
    // The runner resumes the child right away, in this same frame.
    p->runner->Push(child);
}

void Routine::promise_type::NestedAwaiter::await_resume() {}

RoutineRunner::RoutineRunner(Component* owner, Routine::handle_type root)
    : owner_(owner), status_(std::make_shared<RoutineStatus>()) {
    Push(root);
}

RoutineRunner::~RoutineRunner() {
    // Innermost first, since a nested routine may refer to locals of the one awaiting it.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) it->destroy();
    stack_.clear();
    status_->done = true;
}

void RoutineRunner::Push(Routine::handle_type child) {
    child.promise().runner = this;
    child.promise().wait = {};
    stack_.push_back(child);
}

void RoutineRunner::Step() {
    // A Step made from inside the running routine returns here; resuming a coroutine that is not
    // suspended is undefined.
    if (finished_ || running_) return;
    running_ = true;
    while (!stack_.empty() && !cancelled_) {
        auto h = stack_.back();
        auto& p = h.promise();
        if (Time::frameCount() < p.wait.minFrame) break;
        if (p.wait.condition && !p.wait.condition()) break;
        // Cleared before resuming, so that afterwards it holds only what the next co_await sets.
        p.wait = {};
        h.resume();
        // An exception in a nested routine ends the whole stack; the outer routine cannot catch
        // it.
        if (p.exception) {
            try {
                std::rethrow_exception(p.exception);
            } catch (const std::exception& e) {
                Log::Error(std::string("Routine stopped by an exception: ") + e.what());
            } catch (...) {
                Log::Error("Routine stopped by an unknown exception");
            }
            cancelled_ = true;
            break;
        }
        if (h.done()) {
            h.destroy();
            stack_.pop_back();
            // The routine that waited on it goes on in this frame.
            if (!stack_.empty()) stack_.back().promise().wait = {};
        }
    }
    running_ = false;
    if (stack_.empty() || cancelled_) Finish();
}

void RoutineRunner::Cancel() {
    cancelled_ = true;
    // While a routine is running its frame must not be destroyed, so Step calls Finish once
    // control returns.
    if (!running_) Finish();
}

void RoutineRunner::Finish() {
    if (finished_) return;
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) it->destroy();
    stack_.clear();
    finished_ = true;
    status_->done = true;
}

}  // namespace engine
