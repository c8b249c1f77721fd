/*
 * Shows an on/off state as a knob that slides along a track while the track's opacity changes.
 * Outside a tap, Activate places the knob directly. During a tap, Activate and Animation only
 * record what was asked, and Tap acts on it after all handlers of Action have run, so their order
 * does not matter. Start finds the knob, track and button on its own object, and the first
 * placement follows after a short wait.
 */
#include "game/presentation/ButtonSetting.h"

#include "engine/ui/Image.h"
#include "game/presentation/AnimationsManager.h"

namespace zorvic {

namespace {
// Lets the first layout pass size the switch before the knob is placed.
constexpr double kFirstPlacementDelay = 0.01;
}  // namespace

void ButtonSetting::Activate(bool isactive) {
    _isactive = isactive;
    if (_inTap) {
        _activatedInTap = true;
        return;
    }
    // Before Start only the state is stored; the delayed first placement picks it up.
    if (!_isInit) return;
    // A new state wins over a slide still running.
    StopAllRoutines();
    PositionningInit();
}

void ButtonSetting::Start() {
    Action += [this] { Animation(); };
    _child = gameObject()->ChildCount() > 0 ? gameObject()->Child(0) : nullptr;
    _graphic = gameObject()->GetComponent<engine::Graphic>();
    _button = gameObject()->GetComponent<engine::Button>();
    if (_button) _button->onClick += [this] { Tap(); };
    StartRoutine(PositionAfterDelay());
    _isInit = true;
}

engine::Routine ButtonSetting::PositionAfterDelay() {
    co_await engine::WaitSeconds(kFirstPlacementDelay);
    PositionningInit();
}

void ButtonSetting::PositionningInit() {
    if (_child) {
        const float width = transform().Size().x;
        const float knobWidth = _child->Transform().Size().x;
        const engine::Vec3 p = _child->Transform().LocalPosition();
        // Positions count from the middle of the track: a width of 60 and a knob of 24 give 18
        // when active and -18 when not.
        const float x = _isactive ? width / 2 - knobWidth / 2 : knobWidth / 2 - width / 2;
        _child->Transform().SetLocalPosition({x, p.y, p.z});
    }
    if (_graphic) _graphic->color.a = _isactive ? 1.0f : kOffAlpha;
}

void ButtonSetting::Tap() {
    // Read before the handlers run, so that the slide starts where the user saw the knob even if
    // one of them moves it.
    const float fromX = _child ? _child->Transform().LocalPosition().x : 0;
    _inTap = true;
    _slideAsked = _activatedInTap = false;
    Action.Invoke();
    _inTap = false;
    // With the knob at 18 and no Activate call, the target is the inactive side; a handler that
    // called Activate(true) keeps it on the active side instead.
    if (_slideAsked) {
        // The mirror of the knob, unless a handler said which side to show.
        Slide(fromX, _activatedInTap ? _isactive : !(fromX > 0));
    } else if (_activatedInTap) {
        // No slide was requested, so the recorded state is placed at once; _inTap is already
        // false, which lets Activate go past its recording branch.
        Activate(_isactive);
    }
}

void ButtonSetting::Animation() {
    if (_inTap) {
        _slideAsked = true;
        return;
    }
    if (_child) Slide(_child->Transform().LocalPosition().x, !(_child->Transform().LocalPosition().x > 0));
}

void ButtonSetting::Slide(float fromX, bool toActive) {
    if (!_child) return;
    // Ends a running slide and a pending first placement, which would otherwise keep moving the
    // same knob.
    StopAllRoutines();
    _isactive = toActive;
    const float width = transform().Size().x;
    const float knobWidth = _child->Transform().Size().x;
    const engine::Vec3 p = _child->Transform().LocalPosition();
    _child->Transform().SetLocalPosition({fromX, p.y, p.z});
    const float toX = toActive ? width / 2 - knobWidth / 2 : knobWidth / 2 - width / 2;
    StartRoutine(AnimationsManager::GoToDestination(_child, kSlideSeconds, {toX, p.y, p.z}, true));
    // Starts from the current alpha, so a fade cut short by a new slide carries on without a jump.
    if (_graphic)
        StartRoutine(AnimationsManager::AlphaLerpeGraphicsRoutine(kSlideSeconds, _graphic, _graphic->color.a,
                                                                  toActive ? 1.0f : kOffAlpha));
}

ButtonSetting* ButtonSetting::Build(engine::GameObject* parent, const SwitchStyle& style) {
    engine::GameObject* root = parent->CreateChild("Switch");
    root->Transform().SetSize(style.size);
    auto* track = root->AddComponent<engine::Image>();
    track->color = style.track;
    track->cornerRadius = style.size.y / 2;
    root->AddComponent<engine::Button>();

    const float side = style.size.y - 2 * style.knobInset;
    // Has to stay the first child, because Start takes Child(0) as the knob.
    engine::GameObject* knob = root->CreateChild("Knob");
    knob->Transform().SetSize(side, side);
    auto* face = knob->AddComponent<engine::Image>();
    face->color = style.knob;
    face->cornerRadius = side / 2;
    face->shadow = true;
    face->shadowOffset = style.knobShadowOffset;
    face->shadowBlur = style.knobShadowBlur;
    // Lets taps on the knob reach the button on the track.
    face->raycastTarget = false;
    return root->AddComponent<ButtonSetting>();
}

}  // namespace zorvic
