#pragma once
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/presentation/PresentationStyle.h"

namespace zorvic {

// The settings screen's sliding on/off switch. It never stores its state:
// a tap runs Action (the slide plus the screen's own handler), and the
// screen shows the new value with Activate. Whatever the order of the
// handlers, a tap ends showing the last value given to Activate during it.
class ButtonSetting : public engine::Component {
public:
    // Run on each tap.
    engine::Action<> Action;

    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kOffAlpha = 0.2f;

    // Shows this state; at once when the switch has started.
    void Activate(bool isactive);

    void Start() override;

    // A pill-shaped track with a round knob, under parent.
    static ButtonSetting* Build(engine::GameObject* parent, const SwitchStyle& style = {});

private:
    // Knob at the right end when active, the left end otherwise; the track
    // at full opacity when active.
    void PositionningInit();
    // Slides the knob to the other end and fades the track to match.
    void Animation();
    engine::Routine PositionAfterDelay();
    // Runs Action, then slides the knob from where the tap found it to the
    // side the tap decided.
    void Tap();
    void Slide(float fromX, bool toActive);

    engine::GameObject* _child = nullptr;
    engine::Graphic* _graphic = nullptr;
    engine::Button* _button = nullptr;
    bool _isactive = false;
    bool _isInit = false;
    // During a tap: what the handlers asked for, applied once they all ran.
    bool _inTap = false;
    bool _slideAsked = false;
    bool _activatedInTap = false;
};

}  // namespace zorvic
