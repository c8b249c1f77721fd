/*
 * Plays the tutorial's tournament steps on a whole game run by the harness, and checks what they
 * show, when they close and what they pay. A TournamentWorld stores progress and coins before the
 * game starts, then hands out the live tutorial, play controller and store. The tests trigger a
 * step, run frames where the game answers over time, and tap the object the tutorial says it
 * expects. Steps meant to appear once are triggered again in the same world, so their
 * already-shown marks are tested too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GamePlayController.h"
#include "game/home/HomeSoloCarouselElement.h"
#include "game/home/HomeSoloManager.h"
#include "game/online/TournamentBO.h"
#include "game/presentation/PopupManager.h"
#include "game/scene/GameScene.h"
#include "game/root/GameController.h"
#include "game/store/StoreManager.h"
#include "game/tutorial/TutorialManager.h"
#include "harness/GameHarness.h"

namespace zorvic::test {
namespace {

// Commas cut an answer into pieces, so these three give 3 + 2 + 2 = 7. answer_count is set by hand
// to the size of the list: change both together.
TournamentBO Tournament() {
    TournamentBO tournament;
    ListeLevelBO list;
    list.title = "Capitals";
    list.answers = {"PA ,RI ,S", "RO ,ME", "OS ,LO"};
    tournament.list = list;
    tournament.answer_count = 3;
    tournament.fake_tile_count = 0;
    return tournament;
}

// The game past its first levels, the tutorial's tournament steps still to
// come. With ZORVIC_SCREENS_DIR set, each step's PNG is kept there.
class TournamentWorld {
public:
    explicit TournamentWorld(const char* lang = "en", int levelIndex = 12, bool groupJustCompleted = false)
        : harness(Setup(lang, levelIndex, groupJustCompleted)) {
        // The harness is already built here, by the initialiser list, which the fallback to its
        // data folder needs. getenv gives null when the variable is unset.
        const char* dirEnv = std::getenv("ZORVIC_SCREENS_DIR");
        dir = dirEnv ? dirEnv : harness.DataDir();
        std::filesystem::create_directories(dir);
    }
    static GameHarness::Setup Setup(const char* lang, int levelIndex, bool groupJustCompleted = false) {
        // PIECE is the coin balance: the bonus test counts on these 300 to reach 500 once 200 are
        // paid.
        auto setup = GameHarness::Setup::Stored({{"CurrentLevelIndex", levelIndex},
                                                 {"ZORVIC", 0},
                                                 {"PIECE", 300},
                                                 {"SOLO_CHANGE_GROUPE", groupJustCompleted ? 1 : 0}});
        setup.lang = lang;
        return setup;
    }

    // Tuto() and Game() return references into the harness, so nothing taken from them may outlive
    // this world.
    TutorialManager& Tuto() { return *harness.Game().popups->Tutorial(); }
    GamePlayController& Game() { return *harness.Game().gamePlay; }
    bool PopupShown() { return harness.Game().popups->ISActif(); }
    int Coins() { return harness.Game().storeManager->Pieces(); }
    void Keep(const std::string& name) { EXPECT_TRUE(harness.Screenshot(dir + "/" + name + ".png")) << name; }

    // Starts a tournament game and lets it reach its first tap.
    void StartTournament() {
        harness.Game().gameController->GameMode = GameModeEnum::Tournament;
        Game().Initialisation(Tournament());
        // ASSERT_TRUE returns from this helper only: the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(harness.RunUntil([&] { return Game().TuileInteractable(); }));
    }

    GameHarness harness;
    std::string dir;
};

// Each TEST_F gets a new world with the default arguments. Tests that need another language, level
// or group state build their own TournamentWorld in a plain TEST.
class TutorialTournamentTest : public ::testing::Test, public TournamentWorld {};

TEST(TutorialFirstTournamentGame, TimedFromTheGotItInFrenchAndEnglishAndTheSecondGameHasNoStep) {
    for (const char* lang : {"en", "fr"}) {
        SCOPED_TRACE(lang);
        // A new world for each language, so that the game played in the second pass is a first one
        // again.
        TournamentWorld world(lang);
        GameHarness& game = world.harness;
        TutorialManager& tuto = world.Tuto();
        GamePlayController& play = world.Game();
        world.StartTournament();
        ASSERT_TRUE(tuto.IsOpen());
        EXPECT_EQ(tuto._TextGeneral->text(),
                  std::string(lang) == "fr"
                      ? "Le chrono est prêt !\nPlus vite vous trouvez toutes les réponses, mieux vous serez classé."
                      : "The stopwatch is ready !\nThe faster you find all the answers, the highest you will be ranked.");
        // Already false while the step is still open: showing it is what counts, not the tap that
        // closes it.
        EXPECT_FALSE(TutorialManager::FirstTimePlayingTournament());
        // The chrono's copy stands where the real one is, above the dim.
        ASSERT_EQ(tuto._tournamentFirstGame.root->ChildCount(), 1u);
        const engine::GameObject* copy = tuto._tournamentFirstGame.root->Child(0);
        // The chrono text's parent is the reference, not the text: the copy stands for the whole
        // chip.
        const engine::GameObject* chip = play._Chrono->gameObject()->Parent();
        EXPECT_NEAR(copy->Transform().Position().x, chip->Transform().Position().x, 0.5f);
        EXPECT_NEAR(copy->Transform().Position().y, chip->Transform().Position().y, 0.5f);

        // Reading takes its time: none of it is counted.
        const std::string shown = play._Chrono->text();
        game.RunFrames(300);
        if (std::string(lang) == "en") world.Keep("tutorial_13_first_tournament_game");
        EXPECT_FALSE(play.HasChrono());
        EXPECT_EQ(play._Chrono->text(), shown);
        // Read before the tap, so the start time is held between two bounds. A chrono started with
        // the game, 300 frames earlier, would break the lower one; a start more than 100 ms after
        // the tap breaks the upper one.
        const int64_t tapped = engine::Clock::UnixMs();
        game.Tap(tuto.ExpectedTap());
        EXPECT_FALSE(tuto.IsOpen());
        ASSERT_TRUE(game.RunUntil([&] { return play.HasChrono(); }, 10));
        EXPECT_GE(play.StartTimeChrono(), tapped);
        EXPECT_LE(play.StartTimeChrono() - tapped, 100);
        game.RunFrames(1);
        EXPECT_EQ(tuto._tournamentFirstGame.root->ChildCount(), 0u);

        // The next tournament game is timed from its start.
        world.StartTournament();
        EXPECT_FALSE(tuto.IsOpen());
        EXPECT_TRUE(play.HasChrono());
    }
}

TEST_F(TutorialTournamentTest, AccountBonusIsPaidOnceFromTheBonusTextEvenWhenTappedTwice) {
    Tuto().ActivateCreationAccount();
    ASSERT_TRUE(Tuto().IsOpen());
    // Marked as played on opening, before anything is paid. The second activation at the end
    // relies on this mark.
    EXPECT_TRUE(TutorialManager::HasAlreadyPlayCreateAccountTuto());
    EXPECT_EQ(Tuto()._createAccount.text->text(), "Create your <b>player</b> and get 200 coins as a welcome gift!");
    EXPECT_EQ(Tuto()._createAccountBonus->text(), "200");
    harness.RunFrames(2);
    Keep("tutorial_14_create_account");

    engine::Button* take = Tuto()._createAccount.gotIt;
    ASSERT_EQ(Tuto().ExpectedTap(), take->gameObject());
    // The handler is called directly and no frame runs before the balance is read: 300 + 200 is
    // there at once, and the coin flight is only for show.
    take->onClick.Invoke();
    EXPECT_EQ(Coins(), 500);
    EXPECT_FALSE(take->IsInteractable());
    EXPECT_EQ(Tuto().ExpectedTap(), nullptr);
    // The flight leaves from the bonus text.
    const engine::Vec3 from = Tuto()._createAccountBonus->transform().Position();
    const auto& coins = harness.Game().storeManager->CoinPool();
    ASSERT_FALSE(coins.empty());
    EXPECT_TRUE(coins.front()->activeSelf());
    // No frame has run since the click, so the first coin is still at its starting point.
    EXPECT_NEAR(coins.front()->Transform().Position().x, from.x, 1);
    EXPECT_NEAR(coins.front()->Transform().Position().y, from.y, 1);
    // Two ways to ask twice: the tap goes through the input, where the button no longer answers,
    // while Invoke reaches the handler itself, which has to refuse as well.
    harness.Tap(take->gameObject());
    take->onClick.Invoke();
    EXPECT_EQ(Coins(), 500);
    // Open until the coins have landed.
    EXPECT_TRUE(PopupShown());
    ASSERT_TRUE(harness.RunUntil([&] { return !PopupShown(); }, 120));
    EXPECT_EQ(Coins(), 500);

    // Asked again (a second account view), it pays nothing more.
    Tuto().ActivateCreationAccount();
    EXPECT_FALSE(Tuto().IsOpen());
    EXPECT_EQ(Coins(), 500);
}

TEST_F(TutorialTournamentTest, LockedTournamentsSayFromWhichLevel) {
    // The level passed in is the one the text quotes. The step opens although this world is at
    // index 12, so deciding that tournaments are locked is up to the caller.
    Tuto().ActivateLockTournament(10);
    EXPECT_EQ(Tuto()._TextGeneral->text(), "Tournaments open at level 10. Keep playing to unlock them!");
    harness.RunFrames(2);
    Keep("tutorial_15_locked_tournaments");
    harness.Tap(Tuto().ExpectedTap());
    EXPECT_FALSE(PopupShown());
}

TEST(TutorialTournamentEntry, TheSoloHomeAtTheUnlockLevelOffersTheTournamentsOnce) {
    // Level index 10 is the unlock level of the shipped remote defaults.
    TournamentWorld world("en", 10);
    GameHarness& harness = world.harness;
    TutorialManager& tuto = world.Tuto();
    GameController& gc = *harness.Game().gameController;
    gc.OpenSoloHome(false);
    ASSERT_TRUE(harness.RunUntil([&] { return tuto.IsOpen(); }));
    EXPECT_TRUE(TutorialManager::HasAlreadyShowTournamentEntry());
    EXPECT_TRUE(tuto._tournamentEntry.root->activeInHierarchy());
    EXPECT_EQ(tuto._tournamentEntry.text->text(), "<b>Tournaments</b> are open! Race the clock and win coins.");
    const engine::Text* praise = tuto._tournamentEntrySuperlatif;
    // Which praise comes up is left open: it only has to be there and fully opaque.
    EXPECT_FALSE(praise->text().empty());
    EXPECT_EQ(praise->color.a, 1);
    harness.RunFrames(30);
    world.Keep("tutorial_12_tournament_entry");

    harness.Tap(tuto.ExpectedTap());
    // No server here: the tournament home itself then says it could not load.
    EXPECT_FALSE(tuto.IsOpen());
    EXPECT_EQ(harness.ViewName(), "TournamentHome");
    EXPECT_EQ(gc.GameMode, GameModeEnum::Tournament);

    // Still at index 10, so only the already-shown mark holds the offer back. The 120 frames give
    // it time to appear if it were going to.
    gc.OpenSoloHome(false);
    harness.RunFrames(120);
    EXPECT_EQ(harness.ViewName(), "SoloHome");
    EXPECT_FALSE(tuto.IsOpen());
}

// The group that opens the tournaments is celebrated first: the offer comes
// once the next card has slid in, not over the confetti.
TEST(TutorialTournamentEntry, AfterTheGroupCelebration) {
    TournamentWorld world("en", 10, true);
    GameHarness& harness = world.harness;
    HomeSoloManager& solo = *harness.Game().soloHome;
    harness.Game().gameController->OpenSoloHome(false);
    // Up to 600 frames, as the celebration has to play out before the offer opens.
    ASSERT_TRUE(harness.RunUntil([&] { return world.Tuto().IsOpen(); }, 60 * 10));
    // The flag stored as 1 must be used up by the time the offer is open.
    EXPECT_FALSE(HomeSoloManager::ChangeGroupe());
    EXPECT_FALSE(solo.IsCelebrating());
    ASSERT_NE(solo.CurrentCard(), nullptr);
    EXPECT_EQ(solo.CurrentCard()->ID(), 1);
    EXPECT_TRUE(world.Tuto()._tournamentEntry.root->activeInHierarchy());
}

}  // namespace
}  // namespace zorvic::test
