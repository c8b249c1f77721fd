#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "game/content/LevelManager.h"
#include "game/gameplay/GamePlayController.h"
#include "game/presentation/PopupManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/gameplay/Tuile.h"
#include "game/home/WinSoloView.h"
#include "game/store/StoreManager.h"
#include "harness/GameHarness.h"

namespace zorvic::test {
namespace {

namespace fs = std::filesystem;

struct Saved {
    int level = 0;
    int coins = 0;
    bool operator==(const Saved&) const = default;
};

// What a preference file holds, read with the store the game uses.
Saved Read(const std::string& path) {
    engine::PreferenceStore::Open(path);
    Saved saved{engine::PreferenceStore::Instance().GetInt("CurrentLevelIndex"),
                engine::PreferenceStore::Instance().GetInt("PIECE")};
    engine::PreferenceStore::Close();
    return saved;
}

// A kill leaves the store file as the last finished write left it. The
// first level is won by taps; from the last tap until the win view's coin
// flight is over, the file is copied after every frame, as if the game had
// been killed there.
TEST(WinRewardKillTest, AKillAtAnyFrameOfTheWinLeavesRewardAndLevelTogetherAndResumingPaysNothing) {
    const fs::path kills = fs::temp_directory_path() / ("zorvic-kills-" + std::to_string(::getpid()));
    fs::create_directories(kills);
    std::vector<std::string> snapshots;
    Saved before;
    int reward = 0;
    {
        GameHarness game(GameHarness::Setup::Stored({{"ZORVIC", 0}, {"CurrentLevelIndex", 0}, {"PIECE", 7}}));
        GamePlayController& play = *game.Game().gamePlay;
        ASSERT_TRUE(game.RunUntil([&] { return play.TuileInteractable(); }));
        const ListWordGamePlay* rules = play.WordGame();
        std::vector<std::string> pieces;
        for (const auto& answer : rules->CutWords()) pieces.insert(pieces.end(), answer.begin(), answer.end());
        // The first level explains itself: read each step, as a player would.
        TutorialManager* tuto = game.Game().popups->Tutorial();
        auto passTutorial = [&] {
            while (tuto->IsOpen()) {
                ASSERT_TRUE(game.RunUntil([&] { return !tuto->IsOpen() || tuto->ExpectedTap(); }));
                if (tuto->IsOpen()) game.Tap(tuto->ExpectedTap());
                game.RunFrames(2);
            }
        };
        const size_t total = pieces.size();
        auto left = [&] { return total - play.ChoosenTuiles().size() - play.CompletedTuiles().size(); };
        for (;;) {
            passTutorial();
            ASSERT_TRUE(game.RunUntil([&] { return tuto->IsOpen() || (play.TuileInteractable() && play.FindNextIndiceTile()); }));
            if (tuto->IsOpen()) continue;
            if (left() == 1) break;
            game.Tap(play.FindNextIndiceTile()->gameObject());
            game.RunFrames(2);
        }
        before = {game.Game().levelManager->CurrentLevelIndex(), game.Game().storeManager->Pieces()};
        reward = play.Reward();
        game.Tap(play.FindNextIndiceTile()->gameObject());
        int afterWin = 0;
        for (int frame = 0; frame < 900 && afterWin < 150; ++frame) {
            game.RunFrames(1);
            if (game.ViewName() == "WinSolo") ++afterWin;
            const std::string copy = (kills / ("frame" + std::to_string(frame) + ".sqlite")).string();
            fs::copy_file(game.DataDir() + "/prefs.sqlite", copy);
            snapshots.push_back(copy);
        }
        ASSERT_EQ(afterWin, 150);
    }
    const Saved after{before.level + 1, before.coins + reward};
    ASSERT_GT(reward, 0);

    std::vector<Saved> seen;
    for (const std::string& copy : snapshots) {
        const Saved saved = Read(copy);
        EXPECT_TRUE(saved == before || saved == after)
            << copy << ": level " << saved.level << ", coins " << saved.coins;
        seen.push_back(saved);
    }
    ASSERT_EQ(seen.front(), before);
    ASSERT_EQ(seen.back(), after);

    // Resuming from the first paid frame and from the last: nothing is paid again.
    size_t firstPaid = 0;
    while (seen[firstPaid] == before) ++firstPaid;
    for (size_t at : {firstPaid, seen.size() - 1}) {
        GameHarness::Setup setup;
        setup.prefsFrom = snapshots[at];
        GameHarness resumed(setup);
        resumed.RunFrames(300);
        EXPECT_EQ(resumed.Game().storeManager->Pieces(), after.coins) << at;
        EXPECT_EQ(resumed.Game().levelManager->CurrentLevelIndex(), after.level) << at;
    }
    std::error_code ec;
    fs::remove_all(kills, ec);
}

}  // namespace
}  // namespace zorvic::test
