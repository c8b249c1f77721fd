#include "engine/platform/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

Shell::OpenHook& Hook() {
    static Shell::OpenHook hook;
    return hook;
}

std::atomic<bool> gQuit{false};

// The opener may stay up as long as the browser it starts; a detached
// waiter reaps it whenever it ends so it never lingers as a zombie.
void ReapLater(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

}  // namespace

bool Shell::OpenUrl(const std::string& url) {
    if (url.empty()) return false;
    if (Hook()) {
        Hook()(url);
        return true;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning(std::string("Shell: cannot start xdg-open: ") + std::strerror(error));
        return false;
    }
    ReapLater(pid);
    return true;
}

void Shell::SetOpenHook(OpenHook hook) { Hook() = std::move(hook); }

void Shell::Quit() { gQuit.store(true); }

bool Shell::QuitRequested() { return gQuit.load(); }

void Shell::ClearQuit() { gQuit.store(false); }

}  // namespace engine
