#pragma once
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/input/PointerHandlers.h"

namespace engine {

// A scroll view: a content rectangle dragged inside a viewport, along x,
// y or both. On release the content glides on (inertia) and, past an
// edge, springs back (elastic) or stops at it (clamped). Content smaller
// than the viewport does not scroll.
//
// The normalised position runs from 0 to 1 on each axis: x 0 shows the
// left end, y 0 the bottom and 1 the top. The content is expected to be a
// child of the viewport, neither rotated nor scaled.
class ScrollRect : public Component, public IDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    // The visible window; the scroll view's own rectangle when null.
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the content takes to spring back from beyond an edge.
    float elasticity = 0.1f;
    bool inertia = true;
    // Share of the glide speed left after one second.
    float decelerationRate = 0.135f;
    // Glide speed, layout units per second.
    Vec2 velocity;
    // Runs in the frame the content moved, with the normalised position.
    Action<Vec2> onValueChanged;

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    float horizontalNormalizedPosition() const { return NormalizedAlong(0); }
    float verticalNormalizedPosition() const { return NormalizedAlong(1); }
    // Values are clamped to 0..1; setting one stops the glide on that axis.
    void SetNormalizedPosition(Vec2 value);
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAlong(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAlong(1, value); }
    void StopMovement() { velocity = {0, 0}; }
    bool IsDragging() const { return dragging_; }

    void OnInitializePotentialDrag(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    RectTransform& ViewRect() const { return viewport ? *viewport : transform(); }
    Rect ViewBounds() const;
    // The content's rectangle in viewport space, widened to the viewport
    // around the content's pivot when smaller.
    Rect ContentBounds() const;
    float NormalizedAlong(int axis) const;
    void SetNormalizedAlong(int axis, float value);
    // How far the content, moved by delta, would have to move back to
    // stay within its edges.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 position);
    void Glide(float dt);
    void RecordState();
    bool StateChanged() const;
    Vec2 ViewLocal(Vec2 world) const;

    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Rect prevView_;
    Rect prevContent_;
    Vec2 prevPosition_;
};

}  // namespace engine
