/*
 * Taps grouped toggles through simulated input and checks which are on, which check marks show and
 * in what order changes are reported. Build must run first, because the group's switch-off rule
 * differs between tests. States gives one digit per toggle from left to right, so "001" means that
 * only the last is on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../input/PointerFixture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::testing {
namespace {

// Three toggles side by side in one group; each has a check mark.
class ToggleTest : public PointerFixture {
protected:
    void Build(bool allowSwitchOff) {
        GameObject* g = scene.CreateObject("Group");
        group = g->AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        for (int i = 0; i < 3; ++i) {
            // The centres are 150 apart and the boxes 100 wide, so a tap hits one toggle only.
            GameObject* go = Box("T" + std::to_string(i), {200.0f + 150.0f * i, 500}, {100, 100});
            auto* t = go->AddComponent<Toggle>();
            t->graphic = go->CreateChild("Check")->AddComponent<Image>();
            t->SetGroup(group);
            // i is captured by value since the handler outlives the loop. An entry such as "2+"
            // means that toggle 2 went on.
            t->onValueChanged += [this, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); };
            toggles.push_back(t);
        }
    }
    void TapToggle(int i) {
        input.Tap(toggles[i]->gameObject());
        // The tap is only queued above; these frames let it play out.
        Frames(2);
    }
    std::string States() const {
        std::string s;
        for (Toggle* t : toggles) s += t->isOn() ? '1' : '0';
        return s;
    }

    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> events;
};

TEST_F(ToggleTest, OneStaysOnWhenSwitchingOffIsNotAllowed) {
    Build(false);
    Frames();
    // The group starts with its first toggle on.
    EXPECT_EQ(States(), "100");
    TapToggle(2);
    EXPECT_EQ(States(), "001");
    // Tapping the one that is on changes nothing and reports nothing.
    events.clear();
    TapToggle(2);
    EXPECT_EQ(States(), "001");
    EXPECT_TRUE(events.empty());
    // The check marks must follow the state, including that of the toggle switched off by the
    // group.
    EXPECT_TRUE(toggles[2]->graphic->enabled());
    EXPECT_FALSE(toggles[0]->graphic->enabled());
}

TEST_F(ToggleTest, AllMayBeOffWhenSwitchingOffIsAllowed) {
    Build(true);
    Frames();
    EXPECT_EQ(States(), "000");
    TapToggle(1);
    TapToggle(0);
    EXPECT_EQ(States(), "100");
    // When toggle 0 takes over, the old choice reports "off" before the new one reports "on".
    EXPECT_EQ(events, (std::vector<std::string>{"1+", "1-", "0+"}));
    TapToggle(0);
    EXPECT_EQ(States(), "000");
    // Forbidding it later keeps the next choice on.
    group->allowSwitchOff = false;
    // The first tap switches toggle 1 on; the second would switch it off and is refused.
    TapToggle(1);
    TapToggle(1);
    EXPECT_EQ(States(), "010");
    EXPECT_FALSE(toggles[0]->graphic->enabled());
}

TEST_F(ToggleTest, NotInteractableIgnoresTaps) {
    Build(true);
    // Switching off is allowed here, so the group starts with none on and a working tap would show
    // as "010".
    toggles[1]->interactable = false;
    TapToggle(1);
    EXPECT_EQ(States(), "000");
}

}  // namespace
}  // namespace engine::testing
