#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from anywhere, run on the main thread at the start of the
// next frame. Task continuations go through here.
class MainThread {
public:
    static void Post(std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(Mutex());
        Queue().push_back(std::move(fn));
    }
    // Runs what was posted before the call; work posted meanwhile waits a frame.
    static void Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(Mutex());
            batch.swap(Queue());
        }
        for (auto& fn : batch) fn();
    }
    static bool Empty() {
        std::lock_guard<std::mutex> lock(Mutex());
        return Queue().empty();
    }

private:
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::function<void()>>& Queue() {
        static std::vector<std::function<void()>> q;
        return q;
    }
};

}  // namespace engine
