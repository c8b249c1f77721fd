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
// screen shows the new value with Activate.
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

    engine::GameObject* _child = nullptr;
    engine::Graphic* _graphic = nullptr;
    engine::Button* _button = nullptr;
    bool _isactive = false;
    bool _isInit = false;
};

}  // namespace zorvic
