#include "engine/platform/Shell.h"

#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <atomic>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#if defined(__EMSCRIPTEN__)
#include <emscripten/em_asm.h>
#endif

extern char** environ;

namespace engine {
namespace {

Shell::OpenHook& Hook() {
    static Shell::OpenHook hook;
    return hook;
}

Shell::OpenHook& FailureHandler() {
    static Shell::OpenHook handler;
    return handler;
}

std::atomic<bool> gQuit{false};

// Runs on the main thread, where the game's handler may touch the scene.
void ReportFailure(const std::string& url) {
    MainThread::Post([url] {
        if (FailureHandler()) FailureHandler()(url);
    });
}

// The opener may stay up as long as the browser it starts; a detached
// waiter reaps it whenever it ends so it never lingers as a zombie. An
// opener that ends in failure found no program for the link.
void ReapLater(pid_t pid, std::string url) {
    std::thread([pid, url = std::move(url)] {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return;
        if (url.empty() || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) return;
        Log::Warning("Shell: nothing could open " + url);
        ReportFailure(url);
    }).detach();
}

// Starts argv[0] from PATH with these arguments, no shell involved.
bool Spawn(const std::vector<std::string>& args, pid_t& pid) {
    if (args.empty()) return false;
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
#if defined(__EMSCRIPTEN__)
    const int error = ENOSYS;  // a page starts no programs
    (void)pid;
#else
    const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
#endif
    if (error != 0) {
        Log::Warning("Shell: cannot start " + args[0] + ": " + std::strerror(error));
        return false;
    }
    return true;
}

}  // namespace

bool Shell::IsOpenable(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

std::string Shell::PercentEncode(std::string_view text, std::string_view keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("-._~", c) || keep.find(c) != std::string_view::npos) {
            out.push_back(c);
            continue;
        }
        out.push_back('%');
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0x0F]);
    }
    return out;
}

bool Shell::OpenUrl(const std::string& url) {
    if (url.empty()) return false;
    // A file, a script or an app's own scheme could run something: only web and mail links.
    if (!IsOpenable(url)) {
        Log::Warning("Shell: refused to open a link that is neither http, https nor mailto");
        ReportFailure(url);
        return false;
    }
    if (Hook()) {
        Hook()(url);
        return true;
    }
#if defined(__EMSCRIPTEN__)
    // The browser opens it: a new tab, or the mail app for a mailto link
    // (with noopener the page learns nothing back).
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
#endif
    pid_t pid = 0;
    if (!Spawn({"xdg-open", url}, pid)) {
        ReportFailure(url);
        return false;
    }
    ReapLater(pid, url);
    return true;
}

#if defined(__EMSCRIPTEN__)
namespace {
// A page starts no programs; the desktop's notifier, "notify-send [options]
// -- TITLE TEXT", is the browser's Notification API once the player allowed it.
constexpr const char* kNotifier = "notify-send";

bool PageNotifies() {
    return EM_ASM_INT({ return (typeof Notification !== 'undefined' && Notification.permission === 'granted') ? 1 : 0; }) != 0;
}
}  // namespace
#endif

bool Shell::Run(const std::vector<std::string>& args) {
#if defined(__EMSCRIPTEN__)
    const auto dashes = std::find(args.begin(), args.end(), "--");
    if (args.empty() || args[0] != kNotifier || !PageNotifies() || args.end() - dashes < 3) return false;
    EM_ASM({ new Notification(UTF8ToString($0), {body: UTF8ToString($1), icon: 'icon-192.png', lang: document.documentElement.lang}); },
           dashes[1].c_str(), dashes[2].c_str());
    return true;
#endif
    pid_t pid = 0;
    if (!Spawn(args, pid)) return false;
    ReapLater(pid, "");
    return true;
}

bool Shell::HasProgram(const std::string& name) {
#if defined(__EMSCRIPTEN__)
    return name == kNotifier && PageNotifies();
#endif
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos) return false;
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

void Shell::SetOpenHook(OpenHook hook) { Hook() = std::move(hook); }

void Shell::SetFailureHandler(OpenHook handler) { FailureHandler() = std::move(handler); }

void Shell::Quit() { gQuit.store(true); }

bool Shell::QuitRequested() { return gQuit.load(); }

void Shell::ClearQuit() { gQuit.store(false); }

}  // namespace engine
