#pragma once
#include <functional>
#include <string>

namespace engine {

// What the game asks of the system: open a link, end the app.
class Shell {
public:
    using OpenHook = std::function<void(const std::string& url)>;

    // Hands the link to xdg-open as one argument (no shell involved) and
    // returns at once. With a hook set, the hook receives the link instead.
    // False when nothing could be started.
    static bool OpenUrl(const std::string& url);
    // Tests and headless runs capture links here; an empty hook restores xdg-open.
    static void SetOpenHook(OpenHook hook);

    // Asks the app loop to stop after the current frame.
    static void Quit();
    static bool QuitRequested();
    static void ClearQuit();
};

}  // namespace engine
