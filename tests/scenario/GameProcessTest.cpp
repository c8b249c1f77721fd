#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/PreferenceStore.h"
#include "game/content/LevelManager.h"
#include "game/gameplay/GamePlayController.h"
#include "game/root/GameController.h"
#include "game/common/PreferenceKeys.h"
#include "harness/GameHarness.h"
#include "harness/GameProcess.h"

namespace zorvic::test {
namespace {

namespace fs = std::filesystem;


struct Saved {
    int level = 0;
    int coins = 0;
};

Saved Read(const fs::path& data) {
    engine::PreferenceStore::Open((data / "prefs.sqlite").string());
    Saved saved{engine::PreferenceStore::Instance().GetInt("CurrentLevelIndex"),
                engine::PreferenceStore::Instance().GetInt("PIECE")};
    engine::PreferenceStore::Close();
    return saved;
}

// The coins each of the first levels pays, as the game computes them.
std::vector<int> LevelRewards(int count) {
    std::vector<int> rewards;
    GameHarness game(GameHarness::Setup::Stored({{"ZORVIC", 0}}));
    for (int level = 0; level < count; ++level) {
        game.Game().levelManager->SetCurrentLevelIndex(level);
        game.Game().gameController->LaunchGame();
        game.RunFrames(5);
        rewards.push_back(game.Game().gamePlay->Reward());
    }
    return rewards;
}

class GameProcessTest : public ::testing::Test {
protected:
    GameProcessTest() {
        std::string tmpl = (fs::temp_directory_path() / "zorvic-process-XXXXXX").string();
        root = mkdtemp(tmpl.data());
    }
    ~GameProcessTest() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::vector<std::string> Args(const fs::path& data, std::vector<std::string> more) const {
        std::vector<std::string> args = {"--headless", "--lang", "en", "--data-dir", data.string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    fs::path root;
};

// Killed at any frame, the game resumes with every level and coin it had:
// a reward is stored with the level it pays for. Each round lets the
// autoplay run to a frame drawn at random, where the program stops itself,
// and kills it there with SIGKILL; the next round resumes on the same data
// folder. The check holds whatever the frame; the count of kills only widens
// the net. The suite kills a few times, with a seed whose kills land in a
// win view; ZORVIC_KILLS=60 (and ZORVIC_KILL_SEED) by hand.
TEST_F(GameProcessTest, KilledAtRandomFramesTheAutoplayLosesNoCoinAndNoLevel) {
    const char* asked = std::getenv("ZORVIC_KILLS");
    const int kills = asked ? std::max(1, std::atoi(asked)) : 6;
    const char* seed = std::getenv("ZORVIC_KILL_SEED");
    std::mt19937 random(seed ? std::strtoul(seed, nullptr, 10) : 1u);
    // Levels 0 to 3 pay only their rewards: the bonus video comes later.
    constexpr int kLastLevel = 4;
    const std::vector<int> rewards = LevelRewards(kLastLevel);

    // A first launch, left to finish, makes the folder every round starts from.
    const fs::path start = root / "start";
    {
        GameProcess first(Args(start, {"--frames", "240"}));
        ASSERT_TRUE(first.Started());
        ASSERT_EQ(first.Wait(), 0);
    }
    // The gifts of the home screen were just taken: only level rewards add coins during the rounds.
    {
        engine::PreferenceStore::Open((start / "prefs.sqlite").string());
        const long long now = engine::Clock::LocalTicks();
        Prefs::SetTicks(PrefKey::DailyRewardTime, now);
        Prefs::SetTicks(PrefKey::HourRewardTime, now);
        engine::PreferenceStore::Close();
    }
    const Saved initial = Read(start);
    ASSERT_EQ(initial.level, 0);

    const fs::path data = root / "data";
    fs::copy(start, data, fs::copy_options::recursive);
    // A level of the autoplay takes some 600 frames at 1/60 s: any frame of the first few.
    std::uniform_int_distribution<int> frames(2, 1800);
    int levelsSeen = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const int frame = frames(random);
        {
            GameProcess game(Args(data, {"--autoplay", "--seed", std::to_string(kill), "--stop-at-frame",
                                         std::to_string(frame)}));
            ASSERT_TRUE(game.Started());
            ASSERT_TRUE(game.WaitStopped()) << "the game ended before frame " << frame;
            EXPECT_EQ(game.Kill(), -SIGKILL);
        }
        const Saved now = Read(data);
        ASSERT_GE(now.level, 0) << "kill " << kill;
        int expected = initial.coins;
        for (int level = 0; level < now.level && level < kLastLevel; ++level) expected += rewards[level];
        levelsSeen = std::max(levelsSeen, now.level);
        // By hand, each kill is reported.
        if (asked) std::printf("kill %d at frame %d: level %d, coins %d\n", kill, frame, now.level, now.coins);
        if (now.level <= kLastLevel) {
            EXPECT_EQ(now.coins, expected) << "kill " << kill << " at frame " << frame << ", level " << now.level;
        }
        // Far enough: the next round starts over from the first launch.
        if (now.level >= kLastLevel - 1) {
            fs::remove_all(data);
            fs::copy(start, data, fs::copy_options::recursive);
        }
    }
    // A round of kills that never got past the first level would show nothing.
    EXPECT_GT(levelsSeen, 0);
}

// The window closed by the window manager (SDL's quit event, which a
// SIGTERM also sends) ends the run normally: the state is written.
TEST_F(GameProcessTest, AQuitFromOutsideEndsTheRunCleanly) {
    const fs::path data = root / "data";
    const fs::path state = root / "state.json";
    GameProcess game(Args(data, {"--state-out", state.string(), "--stop-at-frame", "30"}));
    ASSERT_TRUE(game.Started());
    // Stopped at a frame where the game runs; the signal lands when it goes on.
    ASSERT_TRUE(game.WaitStopped());
    game.Signal(SIGTERM);
    game.Signal(SIGCONT);
    EXPECT_EQ(game.Wait(), 0);
    EXPECT_TRUE(fs::exists(state));
    EXPECT_EQ(Read(data).level, 0);
}

// A content folder without a catalogue stops the launch with a message,
// before anything is stored.
TEST_F(GameProcessTest, AnAssetsFolderWithoutACatalogueStopsAtOnce) {
    const fs::path assets = root / "assets";
    fs::create_directories(assets);
    GameProcess game(Args(root / "data", {"--assets", assets.string(), "--frames", "60"}));
    ASSERT_TRUE(game.Started());
    EXPECT_EQ(game.Wait(), 2);
    EXPECT_FALSE(fs::exists(root / "data" / "prefs.sqlite"));
}

// With SDL's disk audio driver the mix goes to a file: a headless autoplay
// of the first level writes one that is not silent.
TEST_F(GameProcessTest, AHeadlessAutoplayOfTheFirstLevelMixesAudibleSound) {
    const fs::path mix = root / "mix.raw";
    {
        GameProcess game(Args(root / "data", {"--autoplay", "--frames", "1200"}),
                         {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + mix.string(), "SDL_DISKAUDIODELAY=1"});
        ASSERT_TRUE(game.Started());
        ASSERT_EQ(game.Wait(), 0);
    }
    std::ifstream in(mix, std::ios::binary);
    ASSERT_TRUE(in) << "no mix written";
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; })) << "the mix is silent";
}

}  // namespace
}  // namespace zorvic::test
