/*
 * Runs the game through GameHarness and checks which effects reach a playing audio source. The
 * first test follows the whole path, from launching a level to a clip playing in AudioMixer. The
 * second counts sources in the SoundManagers pool with Playing, so it can tell one effect from
 * another. Both start from stored preferences, which decide the level that LaunchGame opens.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "game/gameplay/GamePlayController.h"
#include "game/presentation/SoundManagers.h"
#include "game/root/GameController.h"
#include "game/store/StoreManager.h"
#include "harness/GameHarness.h"

namespace zorvic::test {
namespace {

// Players of the scene's sound manager now playing this effect.
int Playing(SoundsEnum sound) {
    const SoundManagers& sounds = *SoundManagers::Instance();
    const auto clip = const_cast<SoundManagers&>(sounds).Setting().Clip(sound);
    // Holding the clip is not enough: the source must be playing at this moment. Empty pool
    // entries are skipped.
    return static_cast<int>(std::count_if(sounds.SourcesPool().begin(), sounds.SourcesPool().end(),
                                          [&](const auto& source) { return source && source->clip == clip && source->IsPlaying(); }));
}

TEST(SoundScenarioTest, TheBuiltSceneSendsItsEffectsToTheMixer) {
    // A new player opens the first level; its tiles appear with a sound.
    GameHarness game(GameHarness::Setup::Stored({{"ZORVIC", 0}, {"CurrentLevelIndex", 0}}));
    game.RunFrames(2);
    game.Game().gameController->LaunchGame();
    ASSERT_TRUE(game.RunUntil([] { return engine::AudioMixer::PlayingCount() > 0; }, 300)) << "mixer open: " << engine::AudioMixer::IsOpen();
    EXPECT_TRUE(engine::AudioMixer::IsOpen());
    EXPECT_FALSE(SoundManagers::Instance()->SourcesPool().empty());
}

TEST(SoundScenarioTest, TheJokerSoundIsForJokersInAGameNotForCoins) {
    // Level 5 is the first with a decoy, and its trash is free.
    GameHarness game(GameHarness::Setup::Stored({{"ZORVIC", 0}, {"CurrentLevelIndex", 5}}));
    game.RunFrames(30);
    StoreManager& store = *game.Game().storeManager;
    store.AddOrUsePieces(40);
    EXPECT_EQ(Playing(SoundsEnum::Joker), 0) << "a coin change on the home screen";

    game.Game().gameController->LaunchGame();
    GamePlayController& play = *game.Game().gamePlay;
    // The trash is used once tiles accept input; the 60 frames after that let the opening pass.
    ASSERT_TRUE(game.RunUntil([&] { return play.TuileInteractable(); }));
    game.RunFrames(60);
    store.AddOrUsePieces(40);
    EXPECT_EQ(Playing(SoundsEnum::Joker), 0) << "a coin change during a game";
    play.ActivateTrash();
    // The two zero counts above show that this single player comes from the trash.
    EXPECT_EQ(Playing(SoundsEnum::Joker), 1) << "the trash";
}

}  // namespace
}  // namespace zorvic::test
