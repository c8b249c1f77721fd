#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Storage.h"
#include "game/content/LevelManager.h"
#include "game/home/HomeSoloCarouselElement.h"
#include "game/home/HomeSoloManager.h"
#include "game/home/ListGroupElement.h"
#include "game/root/GameController.h"
#include "game/common/StringExtension.h"
#include "game/store/StoreManager.h"
#include "harness/GameHarness.h"

namespace zorvic::test {
namespace {

enum class Row { Done, Ready, Locked };

Row StateOf(const ListGroupElement& row) {
    // The ready effect leaves the lock in place, faded out.
    const auto shown = [](const engine::Graphic* icon) { return icon->gameObject()->activeSelf() && icon->color.a > 0; };
    const bool lock = shown(row._IconeLock);
    const bool done = shown(row._IconeDone);
    if (done && !lock && !row.IsActif()) return Row::Done;
    if (!done && !lock && row.IsActif()) return Row::Ready;
    EXPECT_TRUE(lock && !done && !row.IsActif()) << "a row in no state";
    return Row::Locked;
}

// The tournaments' offer was read long ago: its panel would cover the cards.
GameHarness::Setup At(int levelIndex, bool changeGroupe = false, int coins = 100) {
    return GameHarness::Setup::Stored({{"ZORVIC", 0},
                                       {"CurrentLevelIndex", levelIndex},
                                       {"SOLO_CHANGE_GROUPE", changeGroupe ? 1 : 0},
                                       {"PIECE", coins},
                                       {"TUTORIAL_TOURNAMENTENTRY", 1}});
}

class SoloHome {
public:
    explicit SoloHome(GameHarness::Setup setup) : game(std::move(setup)) {}

    HomeSoloManager& Manager() { return *game.Game().soloHome; }
    HomeSoloCarouselElement* Card() { return Manager().CurrentCard(); }
    LevelManager& Levels() { return *game.Game().levelManager; }
    int Coins() { return game.Game().storeManager->Pieces(); }

    // Opens the solo home and waits until its cards have grown in.
    void Open() {
        game.Game().gameController->OpenSoloHome(false);
        ASSERT_TRUE(game.RunUntil([&] { return Manager().IsInitialized() && !Manager()._Carousel->ScaleInProgress(); }));
        game.RunFrames(6);
    }
    std::vector<Row> Rows() {
        std::vector<Row> out;
        for (ListGroupElement* r : Card()->ListGroupElements())
            if (r->gameObject()->activeSelf()) out.push_back(StateOf(*r));
        return out;
    }
    engine::Vec3 HighlightPosition() { return Card()->_BackgroundSelect->transform().Position(); }
    engine::Vec3 RowPosition(size_t i) { return Card()->ListGroupElements()[i]->Rect().Position(); }
    int GroupCount() { return Levels().GetLevels().GetLastGroupIndex(); }
    int GroupReward(int group) { return Levels().GetLevels().levels()[static_cast<size_t>(group)].freeCoinCount; }

    GameHarness game;
};

std::vector<Row> States(int done, int ready, int locked) {
    std::vector<Row> out(static_cast<size_t>(done), Row::Done);
    out.insert(out.end(), static_cast<size_t>(ready), Row::Ready);
    out.insert(out.end(), static_cast<size_t>(locked), Row::Locked);
    return out;
}

TEST(SoloHomeTest, RowStatesFollowTheCurrentLevel) {
    const struct {
        int index, group;
        std::vector<Row> rows;
    } cases[] = {{0, 0, States(0, 1, 9)}, {14, 1, States(4, 1, 5)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        SoloHome home(At(c.index));
        home.Open();
        ASSERT_NE(home.Card(), nullptr);
        EXPECT_EQ(home.Card()->ID(), c.group);
        EXPECT_EQ(home.Rows(), c.rows);
        // The highlight sits behind the ready row, which is the level Play starts.
        ListGroupElement* ready = home.Card()->CurrentElement();
        ASSERT_NE(ready, nullptr);
        EXPECT_EQ(ready->Level()->index, c.index);
        EXPECT_TRUE(home.Card()->_BackgroundSelect->gameObject()->activeInHierarchy());
        EXPECT_NEAR(home.HighlightPosition().y, ready->Rect().Position().y, 0.5f);
        EXPECT_EQ(home.Card()->_TextCoin->text(), "+ " + std::to_string(home.GroupReward(c.group)));
        home.game.Tap(home.Manager()._PlayButton);
        ASSERT_TRUE(home.game.RunUntil([&] { return home.game.ViewName() == "GamePlay"; }, 30));
        EXPECT_EQ(home.Levels().CurrentLevel->index, c.index);
    }
}

TEST(SoloHomeTest, AnUnsupportedDeviceLanguageShowsTheEnglishGroupsRowsAndInterface) {
    GameHarness::Setup setup = At(14);
    setup.lang = "ja";
    SoloHome home(std::move(setup));
    home.Open();
    ASSERT_NE(home.Card(), nullptr);
    const LevelsBO& levels = home.Levels().GetLevels();
    ASSERT_TRUE(levels.FellBackToEnglish());
    EXPECT_EQ(home.Card()->_Title->text(), levels.levels()[1].NameForLocalyzation("en").value_or("?"));
    EXPECT_EQ(home.Rows(), States(4, 1, 5));
    const ListGroupElement& first = *home.Card()->ListGroupElements()[0];
    EXPECT_EQ(first._TextTitle->text(), StringExtension::ToUpper(levels.GetListFromIndexLevel(10, "en")->titleShort));
    for (const std::string& text : home.game.VisibleTexts()) EXPECT_EQ(text.find("language missing"), std::string::npos);
}

TEST(SoloHomeTest, AWonLevelGlidesTheHighlightToTheNextRow) {
    SoloHome home(At(14));
    home.Open();
    // Level play moves the progress on, then comes back to the solo home.
    home.Levels().SetCurrentLevelIndex(15);
    home.Levels().UpdateInfos();
    home.game.Game().gameController->OpenSoloHome(false);
    ASSERT_TRUE(home.game.RunUntil([&] { return home.Card()->BackgroundIsMoving(); }, 120));
    const engine::Vec3 from = home.HighlightPosition();
    const int frames = [&] {
        int n = 0;
        while (home.Card()->BackgroundIsMoving() && n < 60) {
            home.game.RunFrames(1);
            ++n;
        }
        return n;
    }();
    EXPECT_NEAR(frames, 18, 2);  // 0.3 s
    EXPECT_LT(home.HighlightPosition().y, from.y);
    EXPECT_NEAR(home.HighlightPosition().y, home.RowPosition(5).y, 0.5f);
    home.game.RunFrames(15);
    EXPECT_EQ(home.Rows(), States(5, 1, 4));
}

// Left for a level before its cards have grown in, the solo home leaves no routine
// waiting for them behind.
TEST(SoloHomeTest, LeavingDuringTheScaleInLeavesNoRoutineBehind) {
    SoloHome home(At(3));
    GameController& gc = *home.game.Game().gameController;
    const auto leaveEarly = [&] {
        gc.OpenSoloHome(false);
        home.game.RunFrames(2);
        gc.LaunchGame();
        home.game.RunFrames(30);
    };
    leaveEarly();
    const size_t routines = home.game.Scene().RoutineCount();
    for (int i = 0; i < 3; ++i) leaveEarly();
    EXPECT_LE(home.game.Scene().RoutineCount(), routines);
}

engine::Vec2 Centre(const engine::GameObject& go) {
    engine::Vec2 sum;
    for (engine::Vec2 c : go.Transform().WorldCorners()) sum = sum + c;
    return sum / 4.0f;
}

// Group 1 with three levels in English: its rows fit their list, group 2's ten do not.
TEST(SoloHomeTest, TheRowListScrollsOnlyWhenItsRowsOverflow) {
    SoloHome home(At(10));
    auto catalogue = nlohmann::json::parse(*engine::Storage::ReadResourceText(LevelManager::LocalName));
    auto& levels = catalogue["levels"][1]["levels"];
    for (size_t i = 3; i < levels.size(); ++i) levels[i]["lists"].erase("en");
    ASSERT_TRUE(engine::Storage::WriteFileAtomic(LevelManager::PATH(), catalogue.dump()));
    home.Levels().ResetCatalogue();
    home.Open();
    ASSERT_EQ(home.Card()->ID(), 1);
    ASSERT_EQ(home.Rows(), States(0, 1, 2));

    // Either way a sideways swipe over the rows moves the carousel.
    const struct {
        int group;
        bool scrolls;
        float swipe;
        int then;
    } cases[] = {{1, false, -400, 2}, {2, true, 400, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        ASSERT_EQ(home.Card()->ID(), c.group);
        EXPECT_EQ(home.Card()->_Rect->enabled(), c.scrolls);
        EXPECT_EQ(home.Card()->_Forwarder->enabled(), c.scrolls);
        const engine::Vec2 from = Centre(*home.Card()->_Rect->gameObject());
        home.game.Drag(from, from + engine::Vec2{c.swipe, 0}, 10);
        home.game.RunFrames(4);
        EXPECT_EQ(home.Card()->ID(), c.then);
    }
}

// The store as it was on disk at the end of each frame, read back.
struct Snapshot {
    int coins, flag, index;
};

Snapshot Read(const std::string& file) {
    engine::PreferenceStore::Open(file);
    auto& s = engine::PreferenceStore::Instance();
    Snapshot out{s.GetInt("PIECE"), s.GetInt("SOLO_CHANGE_GROUPE"), s.GetInt("CurrentLevelIndex")};
    engine::PreferenceStore::Close();
    return out;
}

TEST(SoloHomeTest, TheGroupCelebrationPaysOnceEvenWhenTheGameIsKilledMidway) {
    std::vector<std::string> copies;
    int reward = 0;
    std::string dir;
    {
        // Group 0 was just completed: the progress points at group 1's first level.
        SoloHome home(At(10, true));
        reward = home.GroupReward(0);
        // Outside the game's data folder, which goes with the game.
        dir = home.game.DataDir() + "-copies";
        std::filesystem::create_directories(dir);
        home.game.Game().gameController->OpenSoloHome(false);
        for (int frame = 0; frame < 600 && (HomeSoloManager::ChangeGroupe() || home.Manager().IsCelebrating());
             ++frame) {
            home.game.RunFrames(1);
            const std::string copy = dir + "/prefs" + std::to_string(frame) + ".sqlite";
            std::filesystem::copy_file(home.game.DataDir() + "/prefs.sqlite", copy);
            copies.push_back(copy);
        }
        ASSERT_FALSE(home.Manager().IsCelebrating());
        EXPECT_EQ(home.Coins(), 100 + reward);
        // The carousel slid on: group 1 is current, centred at full size, its first row ready.
        EXPECT_EQ(home.Card()->ID(), 1);
        EXPECT_NEAR(home.Card()->Rect().LocalPosition().x, 0, 0.5f);
        EXPECT_NEAR(home.Card()->Rect().LocalScale().x, 1, 0.001f);
        EXPECT_EQ(home.Rows(), States(0, 1, 9));
        EXPECT_EQ(home.Levels().CurrentLevelIndex(), 10);
        engine::PreferenceStore::Close();
        // Every frame the store holds the reward unpaid and flagged, or paid and cleared.
        int unpaidFrames = 0;
        for (const std::string& copy : copies) {
            Snapshot s = Read(copy);
            SCOPED_TRACE(copy);
            EXPECT_TRUE((s.flag == 1 && s.coins == 100) || (s.flag == 0 && s.coins == 100 + reward));
            EXPECT_EQ(s.index, 10);
            if (s.flag == 1) ++unpaidFrames;
        }
        // The confetti alone lasts well over a second.
        ASSERT_GT(unpaidFrames, 60);
    }
    // Killed during the confetti: the next start celebrates and pays, once.
    Snapshot killed = Read(copies[30]);
    ASSERT_EQ(killed.flag, 1);
    SoloHome again(At(killed.index, true, killed.coins));
    again.game.Game().gameController->OpenSoloHome(false);
    ASSERT_TRUE(again.game.RunUntil([&] { return !HomeSoloManager::ChangeGroupe() && !again.Manager().IsCelebrating(); },
                                    600));
    EXPECT_EQ(again.Coins(), 100 + reward);
    again.game.Game().gameController->OpenHome();
    again.game.Game().gameController->OpenSoloHome(false);
    again.game.RunFrames(240);
    EXPECT_EQ(again.Coins(), 100 + reward);
    std::filesystem::remove_all(dir);
}

// Winning the last playable level completes the last group: it is
// celebrated once, then its card says every level is done, without a slide.
TEST(SoloHomeTest, AfterTheLastGroupTheSoloHomeSaysSo) {
    int last = 0, lastGroup = 0, reward = 0;
    {
        SoloHome probe(At(3));
        last = probe.Levels().GetLevels().LastIndexForLocalization();
        lastGroup = probe.GroupCount() - 1;
        reward = probe.GroupReward(lastGroup);
    }
    const auto expectFinished = [&](SoloHome& home, int coins) {
        ASSERT_TRUE(home.game.RunUntil(
            [&] { return home.Manager().IsInitialized() && !HomeSoloManager::ChangeGroupe() && !home.Manager().IsCelebrating(); },
            600));
        home.game.RunFrames(30);
        EXPECT_EQ(home.Coins(), coins);
        ASSERT_NE(home.Card(), nullptr);
        EXPECT_EQ(home.Card()->ID(), lastGroup);
        EXPECT_EQ(home.Rows(), States(10, 0, 0));
        EXPECT_FALSE(home.Card()->_BackgroundSelect->gameObject()->activeInHierarchy());
        EXPECT_TRUE(home.Card()->_CompletedBadge->activeInHierarchy());
        EXPECT_FALSE(home.Manager()._PlayButton->activeInHierarchy());
        EXPECT_TRUE(home.Manager()._AllDoneMessage->activeInHierarchy());
        // The progress stays on the last level, as the catalogue's clamp wants.
        EXPECT_EQ(home.Levels().CurrentLevelIndex(), last);
    };
    {
        SCOPED_TRACE("just won");
        SoloHome home(At(last));
        home.Levels().UpdateInfos();
        home.Levels().ValidateLevel();
        EXPECT_TRUE(HomeSoloManager::ChangeGroupe());
        home.game.Game().gameController->OpenSoloHome(false);
        expectFinished(home, 100 + reward);
    }
    {
        SCOPED_TRACE("a later start");
        SoloHome home(GameHarness::Setup::Stored(
            {{"ZORVIC", 0}, {"CurrentLevelIndex", last}, {"SOLO_FINISHED_LEVEL", last}, {"PIECE", 100}}));
        home.game.Game().gameController->OpenSoloHome(false);
        expectFinished(home, 100);
    }
}

// Finished on an older catalogue that ended at level 59: the levels added
// since are played from the next one on.
TEST(SoloHomeTest, NewLevelsFollowAFinishedCatalogue) {
    SoloHome home(GameHarness::Setup::Stored(
        {{"ZORVIC", 0}, {"CurrentLevelIndex", 59}, {"SOLO_FINISHED_LEVEL", 59}, {"PIECE", 100}}));
    home.Open();
    EXPECT_EQ(home.Levels().CurrentLevelIndex(), 60);
    EXPECT_EQ(home.Card()->ID(), 6);
    EXPECT_EQ(home.Rows(), States(0, 1, 9));
    EXPECT_TRUE(home.Manager()._PlayButton->activeInHierarchy());
    EXPECT_FALSE(HomeSoloManager::AllLevelsDone());
}

}  // namespace
}  // namespace zorvic::test
