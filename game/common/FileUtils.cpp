/*
 * Writes and reads cache texts through engine::Storage, either on the calling thread or in the
 * background. Background writes leave their futures in one process-wide list guarded by a mutex,
 * and WaitForWrites takes that list over to wait for them.
 */
#include "game/common/FileUtils.h"

#include <chrono>
#include <future>
#include <mutex>
#include <vector>

#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/platform/Storage.h"

namespace zorvic {

bool FileUtils::WriteToFile(const WriteFileParameters& parameters) {
    bool ok = engine::Storage::WriteFileAtomic(parameters.path, parameters.text);
    if (!ok) engine::Log::Error("FileUtils WriteToFile failed: " + parameters.path);
    return ok;
}

namespace {
struct PendingWrites {
    std::mutex mutex;
    std::vector<std::future<bool>> futures;
    // Runs when the process's static objects are destroyed, so a normal exit waits for writes
    // still under way.
    ~PendingWrites() {
        for (auto& f : futures) f.wait();
    }
};
PendingWrites& Pending() {
    static PendingWrites pending;
    return pending;
}
}  // namespace

void FileUtils::WriteToFileInBackground(WriteFileParameters parameters) {
    auto& pending = Pending();
    std::lock_guard<std::mutex> lock(pending.mutex);
    // Finished writes are dropped here to keep the list from growing; waiting zero seconds only
    // polls.
    std::erase_if(pending.futures,
                  [](auto& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    pending.futures.push_back(engine::RunInBackground([p = std::move(parameters)] { return WriteToFile(p); }));
}

void FileUtils::WaitForWrites() {
    std::vector<std::future<bool>> futures;
    {
        auto& pending = Pending();
        std::lock_guard<std::mutex> lock(pending.mutex);
        // The list is swapped out so that the waiting happens without the lock and other threads
        // can still queue writes.
        futures.swap(pending.futures);
    }
    for (auto& f : futures) f.wait();
}

std::optional<std::string> FileUtils::GetStoredFileText(const std::string& path) {
    auto text = engine::Storage::ReadFile(path);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

}  // namespace zorvic
