/*
 * Tests the sound table and the launcher that plays its clips on pooled players. Launch looks up
 * the clip for a name and plays it on a free player, borrowing another from the PoolManager when
 * all are busy. SourcesPool lists the players taken so far, and Lent counts the same loans from
 * the pool's side. The fixture holds the mixer so that sounds do not end by themselves, which
 * makes the number of busy players predictable.
 */
#include <cstdlib>
#include <set>
#include <string>

#include "PresentationScene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/presentation/ButtonSoundOnPress.h"
#include "game/presentation/PoolManager.h"
#include "game/presentation/SoundManagers.h"

namespace zorvic {
namespace {

using engine::AudioSource;
using engine::GameObject;

class SoundTest : public testing::PresentationScene {
protected:
    // The mixer is held: a launched sound plays until stopped, however
    // slowly the machine runs the test.
    SoundTest() {
        // Has to be set before the mixer opens. The final 0 keeps a driver already chosen in the
        // environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::AudioMixer::Open();
        engine::AudioMixer::Hold(true);
        scene.BeginBuild();
        GameObject* services = scene.CreateObject("services");
        // Both services are wired before EndBuild, so the container, player factory and sound
        // table are in place once the scene is built.
        pools = services->AddComponent<PoolManager>();
        pools->_sounds.Container = scene.CreateObject("players");
        pools->_sounds._pool._objectToPool = SoundManagers::PlayerTemplate();
        sounds = services->AddComponent<SoundManagers>();
        sounds->_setting = SoundSetting::Standard();
        scene.EndBuild();
    }

    // The hold is static state of the mixer and would otherwise carry over into later tests.
    ~SoundTest() override { engine::AudioMixer::Hold(false); }

    size_t Lent() const { return pools->_sounds.Pool().PoolObjectInUse().size(); }

    PoolManager* pools = nullptr;
    SoundManagers* sounds = nullptr;
};

TEST(SoundSettingTest, EveryEffectHasAVoiceFromTheSoundBank) {
    const SoundSetting setting = SoundSetting::Standard();
    ASSERT_EQ(setting._sounds.size(), static_cast<size_t>(kSoundsCount));
    // A set drops duplicates, so a final size of kSoundsCount proves that no two effects share a
    // name.
    std::set<std::string> names;
    for (int i = 0; i < kSoundsCount; ++i) {
        const auto sound = static_cast<SoundsEnum>(i);
        SCOPED_TRACE(std::string(ToString(sound)));
        // The table must follow the enum's order, entry i holding the effect with value i.
        EXPECT_EQ(setting._sounds[i]._nameSound, sound);
        EXPECT_NE(setting.Clip(sound), nullptr);
        names.emplace(ToString(sound));
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(kSoundsCount));
    EXPECT_EQ(ToString(SoundsEnum::WrongTile), "WrongTile");
}

TEST(SoundSettingTest, BuildAddsOnlyTheMissingNames) {
    SoundSetting setting;
    // Build has to keep this entry and its clip: the total is kSoundsCount, not one more. Names it
    // adds get an entry but no clip, hence the null for Button.
    setting._sounds.emplace_back(SoundsEnum::Coins);
    setting._sounds.back()._clip = engine::SoundBank::Get("coins");
    setting.Build();
    EXPECT_EQ(setting._sounds.size(), static_cast<size_t>(kSoundsCount));
    EXPECT_NE(setting.Clip(SoundsEnum::Coins), nullptr);
    EXPECT_EQ(setting.Clip(SoundsEnum::Button), nullptr);
    EXPECT_EQ(setting.Sound(SoundsEnum::Button)->_nameSound, SoundsEnum::Button);
}

TEST_F(SoundTest, OverlappingSoundsGrowThePlayersThenReuseThem) {
    for (SoundsEnum s : {SoundsEnum::Tile, SoundsEnum::Coins, SoundsEnum::Correct_Answer}) sounds->Launch(s);
    ASSERT_EQ(sounds->SourcesPool().size(), 3u);
    EXPECT_EQ(Lent(), 3u);
    for (const auto& player : sounds->SourcesPool()) {
        EXPECT_TRUE(player->IsPlaying());
        EXPECT_TRUE(player->gameObject()->activeSelf());
    }
    EXPECT_EQ(sounds->SourcesPool()[1]->clip, sounds->Setting().Clip(SoundsEnum::Coins));

    // Stopping the middle player frees it, and the fourth sound must land in that same slot
    // instead of adding a player.
    sounds->SourcesPool()[1]->Stop();
    sounds->Launch(SoundsEnum::Popup);
    EXPECT_EQ(sounds->SourcesPool().size(), 3u);
    EXPECT_EQ(sounds->SourcesPool()[1]->clip, sounds->Setting().Clip(SoundsEnum::Popup));
}

TEST_F(SoundTest, MutedLaunchesTakeNoPlayer) {
    sounds->Mute = true;
    sounds->Launch(SoundsEnum::Button);
    EXPECT_TRUE(sounds->SourcesPool().empty());
    EXPECT_EQ(Lent(), 0u);
}

TEST_F(SoundTest, APoolThatCannotGrowLeavesTheSoundUnplayed) {
    // No stock size was set for the sound pool, so with growth off the first launch finds no
    // player and must register nothing.
    pools->_sounds.Pool().shouldExpand = false;
    sounds->Launch(SoundsEnum::Button);
    EXPECT_TRUE(sounds->SourcesPool().empty());
}

TEST_F(SoundTest, AButtonWithAPressSoundPlaysIt) {
    GameObject* go = scene.CreateObject("button");
    auto* button = go->AddComponent<engine::Button>();
    go->AddComponent<ButtonSoundOnPress>()->_sound = SoundsEnum::Joker;
    // Gives the component a frame to start listening before the button is pressed.
    Frames(1);
    button->onClick.Invoke();
    ASSERT_EQ(sounds->SourcesPool().size(), 1u);
    EXPECT_EQ(sounds->SourcesPool()[0]->clip, sounds->Setting().Clip(SoundsEnum::Joker));
}

}  // namespace
}  // namespace zorvic
