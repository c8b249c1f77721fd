/*
 * Turns queued device events and injected steps into calls on scene components. Both queues hold
 * the same event type and meet in Process, which routes back, text and pointer events. A press
 * looks up its down, click and drag receivers once and keeps them as handles; moves and the
 * release then work on those, not on whatever lies under the pointer. Positions are converted to
 * world units when queued, so the gesture code never sees pixels.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/HandlerLookup.h"
#include "engine/input/Raycaster.h"

namespace engine {

Input::Input() { current_ = this; }

Input::~Input() {
    // A newer Input may have taken over as current; destroying the older one must leave it in
    // place.
    if (current_ == this) current_ = nullptr;
}

// [SECTION] Feeding

void Input::HandleSdlEvent(const SDL_Event& e, const PixelToWorld& toWorld) {
    using Kind = RawEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as fingers; their mouse copies would count twice.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return;
            live_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up, kMouse,
                             toWorld(Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y))), {}, {}});
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            live_.push_back({Kind::Move, kMouse,
                             toWorld(Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))), {}, {}});
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            HandleFinger(e, toWorld);
            return;
        case SDL_TEXTINPUT:
            live_.push_back({Kind::Text, kInjected, {}, e.text.text, {}});
            return;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_BACKSPACE) live_.push_back({Kind::Key, kInjected, {}, {}, EditKey::Backspace});
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                live_.push_back({Kind::Key, kInjected, {}, {}, EditKey::Enter});
            // Android's back key arrives as AC_BACK; the desktop's is Escape. Held keys repeat: once is enough.
            if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && e.key.repeat == 0)
                live_.push_back({Kind::Back, kInjected, {}, {}, {}});
            return;
        default:
            return;
    }
}

void Input::HandleFinger(const SDL_Event& e, const PixelToWorld& toWorld) {
    using Kind = RawEvent::Kind;
    // Mouse presses copied as touches are already handled as the mouse.
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    // A finger event may name no known window. The window with mouse focus stands in, and without
    // one the event is dropped because its position can't be scaled.
    SDL_Window* window = SDL_GetWindowFromID(e.tfinger.windowID);
    if (!window) window = SDL_GetMouseFocus();
    if (!window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // Finger coordinates are fractions of the window: x = 0.5 in a window 1080 wide gives 540.
    Vec2 pixel(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
    Kind kind = e.type == SDL_FINGERDOWN ? Kind::Down : (e.type == SDL_FINGERUP ? Kind::Up : Kind::Move);
    live_.push_back({kind, static_cast<int64_t>(e.tfinger.fingerId), toWorld(pixel), {}, {}});
}

void Input::PointerDown(Vec2 world) { steps_.push_back({RawEvent::Kind::Down, kInjected, world, {}, {}}); }
void Input::PointerMove(Vec2 world) { steps_.push_back({RawEvent::Kind::Move, kInjected, world, {}, {}}); }
void Input::PointerUp(Vec2 world) { steps_.push_back({RawEvent::Kind::Up, kInjected, world, {}, {}}); }

void Input::TapAt(Vec2 world) {
    PointerDown(world);
    PointerUp(world);
}

void Input::Tap(const GameObject* target) {
    if (!target) {
        Log::Warning("Input::Tap without a target");
        return;
    }
    auto corners = target->Transform().WorldCorners();
    Vec2 sum;
    for (Vec2 c : corners) sum = sum + c;
    TapAt(sum / 4.0f);
}

void Input::Drag(Vec2 from, Vec2 to, int frames) {
    frames = std::max(frames, 1);
    PointerDown(from);
    // Starting at 1 makes the last move land exactly on the target: 0 to 100 in 4 frames gives 25,
    // 50, 75, 100.
    for (int i = 1; i <= frames; ++i) PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    PointerUp(to);
}

// [SECTION] Dispatch

void Input::Dispatch(Scene& scene) {
    std::vector<RawEvent> batch;
    // Swapping empties live_ before any handler runs, so events queued by a handler wait for the
    // next Dispatch. Device events are all handled at once, injected steps one per call.
    batch.swap(live_);
    for (const RawEvent& e : batch) Process(e, scene);
    if (!steps_.empty()) {
        RawEvent e = std::move(steps_.front());
        steps_.pop_front();
        Process(e, scene);
    }
}

void Input::Back() { steps_.push_back({RawEvent::Kind::Back, kInjected, {}, {}, {}}); }

void Input::Process(const RawEvent& e, Scene& scene) {
    using Kind = RawEvent::Kind;
    if (e.kind == Kind::Back) {
        if (onBack) onBack();
        return;
    }
    if (e.kind == Kind::Text || e.kind == Kind::Key) {
        DeliverText(e);
        return;
    }
    if (e.kind == Kind::Down) {
        OnDown(e.position, e.source, scene);
        return;
    }
    // Moves and releases count only from the device that pressed.
    if (!pressed_ || e.source != source_) return;
    if (e.kind == Kind::Move)
        OnMove(e.position);
    else
        OnUp(e.position, scene);
}

void Input::OnDown(Vec2 pos, int64_t source, Scene& scene) {
    // A second press is ignored until the first is released, even when the first hit nothing.
    if (pressed_) return;
    GameObject* target = Raycaster::HitTest(scene.Canvas(), pos);
    // Focus is dropped before the press is delivered, so a handler that takes the focus in
    // OnPointerDown keeps it.
    DeselectUnlessInside(target);
    pressed_ = true;
    dragging_ = false;
    movedFar_ = false;
    source_ = source;
    pressPosition_ = lastPosition_ = pos;
    // The three receivers are searched separately and may differ: a press on a button inside a
    // scrolling list can give the button down and click, and the list the drag.
    downObject_ = HandlerLookup::NearestWith<IPointerDownHandler>(target);
    clickObject_ = HandlerLookup::NearestWith<IPointerClickHandler>(target);
    dragObject_ = HandlerLookup::NearestWith<IDragHandler>(target);

    PointerEvent ev{pos, pos, {}};
    HandlerLookup::Deliver<IPointerDownHandler>(downObject_.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(ev); });
    HandlerLookup::Deliver<IDragHandler>(dragObject_.Get(), [&](IDragHandler& h) { h.OnInitializePotentialDrag(ev); });
}

void Input::OnMove(Vec2 pos) {
    // The event is built before lastPosition_ changes, so its delta covers just this move.
    PointerEvent ev{pos, pressPosition_, pos - lastPosition_};
    lastPosition_ = pos;
    // Distance is measured from the press, not from the last move, and the flag stays set until
    // release. With a threshold of 20, moving 25 away and back again is no longer a tap.
    if (!movedFar_ && (pos - pressPosition_).Length() >= dragThreshold) {
        movedFar_ = true;
        if (dragObject_) {
            dragging_ = true;
            // A button under a scrolling list lets go once the list moves.
            if (downObject_ != dragObject_) {
                GameObject* pressed = downObject_.Get();
                // Cleared before delivery, so OnUp can't send the same object a second
                // OnPointerUp.
                downObject_.Reset();
                HandlerLookup::Deliver<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerUp(ev); });
            }
            HandlerLookup::Deliver<IDragHandler>(dragObject_.Get(), [&](IDragHandler& h) { h.OnBeginDrag(ev); });
        }
    }
    // The move that crosses the threshold delivers OnBeginDrag and then OnDrag with the same
    // event.
    if (dragging_) HandlerLookup::Deliver<IDragHandler>(dragObject_.Get(), [&](IDragHandler& h) { h.OnDrag(ev); });
}

void Input::OnUp(Vec2 pos, Scene& scene) {
    PointerEvent ev{pos, pressPosition_, pos - lastPosition_};
    // A release far from the press is no tap even when no move was seen.
    bool isTap = !movedFar_ && (pos - pressPosition_).Length() < dragThreshold;
    bool wasDragging = dragging_;
    GameObject* downObject = downObject_.Get();
    GameObject* clickObject = clickObject_.Get();
    GameObject* dragObject = dragObject_.Get();
    // Reset first: handlers may start the next gesture.
    pressed_ = false;
    dragging_ = false;
    movedFar_ = false;
    downObject_.Reset();
    clickObject_.Reset();
    dragObject_.Reset();

    // OnPointerUp may destroy the click or drag object, so both are held as handles and checked
    // again before use.
    Handle<GameObject> clickHandle(clickObject), dragHandle(dragObject);
    HandlerLookup::Deliver<IPointerDownHandler>(downObject, [&](IPointerDownHandler& h) { h.OnPointerUp(ev); });
    if (isTap && clickHandle) {
        GameObject* releaseTarget = Raycaster::HitTest(scene.Canvas(), pos);
        // A click needs the release to resolve to the same click receiver as the press. Releasing
        // over another child of that object still counts, since the search climbs the tree.
        if (HandlerLookup::NearestWith<IPointerClickHandler>(releaseTarget) == clickHandle.Get())
            HandlerLookup::Deliver<IPointerClickHandler>(clickHandle.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(ev); });
    }
    if (wasDragging && dragHandle)
        HandlerLookup::Deliver<IDragHandler>(dragHandle.Get(), [&](IDragHandler& h) { h.OnEndDrag(ev); });
}

// [SECTION] Keyboard focus

void Input::SetSelected(Component* handler) {
    Component* old = selected_.Get();
    if (old == handler) return;
    // The new focus is stored before OnDeselect runs, so the old handler already sees it in
    // Selected, and a focus it sets itself isn't overwritten.
    selected_ = Handle<Component>(handler);
    if (auto* h = dynamic_cast<ISelectHandler*>(old)) h->OnDeselect();
}

void Input::DeselectUnlessInside(GameObject* target) {
    Component* sel = selected_.Get();
    if (!sel) return;
    GameObject* owner = sel->gameObject();
    // Pressing the focused object or a descendant keeps the focus; empty space, an ancestor or an
    // unrelated object clears it.
    if (!target || (target != owner && !target->IsDescendantOf(owner))) SetSelected(nullptr);
}

void Input::DeliverText(const RawEvent& e) {
    auto* h = HandlerLookup::AsHandler<ISelectHandler>(selected_.Get());
    // With no focus, or a focused component that is disabled, the input is dropped. The selection
    // itself stays, so typing works again once the component is enabled.
    if (!h) return;
    if (e.kind == RawEvent::Kind::Text)
        h->OnTextInput(e.text);
    else
        h->OnEditKey(e.key);
}

}  // namespace engine
