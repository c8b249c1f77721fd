/*
 * Keeps a content rectangle positioned against a viewport by comparing both in viewport space.
 * Pointer events move the content directly while a drag lasts; Update glides it otherwise, and
 * during a drag measures its speed for the release. CalculateOffset is the shared edge test behind
 * dragging, springing and clamping, and SetContentPosition writes the result for both paths.
 * Bounds are recomputed on each call; the recorded previous state serves to detect changes and
 * measure drag speed.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/LayoutContext.h"

namespace engine {
namespace {

// Critically damped spring towards target; speed carries over frames.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // A zero smooth time would divide by zero on the next line.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // A polynomial approximation of exp(-x) that stays between 0 and 1 for any positive step, so a
    // long frame cannot make the spring blow up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = 0;
    }
    return out;
}

// Past an edge the content follows the finger less and less.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = overStretch < 0 ? -1.0f : 1.0f;
    // The size of the result approaches viewSize as the stretch grows. With a view of 400, a pull
    // of 200 gives (1 - 1 / 1.275) * 400, about 86.
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * sign;
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

// [SECTION] Bounds and position

Rect ScrollRect::ViewBounds() const { return ViewRect().GetRect(); }

Rect ScrollRect::ContentBounds() const {
    if (!content) return {};
    Affine2D toView = ViewRect().WorldMatrix().Inverse();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 corner : content->WorldCorners()) {
        Vec2 p = toView.Apply(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Vec2 center = (lo + hi) * 0.5f;
    Vec2 size = hi - lo;
    Rect view = ViewBounds();
    Vec2 viewSize{view.width, view.height};
    for (int axis = 0; axis < 2; ++axis) {
        float excess = AxisOf(viewSize, axis) - AxisOf(size, axis);
        if (excess <= 0) continue;
        // Moves the centre so that the growth spreads around the pivot. Content 0..60 in a view of
        // 0..100 has excess 40: pivot 0 moves the centre from 30 to 50, giving 0..100, while pivot
        // 1 moves it to 10, giving -40..60.
        SetAxis(center, axis, AxisOf(center, axis) - excess * (AxisOf(content->pivot, axis) - 0.5f));
        SetAxis(size, axis, AxisOf(viewSize, axis));
    }
    return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

float ScrollRect::NormalizedAlong(int axis) const {
    if (!content) return 0;
    Rect view = ViewBounds();
    Rect bounds = ContentBounds();
    float viewMin = AxisOf(view.min(), axis);
    float contentMin = AxisOf(bounds.min(), axis);
    float hidden = (axis == 0 ? bounds.width - view.width : bounds.height - view.height);
    if (hidden <= 0.001f) return viewMin > contentMin + 0.001f ? 1.0f : 0.0f;
    return (viewMin - contentMin) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    SetNormalizedAlong(0, value.x);
    SetNormalizedAlong(1, value.y);
}

void ScrollRect::SetNormalizedAlong(int axis, float value) {
    if (!content) return;
    value = Clamp01(value);
    Rect view = ViewBounds();
    Rect bounds = ContentBounds();
    float hidden = std::max(0.0f, axis == 0 ? bounds.width - view.width : bounds.height - view.height);
    // Where the content's low edge should be, less where it is. With view 0..100, content -50..250
    // and value 0.5, hidden is 200 and the edge belongs at -100, so the shift is -50.
    float shift = (AxisOf(view.min(), axis) - value * hidden) - AxisOf(bounds.min(), axis);
    if (std::fabs(shift) <= 0.01f) return;
    SetAxis(content->anchoredPosition, axis, AxisOf(content->anchoredPosition, axis) + shift);
    SetAxis(velocity, axis, 0);
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Rect view = ViewBounds();
    Rect bounds = ContentBounds();
    Vec2 lo = bounds.min() + delta;
    Vec2 hi = bounds.max() + delta;
    if (horizontal) {
        // A negative minOffset is a gap at the left, a positive maxOffset one at the right. View
        // 0..100 with content moved to 30..330 gives minOffset -30, which closes the gap.
        float minOffset = view.x - lo.x;
        float maxOffset = view.max().x - hi.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = view.y - lo.y;
        float maxOffset = view.max().y - hi.y;
        // The top edge wins: a list rests against its top.
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    if (!horizontal) position.x = content->anchoredPosition.x;
    if (!vertical) position.y = content->anchoredPosition.y;
    content->anchoredPosition = position;
}

Vec2 ScrollRect::ViewLocal(Vec2 world) const { return ViewRect().InverseTransformPoint(Vec3(world)).xy(); }

// [SECTION] Dragging

void ScrollRect::OnInitializePotentialDrag(const PointerEvent& /*e*/) { StopMovement(); }

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    if (!IsActiveAndEnabled() || !content) return;
    pointerStart_ = ViewLocal(e.position);
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!dragging_ || !IsActiveAndEnabled() || !content) return;
    // Measured from the start of the drag, not from the last event, so rubber resistance applied
    // earlier does not add up.
    Vec2 position = contentStart_ + (ViewLocal(e.position) - pointerStart_);
    Vec2 offset = CalculateOffset(position - content->anchoredPosition);
    // First back to the edge, then out again by the damped share of the overshoot. The offset
    // points inwards, hence the subtraction below.
    position = position + offset;
    if (movementType == MovementType::Elastic) {
        Rect view = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent& /*e*/) { dragging_ = false; }

// [SECTION] Frame

void ScrollRect::OnEnable() {
    if (content) RecordState();
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    StopMovement();
}

void ScrollRect::Update() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime();
    if (!dragging_ && dt > 0) Glide(dt);
    if (dragging_ && inertia && dt > 0) {
        // The speed at release is a smoothed drag speed.
        Vec2 dragSpeed = (content->anchoredPosition - prevPosition_) / dt;
        // About a sixth of the difference at 60 frames per second; from 0.1 s a frame the new
        // speed replaces the old.
        float t = std::min(1.0f, dt * 10);
        velocity = velocity + (dragSpeed - velocity) * t;
    }
    if (StateChanged()) {
        // Recorded before the callback, so a move made by a listener counts as a new change next
        // frame.
        RecordState();
        onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::Glide(float dt) {
    Vec2 offset = CalculateOffset({0, 0});
    if (offset == Vec2{0, 0} && velocity == Vec2{0, 0}) return;
    Vec2 position = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        float speed = AxisOf(velocity, axis);
        float current = AxisOf(position, axis);
        float off = AxisOf(offset, axis);
        if (movementType == MovementType::Elastic && off != 0) {
            SetAxis(position, axis, SmoothDamp(current, current + off, speed, elasticity, dt));
        } else if (inertia) {
            // The power of dt makes the slowdown independent of the frame rate: at 0.135, half a
            // second leaves about 0.37 of the speed.
            speed *= std::pow(decelerationRate, dt);
            SetAxis(position, axis, current + speed * dt);
        } else {
            speed = 0;
        }
        // Decay alone only approaches zero; this cut-off brings the glide to rest and lets the
        // early return above take effect.
        SetAxis(velocity, axis, std::fabs(speed) < 1 ? 0 : speed);
    }
    if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - content->anchoredPosition);
    SetContentPosition(position);
}

void ScrollRect::RecordState() {
    prevView_ = ViewBounds();
    prevContent_ = ContentBounds();
    prevPosition_ = content->anchoredPosition;
}

bool ScrollRect::StateChanged() const {
    return !SameRect(prevView_, ViewBounds()) || !SameRect(prevContent_, ContentBounds()) ||
           !(prevPosition_ == content->anchoredPosition);
}

}  // namespace engine
