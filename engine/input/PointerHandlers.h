#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {

// Pointer data in world (layout) units, origin bottom-left, y up.
struct PointerEvent {
    Vec2 position;       // current position
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the previous event
};

// Components implementing these receive the pointer. A tap (press and
// release on the same target without becoming a drag) goes to the nearest
// IPointerClickHandler up the tree from the hit target; drags go to the
// nearest IDragHandler up the tree. Every enabled handler on that object
// receives the event, so a drag forwarder sits beside its scroll view.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    // On the press, before it is known whether a drag follows (a scroll
    // view stops its inertia here).
    virtual void OnInitializePotentialDrag(const PointerEvent& /*e*/) {}
    virtual void OnBeginDrag(const PointerEvent& e) = 0;
    virtual void OnDrag(const PointerEvent& e) = 0;
    virtual void OnEndDrag(const PointerEvent& e) = 0;
};

// The editing keys the input layer passes on to the keyboard focus.
enum class EditKey { Backspace, Enter };

// The keyboard focus (an input field). The input layer sends it typed text
// and editing keys, and deselects it when a press lands outside its object.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnDeselect() = 0;
    // UTF-8 text as the platform's text input delivers it.
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnEditKey(EditKey key) = 0;
};

}  // namespace engine
