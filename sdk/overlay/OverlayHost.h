#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace sdk {

// One full-screen layer of the current scene that a stand-in service draws
// its views on. The layer is the canvas's last child whenever it opens, so
// it covers the game, and its CanvasGroup makes the whole layer one
// pointer-blocking group.
class OverlayHost {
public:
    explicit OverlayHost(std::string name) : name_(std::move(name)) {}
    ~OverlayHost();
    OverlayHost(const OverlayHost&) = delete;
    OverlayHost& operator=(const OverlayHost&) = delete;

    // A fresh, empty content object stretched over the screen, replacing
    // whatever was shown. Null when there is no scene to draw in.
    engine::GameObject* Open();
    void Close();
    // Shows or hides what is open without rebuilding it; showing raises it
    // above everything again.
    void SetVisible(bool visible);
    void Raise();
    bool IsOpen() const { return static_cast<bool>(content_); }
    engine::GameObject* Root() const { return root_.Get(); }

private:
    engine::GameObject* EnsureRoot();

    std::string name_;
    engine::Handle<engine::GameObject> root_;
    engine::Handle<engine::GameObject> content_;
};

}  // namespace sdk
