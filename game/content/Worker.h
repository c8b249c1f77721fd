#pragma once
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Background.h"
#include "engine/core/MainThread.h"
#include "engine/core/Task.h"

namespace zorvic {

// Work too heavy for a frame (parsing and checking a large download) runs on
// a short-lived thread (at once, in a build without threads); its value comes
// back as a Task completed on the main thread, never inside Run. `work` must
// not touch game state: it gets everything by value.
class Worker {
public:
    template <class F, class R = std::invoke_result_t<F&>>
    static engine::Task<R> Run(F work) {
        engine::Task<R> task;
        Keep(engine::RunInBackground([work = std::move(work), task]() mutable {
            // Shared, so a large value is not copied on its way to the main thread.
            auto value = std::make_shared<R>(work());
            engine::MainThread::Post([task, value] { task.SetResult(std::move(*value)); });
        }));
        return task;
    }

    // Waits for every worker still running (the end of a run, tests).
    static void WaitAll() {
        std::vector<std::future<void>> running;
        {
            std::lock_guard<std::mutex> lock(State().mutex);
            running.swap(State().running);
        }
        for (auto& f : running) f.wait();
    }

    // At the end of a run: every worker's value handed over and what waits on
    // it run, a few rounds deep.
    static void HandOverAll() {
        for (int i = 0; i < 8; ++i) {
            WaitAll();
            if (engine::MainThread::Empty()) return;
            engine::MainThread::Drain();
        }
    }

private:
    struct Pending {
        std::mutex mutex;
        std::vector<std::future<void>> running;
        // Joins what is left when the run ends, before the main thread's queue goes.
        ~Pending() {
            for (auto& f : running) f.wait();
        }
    };
    static Pending& State() {
        // The queue the workers post to must outlive this list.
        engine::MainThread::Empty();
        static Pending pending;
        return pending;
    }
    static void Keep(std::future<void> future) {
        Pending& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        std::erase_if(state.running,
                      [](auto& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        state.running.push_back(std::move(future));
    }
};

}  // namespace zorvic
