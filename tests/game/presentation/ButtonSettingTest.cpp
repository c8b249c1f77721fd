/*
 * Drives a two-state switch by setting its state directly and by tapping its button, then reads
 * the knob position and the track's opacity. Activate places the knob after a short delay, while a
 * tap invokes Action, which both the switch's own slide and the screen's handler listen to. The
 * slide subscribes when the switch starts, so frames must run before a tap can move the knob. The
 * last test covers both subscription orders.
 */
#include "PresentationScene.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/presentation/ButtonSetting.h"

namespace zorvic {
namespace {

class ButtonSettingTest : public testing::PresentationScene {
protected:
    ButtonSettingTest() {
        SwitchStyle style;
        style.size = {100, 40};
        // Without an inset the knob's two resting places are easy to derive: (100 - 40) / 2 gives
        // 30 to either side of the centre.
        style.knobInset = 0;
        toggle = ButtonSetting::Build(scene.Canvas(), style);
        knob = toggle->gameObject()->Child(0);
        track = toggle->gameObject()->GetComponent<engine::Image>();
        button = toggle->gameObject()->GetComponent<engine::Button>();
    }

    float KnobX() const { return knob->Transform().LocalPosition().x; }

    ButtonSetting* toggle = nullptr;
    engine::GameObject* knob = nullptr;
    engine::Image* track = nullptr;
    engine::Button* button = nullptr;
};

TEST_F(ButtonSettingTest, PlacesTheKnobAtTheEndOfItsState) {
    struct PlaceCase {
        bool active;
        float x;
        float alpha;
    };
    // The third case repeats the first, to show that the switch also returns from off to on.
    for (const PlaceCase c : {PlaceCase{true, 30, 1.0f}, PlaceCase{false, -30, 0.2f}, PlaceCase{true, 30, 1.0f}}) {
        SCOPED_TRACE(c.active);
        toggle->Activate(c.active);
        Frames(2);  // started, then placed after its short delay
        EXPECT_FLOAT_EQ(KnobX(), c.x);
        EXPECT_FLOAT_EQ(track->color.a, c.alpha);
    }
}

TEST_F(ButtonSettingTest, ATapSlidesTheKnobAndRunsTheScreensHandler) {
    toggle->Activate(true);
    // The switch must have started and placed its knob; before that its slide is not yet attached
    // to Action.
    Frames(2);
    int taps = 0;
    toggle->Action += [&] { ++taps; };

    button->onClick.Invoke();
    EXPECT_EQ(taps, 1);
    // Checked in two steps, 6 and then 10 frames, to tell a slide from a jump to the other side.
    Frames(6);
    EXPECT_GT(KnobX(), -30.0f);  // still sliding
    Frames(10);
    // The knob may stop slightly short of its end, hence the wide tolerance; the opacity is held
    // to a much tighter one.
    EXPECT_NEAR(KnobX(), -30.0f, 0.3f);
    EXPECT_NEAR(track->color.a, 0.2f, 1e-6);

    button->onClick.Invoke();
    Frames(16);
    EXPECT_NEAR(KnobX(), 30.0f, 0.3f);
    EXPECT_NEAR(track->color.a, 1.0f, 1e-6);
}

// The screen's handler stores the flipped value and shows it; whichever of
// it and the switch's own slide runs first, the knob ends on the stored side.
TEST_F(ButtonSettingTest, ATapEndsShowingTheStoredValueWhateverTheHandlerOrder) {
    for (const bool screenFirst : {true, false}) {
        SCOPED_TRACE(screenFirst ? "screen handler first" : "slide first");
        // A new switch for each order, because the handlers stay subscribed to the one they were
        // added to.
        ButtonSetting* sw = ButtonSetting::Build(scene.Canvas(), SwitchStyle{{100, 40}, 0});
        bool stored = true;
        // Flips the local value through a reference and then calls Activate while the slide of the
        // same tap may be running. The two can compete for the knob.
        auto screen = [&stored, sw] {
            stored = !stored;
            sw->Activate(stored);
        };
        sw->Activate(stored);
        // The slide joins Action when the switch starts, on its first frame.
        if (screenFirst) sw->Action += screen;
        Frames(2);
        if (!screenFirst) sw->Action += screen;
        engine::GameObject* k = sw->gameObject()->Child(0);
        engine::Button* b = sw->gameObject()->GetComponent<engine::Button>();
        for (int tap = 0; tap < 3; ++tap) {
            b->onClick.Invoke();
            Frames(20);
            // The sign tells the side: right of the centre must mean true.
            EXPECT_EQ(k->Transform().LocalPosition().x > 0, stored) << "tap " << tap;
            EXPECT_NEAR(std::abs(k->Transform().LocalPosition().x), 30.0f, 0.3f);
        }
        // Three taps flip true to false, true and false again. The check confirms that the handler
        // ran once per tap.
        EXPECT_FALSE(stored);
    }
}

}  // namespace
}  // namespace zorvic
