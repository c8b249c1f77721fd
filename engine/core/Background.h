#pragma once
#include <future>
#include <type_traits>
#include <utility>

// A browser build without threads (no shared memory, so no cross-origin
// isolation needed) runs background jobs on the calling thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define ZORVIC_NO_THREADS 1
#endif

namespace engine {

// Runs `job` on a thread of its own and hands back its future; without
// threads the job has run when this returns and the future is ready.
template <class F, class R = std::invoke_result_t<std::decay_t<F>&>>
std::future<R> RunInBackground(F&& job) {
#ifdef ZORVIC_NO_THREADS
    std::promise<R> promise;
    try {
        if constexpr (std::is_void_v<R>) {
            job();
            promise.set_value();
        } else {
            promise.set_value(job());
        }
    } catch (...) {
        promise.set_exception(std::current_exception());
    }
    return promise.get_future();
#else
    return std::async(std::launch::async, std::forward<F>(job));
#endif
}

}  // namespace engine
