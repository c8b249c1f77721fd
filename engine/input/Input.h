#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/PointerHandlers.h"

union SDL_Event;

namespace engine {

class Component;
class GameObject;
class Scene;

// The pointer state machine. Fed by SDL events and by injection, it turns
// a press, moves and a release into down/up, tap and drag calls on the
// components under the pointer, and passes typed text to the keyboard
// focus, and the back key to onBack. Dispatch runs once per frame, before Update.
//
// One pointer at a time: a second finger or the mouse is ignored while a
// press is held.
class Input {
public:
    // Maps a point in window pixels (SDL's convention: origin top-left,
    // y down) to world (layout) units.
    using PixelToWorld = std::function<Vec2(Vec2 windowPixel)>;

    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The most recently created input, for widgets that take the focus.
    static Input* Current() { return current_; }

    // Distance from the press, in layout units, from which a press is a
    // drag and no longer a tap.
    float dragThreshold = 20;

    // Queues the mouse (left button), finger, text input and editing-key
    // events it understands; the next Dispatch handles all of them.
    void HandleSdlEvent(const SDL_Event& e, const PixelToWorld& toWorld);

    // Injection, for tests and the automatic player: every call is one
    // step, and each Dispatch runs one step, so a gesture spreads over frames.
    void PointerDown(Vec2 world);
    void PointerMove(Vec2 world);
    void PointerUp(Vec2 world);
    // Press, and release one frame later.
    void TapAt(Vec2 world);
    // A tap at the centre of the object's world rectangle.
    void Tap(const GameObject* target);
    // Press at `from`, `frames` moves evenly to `to`, release at `to`:
    // frames + 2 steps.
    void Drag(Vec2 from, Vec2 to, int frames);
    // The back key (Escape, Android's back), as one step.
    void Back();
    size_t PendingSteps() const { return steps_.size(); }

    // Runs on each press of the back key, during Dispatch.
    std::function<void()> onBack;

    void Dispatch(Scene& scene);

    // The keyboard focus: a component implementing ISelectHandler, or null.
    // Changing it deselects the previous one.
    void SetSelected(Component* handler);
    Component* Selected() const { return selected_.Get(); }

    bool IsPressed() const { return pressed_; }
    bool IsDragging() const { return dragging_; }

private:
    // Which device holds the pointer.
    static constexpr int64_t kInjected = -2;
    static constexpr int64_t kMouse = -1;

    struct RawEvent {
        enum class Kind { Down, Move, Up, Text, Key, Back };
        Kind kind = Kind::Move;
        int64_t source = kInjected;
        Vec2 position;
        std::string text;
        EditKey key = EditKey::Enter;
    };

    void HandleFinger(const SDL_Event& e, const PixelToWorld& toWorld);
    void Process(const RawEvent& e, Scene& scene);
    void OnDown(Vec2 pos, int64_t source, Scene& scene);
    void OnMove(Vec2 pos);
    void OnUp(Vec2 pos, Scene& scene);
    void DeselectUnlessInside(GameObject* target);
    void DeliverText(const RawEvent& e);

    static inline Input* current_ = nullptr;

    std::vector<RawEvent> live_;
    std::deque<RawEvent> steps_;

    bool pressed_ = false;
    bool dragging_ = false;
    bool movedFar_ = false;
    int64_t source_ = kInjected;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
    Handle<GameObject> downObject_;
    Handle<GameObject> clickObject_;
    Handle<GameObject> dragObject_;
    Handle<Component> selected_;
};

}  // namespace engine
