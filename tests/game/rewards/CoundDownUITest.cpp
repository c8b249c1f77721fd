/*
 * Runs a countdown frame by frame and records which numbers it shows, when they change and when
 * the end action fires. Activate shows the group and starts the count, and UnActivate only hides
 * it. Deactivating the game object is what really stops it. The ticks are counted through the
 * sound players that were created.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../presentation/PresentationScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/presentation/PoolManager.h"
#include "game/presentation/SoundManagers.h"
#include "game/presentation/Vibrate.h"
#include "game/rewards/CoundDownUI.h"

namespace zorvic {
namespace {

// A countdown with its number, opacity group and gift, and a sound table
// whose tick lasts a minute: each tick still playing takes its own player,
// so the players made count the ticks.
class CoundDownUITest : public testing::PresentationScene {
protected:
    CoundDownUITest() {
        // The last argument 0 keeps a driver already set in the environment. Otherwise SDL plays
        // to its dummy driver, so no sound device is needed.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        scene.BeginBuild();
        engine::GameObject* services = scene.CreateObject("services");
        auto* pools = services->AddComponent<PoolManager>();
        pools->_sounds.Container = scene.CreateObject("players");
        pools->_sounds._pool._objectToPool = SoundManagers::PlayerTemplate();
        sounds = services->AddComponent<SoundManagers>();
        sounds->_setting._sounds.emplace_back(SoundsEnum::CountDown_Reward_tick);
        sounds->_setting._sounds.back()._clip =
            std::make_shared<engine::AudioClip>("long tick", std::vector<int16_t>(engine::AudioClip::kSampleRate * 60));

        engine::GameObject* root = scene.CreateObject("CountDown");
        countdown = root->AddComponent<CoundDownUI>();
        countdown->_FadeGroup = root->AddComponent<engine::CanvasGroup>();
        countdown->_CountDownText = root->CreateChild("Number")->CreateChild("Value")->AddComponent<engine::Text>();
        countdown->_GiftVibrate = root->CreateChild("Gift")->AddComponent<Vibrate>();
        // Switched off here so that finding it enabled later proves Activate turned it on.
        countdown->_GiftVibrate->SetEnabled(false);
        scene.EndBuild();
    }

    SoundManagers* sounds = nullptr;
    CoundDownUI* countdown = nullptr;
};

TEST_F(CoundDownUITest, FiveSecondsShowSixNumbersWithATickEachAndEndOnZero) {
    std::vector<std::string> shown;
    std::vector<int> shownAt;
    int endedAt = -1;
    int ends = 0;
    int frame = 0;
    // The lambda captures frame by reference, so it stores the loop's value at the moment the
    // count ends.
    countdown->Activate(5, [&] {
        ++ends;
        endedAt = frame;
    }, false);
    EXPECT_EQ(countdown->FadeGroup()->alpha, 1);
    EXPECT_TRUE(countdown->FadeGroup()->blocksRaycasts);
    EXPECT_TRUE(countdown->_GiftVibrate->enabled());
    // 8 seconds leave room after the 5 second count, so an extra number or a second end action
    // would be caught.
    for (; frame < 8 * 60; ++frame) {
        const std::string& text = countdown->CountDownText()->text();
        if (shown.empty() || shown.back() != text) {
            shown.push_back(text);
            shownAt.push_back(frame);
        }
        Frames(1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    // A number may last 59 to 61 frames, which allows for rounding in the summed frame times.
    for (size_t i = 1; i < shownAt.size(); ++i) EXPECT_NEAR(shownAt[i] - shownAt[i - 1], 60, 1) << i;
    EXPECT_EQ(ends, 1);
    // The end action runs on the frame that shows 0.
    EXPECT_EQ(endedAt + 1, shownAt.back());
    // The 0 ticks as well, so a count from 5 makes six players.
    EXPECT_EQ(sounds->SourcesPool().size(), 6u);
}

TEST_F(CoundDownUITest, UnActivateHidesAndSilencesTapsButTheCountGoesOn) {
    int ends = 0;
    countdown->Activate(2, [&] { ++ends; }, false);
    Frames(30);
    countdown->UnActivate(false);
    EXPECT_EQ(countdown->FadeGroup()->alpha, 0);
    EXPECT_FALSE(countdown->FadeGroup()->blocksRaycasts);
    // With the 30 frames before hiding this makes 150 frames, or 2.5 s, past the end of the 2
    // second count.
    Frames(2 * 60);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(countdown->CountDownText()->text(), "0");

    // Hiding the countdown's object is what stops the count.
    countdown->Activate(3, [&] { ++ends; }, false);
    Frames(30);
    countdown->gameObject()->SetActive(false);
    // Four more seconds would have finished the 3 second count, so ends staying at 1 shows that it
    // stopped.
    Frames(4 * 60);
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace zorvic
