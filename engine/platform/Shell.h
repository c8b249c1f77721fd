#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game asks of the system: open a link, end the app.
class Shell {
public:
    using OpenHook = std::function<void(const std::string& url)>;

    // Hands the link to xdg-open as one argument (no shell involved) and
    // returns at once. With a hook set, the hook receives the link instead.
    // Only http, https and mailto links are opened. False when the link is
    // refused or nothing could be started; when the opener starts but finds
    // nothing to open the link with, the failure handler hears of it later,
    // on the main thread.
    static bool OpenUrl(const std::string& url);
    // Tests and headless runs capture links here; an empty hook restores xdg-open.
    static void SetOpenHook(OpenHook hook);
    // Told of every link that could not be opened, on the main thread.
    static void SetFailureHandler(OpenHook handler);
    // The link schemes OpenUrl accepts, case-insensitive.
    static bool IsOpenable(std::string_view url);
    // Percent-encodes every byte but letters, digits, "-._~" and those in keep.
    static std::string PercentEncode(std::string_view text, std::string_view keep = {});

    // Starts argv[0] (looked up on PATH) with these arguments, no shell
    // involved, and returns at once; the child is reaped when it ends.
    // False when it could not be started.
    static bool Run(const std::vector<std::string>& argv);
    // True when an executable of this name is on PATH.
    static bool HasProgram(const std::string& name);

    // Asks the app loop to stop after the current frame.
    static void Quit();
    static bool QuitRequested();
    static void ClearQuit();
};

}  // namespace engine
