#pragma once
#include <deque>
#include <utility>

#include "engine/core/Task.h"

namespace sdk {

// Calls of a fake service that wait until the test answers them, oldest first.
template <class T>
class PendingCalls {
public:
    engine::Task<T> Add() {
        waiting_.emplace_back();
        return waiting_.back().GetTask();
    }
    // False when no call waits.
    bool CompleteOldest(T value) {
        if (waiting_.empty()) return false;
        engine::TaskCompletionSource<T> oldest = waiting_.front();
        waiting_.pop_front();
        oldest.SetResult(std::move(value));
        return true;
    }
    size_t Count() const { return waiting_.size(); }

private:
    std::deque<engine::TaskCompletionSource<T>> waiting_;
};

}  // namespace sdk
