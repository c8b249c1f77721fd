/*
 * Moves, pops, fades and measures a tile with routines that compute each step from the engine
 * clock, so their length doesn't depend on the frame rate. The move overloads all feed
 * MoveRoutine, and ApplyGridInfos uses the place that UpdateGridInfos stored. UpdateInfos lowers
 * IsUpdate and SizeRoutine raises it again once the text is laid out; sizes read before that may
 * belong to the old text.
 */
#include "game/gameplay/Tuile.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/presentation/Vibrate.h"

namespace zorvic {

using engine::Handle;
using engine::Routine;
using engine::Vec3;

namespace {

// A move or fade ends on the frame after the one that covered this share.
constexpr float kEndFraction = 0.99f;

// The share is not clamped: 0.3 s into a 0.2 s move gives 1.5, so callers limit it themselves. A
// zero or negative time counts as finished, which also keeps it out of the division.
float Fraction(double t0, float time) {
    if (time <= 0) return 1;
    return static_cast<float>((engine::Time::Now() - t0) / time);
}

}  // namespace

float Tuile::Width() const { return Rect().Size().x; }

// The offset is negative for a shadow below the face, so subtracting it enlarges the result: 100 -
// (-14) = 114.
float Tuile::Heigth() const { return Rect().Size().y - ShadowOffsetY(); }

float Tuile::ShadowOffsetY() const {
    if (!_BackgroundShadow) return 0;
    // The vertical component of the shadow's lower-left offset.
    const engine::RectTransform& s = _BackgroundShadow->Transform();
    // With y = -4, a height of 20 and a pivot of 0.5 this gives -4 - 10 = -14.
    return s.anchoredPosition.y - s.sizeDelta.y * s.pivot.y;
}

const std::string& Tuile::Text() const {
    // Static, because the method returns a reference that must outlive the call.
    static const std::string kNone;
    return _text ? _text->text() : kNone;
}

void Tuile::UpdateInfos(const std::string& text) {
    // Must fall before anyone waits for the new size: TuileManager's measurement holds until this
    // flag is up on its tiles.
    IsUpdate = false;
    if (_text) _text->SetText(text);
    StartRoutine(SizeRoutine());
}

Routine Tuile::SizeRoutine() {
    co_await engine::WaitUntil([this] {
        const engine::Vec2 size = Rect().Size();
        return size.x != 0 && size.y != 0;
    });
    // The text layout resizes the tile at the end of this frame.
    co_await engine::NextFrame{};
    IsUpdate = true;
}

void Tuile::UpdateGridInfos(Vec3 coordinate, Vec3 angle, Vec3 scale, engine::GameObject* parent) {
    CoordonateGrid = coordinate;
    RotationGrid = angle;
    ScaleGrid = scale;
    Container = parent;
}

void Tuile::ApplyGridInfos(float time) {
    // The animated path treats the stored place as local to the current parent; only the immediate
    // path below changes the parent.
    if (time != 0) {
        StartRoutine(GoToDestinationInContainerWithScaleAndRotation(time, CoordonateGrid, ScaleGrid, RotationGrid));
        return;
    }
    Rect().SetLocalScale(ScaleGrid);
    Rect().SetLocalPosition(CoordonateGrid);
    Rect().SetLocalEulerAngles(RotationGrid);
    if (Container) gameObject()->SetParent(Container);
}

void Tuile::UpdateColor(engine::Color color) {
    for (engine::Image* background : _backgrounds)
        if (background) background->color = color;
}

void Tuile::Activate(float scaleOffsetValue, float speed) {
    gameObject()->SetActive(true);
    // A tile that was faded out earlier still has alpha 0 and would pop unseen.
    if (_opacityGroup) _opacityGroup->alpha = 1;
    StartRoutine(ActivateRoutine(scaleOffsetValue, speed));
}

bool Tuile::IsVibrating() const { return _virbrate && _virbrate->enabled(); }

void Tuile::FadeOut(float time) { StartRoutine(FadeOutRoutine(time)); }

Routine Tuile::GoToDestinationInContainerWithScaleAndRotation(float time, Vec3 localpositionTarget, Vec3 scaleTarget) {
    return MoveRoutine(time, localpositionTarget, scaleTarget, std::nullopt, {});
}

Routine Tuile::GoToDestinationInContainerWithScaleAndRotation(float time, Vec3 localpositionTarget, Vec3 scaleTarget,
                                                              Vec3 rotationTarget) {
    return MoveRoutine(time, localpositionTarget, scaleTarget, rotationTarget, {});
}

Routine Tuile::GoToDestinationInContainerWithScaleAndRotation(float time, Vec3 localpositionTarget, Vec3 scaleTarget,
                                                              Handle<engine::GameObject> reference) {
    return MoveRoutine(time, localpositionTarget, scaleTarget, std::nullopt, reference);
}

Routine Tuile::MoveRoutine(float time, Vec3 positionTarget, Vec3 scaleTarget, std::optional<Vec3> rotationTarget,
                           Handle<engine::GameObject> reference) {
    // Decided once, so start and target stay in the same space for the whole move even if the
    // reference goes away.
    const bool inWorld = reference.Get() != nullptr;
    _isMoving = true;
    const Vec3 start = inWorld ? Rect().Position() : Rect().LocalPosition();
    const Vec3 startScale = Rect().LocalScale();
    const Vec3 startAngles = Rect().LocalEulerAngles();
    const double t0 = engine::Time::Now();
    co_await engine::NextFrame{};
    float f = 0;
    // The test comes after the frame wait, so the last pose is held for a frame before _isMoving
    // falls. A time of 0 writes the target in its single pass.
    do {
        f = Fraction(t0, time);
        const float c = engine::Clamp01(f);
        if (inWorld) {
            // The reference may move: its point is read again every frame.
            const Vec3 target = reference ? reference->Transform().TransformPoint(positionTarget) : start;
            Rect().SetPosition(engine::Lerp(start, target, c));
        } else {
            Rect().SetLocalPosition(engine::Lerp(start, positionTarget, c));
        }
        Rect().SetLocalScale(engine::Lerp(startScale, scaleTarget, c));
        if (rotationTarget) Rect().SetLocalEulerAngles(engine::Lerp(startAngles, *rotationTarget, c));
        co_await engine::NextFrame{};
    } while (f < kEndFraction);
    _isMoving = false;
}

Routine Tuile::VibrateRoutine(int count, float timeByVibration, float angle) {
    if (!_virbrate) co_return;
    _virbrate->Activate(count, timeByVibration, angle);
    // Leaves a frame between Activate and the first look at the enabled flag, whose fall marks the
    // end of the swing.
    co_await engine::NextFrame{};
    co_await engine::WaitWhile([this] { return IsVibrating(); });
}

Routine Tuile::FadeOutRoutine(float time) {
    const double t0 = engine::Time::Now();
    // The first step is written without waiting, so a time of 0 reaches alpha 0 in the first pass.
    for (;;) {
        const float f = Fraction(t0, time);
        // Past the end the opacity would go negative; zero is as faded.
        if (_opacityGroup) _opacityGroup->alpha = std::max(0.0f, 1.0f - f);
        if (f >= kEndFraction) co_return;
        co_await engine::NextFrame{};
    }
}

Routine Tuile::ActivateRoutine(float scaleOffsetValue, float speed) {
    if (_pingPongAnimation) {
        // A pop is running: it carries on, and the next Activate starts a new one.
        _pingPongAnimation = false;
        co_return;
    }
    _pingPongAnimation = true;
    const Vec3 begin = Rect().LocalScale();
    Vec3 target = begin + Vec3{scaleOffsetValue, scaleOffsetValue, 0};
    Vec3 start = begin;
    double t0 = engine::Time::Now();
    bool growing = true;
    for (;;) {
        // Speed is in scale units per second: an offset of 0.2 at speed 2 takes 0.1 s each way.
        const float c = engine::Clamp01(static_cast<float>((engine::Time::Now() - t0) * speed / scaleOffsetValue));
        // Land exactly on the target: the shrink ends when it is reached.
        Rect().SetLocalScale(c >= 1 ? target : engine::Lerp(start, target, c));
        co_await engine::NextFrame{};
        const float distance = engine::Distance(Rect().LocalScale(), target);
        // Distance counts x and y together, about 1.41 times the offset at the start, so the turn
        // comes when roughly 93% of the growth is done.
        if (growing && distance < scaleOffsetValue / 10) {
            // The shrink is timed from the full peak, whatever share of it was drawn.
            start = target;
            target = begin;
            t0 = engine::Time::Now();
            growing = false;
        } else if (!growing && distance == 0) {
            _pingPongAnimation = false;
            co_return;
        }
    }
}

void Tuile::OnPointerClick(const engine::PointerEvent& /*e*/) { ActionOnClick.Invoke(); }

void Tuile::OnDisable() {
    // Hiding stops the tile's routines; their flags must not stay raised.
    _isMoving = false;
    _pingPongAnimation = false;
}

}  // namespace zorvic
