/*
 * Checks what the helpers of a level cost and do: clues, decoy removal, the magnifier and video
 * clues, in solo and in tournament play. A joker test starts a game, sets exact balances, triggers
 * the joker by a direct call or a button press, lets the frames run and then reads tiles,
 * balances, shop and button state. The order matters, because the balances have to be set after
 * the start and before the joker. The closing tests leave that world aside: one ties the stock
 * counters to a store in a bare scene, the others parse tournament records from JSON.
 */
#include <gtest/gtest.h>

#include "game/gameplay/GameplayWorld.h"
#include "game/gameplay/StockUpdate.h"
#include "game/online/TournamentBO.h"
#include "game/common/LocalizationManager.h"

namespace zorvic::test {
namespace {

// Answers cut by their authors, so every test knows its tiles.
const std::vector<std::string> kAnswers = {"PA ,RI ,S", "RO ,ME"};

TournamentBO Tournament(int decoys = 0) {
    // The answer count of 2 matches the two entries of kAnswers, so change them together.
    TournamentBO tournament;
    tournament.list = List(kAnswers, "Capitals");
    tournament.answer_count = 2;
    tournament.fake_tile_count = decoys;
    return tournament;
}

class JokersTest : public ::testing::Test {
protected:
    enum class Mode { Solo, Tournament };

    // The game mode is set before Initialisation in both branches. A tournament ignores levelIndex
    // and goes straight to the game, while a solo level passes through world.Start, which also
    // fills the level manager. The result is false when the tiles are not idle within 1200 frames,
    // 20 seconds of game time, so callers assert it.
    bool Start(Mode mode, int levelIndex, int decoys = 0) {
        if (mode == Mode::Tournament) {
            world.controller->GameMode = GameModeEnum::Tournament;
            world.game->Initialisation(Tournament(decoys));
            return world.FramesUntil([this] { return world.Idle(); });
        }
        world.controller->GameMode = GameModeEnum::Solo;
        return world.Start(Level(levelIndex, 2, decoys), List(kAnswers));
    }
    // Sets absolute amounts, whatever the start or an earlier case left behind. Hiding the shop
    // here makes ShopOpened() report only an opening that came after this call.
    void Wallet(int coins, int clues, int trashes) {
        world.store->SetPieces(coins);
        world.store->SetIndice(clues);
        world.store->SetTrash(trashes);
        world.shop->SetActive(false);
    }
    // Lets the flights and fades of a joker end.
    void Settle() {
        // Idle() looks at tiles and tap acceptance only, so the fixed second comes first to cover
        // fades it cannot see. A timeout in the wait is not reported here; it shows up in the
        // checks that follow.
        world.Seconds(1);
        world.FramesUntil([this] { return world.Idle(); });
    }
    bool ShopOpened() const { return world.shop->activeSelf(); }

    GameplayWorld world;
};

// With a price of 60, level 3 goes from 60 coins to 0, while 59 coins buy nothing, stay untouched
// and open the shop. Stock goes first: 2 clues and 500 coins become 1 and 500. Level 2 does not
// even touch its 3 clues. A tournament passes level 0 but still pays, 100 coins becoming 40.
TEST_F(JokersTest, ClueIsFreeOnTheFirstLevelsThenTakesTheStockThenCoins) {
    const struct Case {
        const char* name;
        Mode mode;
        int level;
        int clues;
        int coins;
        bool played;
        int cluesAfter;
        int coinsAfter;
        bool shop;
    } cases[] = {
        {"level 2, nothing to pay with", Mode::Solo, 2, 0, 0, true, 0, 0, false},
        {"level 2 keeps its stock", Mode::Solo, 2, 3, 0, true, 3, 0, false},
        {"level 3, exactly the price", Mode::Solo, 3, 0, 60, true, 0, 0, false},
        {"level 3, one coin short", Mode::Solo, 3, 0, 59, false, 0, 59, true},
        {"level 3, the stock before coins", Mode::Solo, 3, 2, 500, true, 1, 500, false},
        {"tournament, coins", Mode::Tournament, 0, 0, 100, true, 0, 40, false},
        {"tournament, the stock", Mode::Tournament, 0, 1, 100, true, 0, 100, false},
    };
    // The cases share one world, so each one restarts the game and resets the wallet. A failed
    // start ends the whole test, whereas a failed EXPECT lets the remaining cases run.
    for (const Case& c : cases) {
        ASSERT_TRUE(Start(c.mode, c.level)) << c.name;
        Wallet(c.coins, c.clues, 0);
        world.game->ActivateIndicePiece();
        // No frame has run since the call, so the tile must join the row and the payment must be
        // taken at once, not when the flight ends.
        EXPECT_EQ(world.game->ChoosenTuiles().size(), c.played ? 1u : 0u) << c.name;
        EXPECT_EQ(world.store->Indice(), c.cluesAfter) << c.name;
        EXPECT_EQ(world.store->Pieces(), c.coinsAfter) << c.name;
        EXPECT_EQ(ShopOpened(), c.shop) << c.name;
        Settle();
        // The clue plays a right tile: it sits in the row.
        EXPECT_EQ(world.game->ChoosenTuiles().size(), c.played ? 1u : 0u) << c.name;
        // Along with the second inside Settle, this keeps the next case clear of the one-second
        // gap between clue presses.
        world.Seconds(1);
    }
}

TEST_F(JokersTest, CluePressesAreOneSecondApartEvenWhenTheFirstOneOpenedTheShop) {
    ASSERT_TRUE(Start(Mode::Solo, 3));
    Wallet(0, 0, 0);
    world.game->ActivateIndicePiece();
    EXPECT_TRUE(ShopOpened());
    Wallet(500, 0, 0);
    // 0.9 s is 54 frames, just inside the gap, so this press is refused although 500 coins are
    // there. The 0.2 s below brings the total to 1.1 s and the next press works. The final 440
    // coins show that the refused press cost nothing.
    world.Seconds(0.9);
    world.game->ActivateIndicePiece();
    EXPECT_TRUE(world.game->ChoosenTuiles().empty());
    world.Seconds(0.2);
    world.game->ActivateIndicePiece();
    EXPECT_EQ(world.game->ChoosenTuiles().size(), 1u);
    EXPECT_EQ(world.store->Pieces(), 500 - GameplayWorld::kClueCost);
}

TEST_F(JokersTest, ClueWithNoPossibleNextTileSpendsNothing) {
    // "PARI" follows PARIS by its letters but no answer's cut: no next piece.
    ASSERT_TRUE(world.Start(Level(3), List({"PA ,R ,I ,S", "P ,AR ,K"})));
    for (const char* piece : {"P", "AR", "I"}) ASSERT_TRUE(world.TapTile(piece));
    ASSERT_EQ(world.game->ChoosenTuiles().size(), 3u);
    // With 0 clues the joker would be paid in coins, with 2 from the stock; neither may be
    // charged.
    for (int clues : {0, 2}) {
        Wallet(500, clues, 0);
        // Keeps the second pass outside the one-second gap; otherwise the press could be refused
        // for its timing and the test would prove nothing.
        world.Seconds(1);
        world.game->ActivateIndicePiece();
        Settle();
        EXPECT_EQ(world.game->ChoosenTuiles().size(), 3u) << clues;
        EXPECT_EQ(world.store->Pieces(), 500) << clues;
        EXPECT_EQ(world.store->Indice(), clues);
    }
}

// The order of the cases matters: the level 5 row has to run first, as it stores 5 under
// TutorialTrash and the later rows are judged against that. Level 4 is then free, and level 6
// costs 40 coins or one trash from the stock.
TEST_F(JokersTest, TrashIsFreeUpToTheFirstLevelWithDecoysThenPaid) {
    const struct Case {
        const char* name;
        Mode mode;
        int level;
        int trashes;
        int coins;
        bool thrown;
        int trashesAfter;
        int coinsAfter;
        bool shop;
    } cases[] = {
        // Level 5 is the first played with decoys: it becomes the trash level.
        {"first decoy level, nothing to pay with", Mode::Solo, 5, 0, 0, true, 0, 0, false},
        {"an earlier level", Mode::Solo, 4, 0, 0, true, 0, 0, false},
        {"a later level, exactly the price", Mode::Solo, 6, 0, 40, true, 0, 0, false},
        {"a later level, one coin short", Mode::Solo, 6, 0, 39, false, 0, 39, true},
        {"a later level, the stock", Mode::Solo, 6, 2, 0, true, 1, 0, false},
        {"tournament, coins", Mode::Tournament, 0, 0, 50, true, 0, 10, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Start(c.mode, c.level, 2)) << c.name;
        ASSERT_EQ(Prefs::Get(PrefKey::TutorialTrash), 5) << c.name;
        Wallet(c.coins, 0, c.trashes);
        // Counted after the start, so the decoys are included: five answer tiles and two decoys
        // give 7, and a successful throw leaves 6.
        const size_t tiles = world.game->Tiles()->Tuiles().size();
        world.game->ActivateTrash();
        Settle();
        EXPECT_EQ(world.game->CountFakeTile(), c.thrown ? 1 : 2) << c.name;
        EXPECT_EQ(world.game->Tiles()->Tuiles().size(), c.thrown ? tiles - 1 : tiles) << c.name;
        EXPECT_EQ(world.store->Trash(), c.trashesAfter) << c.name;
        EXPECT_EQ(world.store->Pieces(), c.coinsAfter) << c.name;
        EXPECT_EQ(ShopOpened(), c.shop) << c.name;
    }
}

TEST_F(JokersTest, OnePressThrowsOneDecoyAndTheLastOneLocksTheButton) {
    // With 0 stored beforehand, level 6 lies past the trash level and each throw is paid. Left
    // unset, level 6 would become the trash level itself and its throws would be free.
    Prefs::Set(PrefKey::TutorialTrash, 0);
    ASSERT_TRUE(Start(Mode::Solo, 6, 2));
    Wallet(200, 0, 0);
    engine::Button* trash = world.game->_TrashsButton;
    EXPECT_TRUE(trash->IsInteractable());
    EXPECT_EQ(world.game->_TrashCountText->text(), "2");

    // The second press comes two frames after the first, while the first decoy is still on its way
    // out. It must neither throw nor charge: 200 coins become 160, not 120.
    world.Press(trash);
    world.Press(trash);
    Settle();
    EXPECT_EQ(world.game->CountFakeTile(), 1);
    EXPECT_EQ(world.store->Pieces(), 200 - GameplayWorld::kTrashCost);
    EXPECT_EQ(world.game->_TrashCountText->text(), "1");
    EXPECT_TRUE(trash->IsInteractable());

    world.Press(trash);
    Settle();
    EXPECT_EQ(world.game->CountFakeTile(), 0);
    EXPECT_EQ(world.game->_TrashCountText->text(), "0");
    EXPECT_FALSE(trash->IsInteractable());
    // 120 coins are left, enough for three more throws, so only the locked button can explain the
    // unchanged balance.
    world.Press(trash);
    EXPECT_EQ(world.store->Pieces(), 200 - 2 * GameplayWorld::kTrashCost);
    // The decoys are gone from the game; the answers' tiles are all there.
    EXPECT_EQ(world.game->Tiles()->Tuiles().size(), 5u);
}

TEST_F(JokersTest, TrashWithoutAnyDecoyInPlayChargesNothing) {
    LocalizationPlatform platform;
    // The language has to be replaced before the start, when the tiles are dealt. With "xx" the
    // level gets no decoys although it asks for three; the assertion on five tiles confirms that
    // before the joker is tried.
    platform.osLocaleLanguage = [] { return std::string("xx"); };
    LocalizationManager::SetPlatformForTests(platform);
    Prefs::Set(PrefKey::TutorialTrash, 0);
    ASSERT_TRUE(Start(Mode::Solo, 6, 3));
    ASSERT_EQ(world.game->Tiles()->Tuiles().size(), 5u);
    Wallet(100, 0, 0);
    world.game->ActivateTrash();
    Settle();
    EXPECT_EQ(world.store->Pieces(), 100);
    EXPECT_FALSE(ShopOpened());
    // The button counts the decoys really in play: none.
    EXPECT_EQ(world.game->CountFakeTile(), 0);
}

TEST_F(JokersTest, ButtonFacesFollowTheStock) {
    ASSERT_TRUE(Start(Mode::Solo, 3));
    Wallet(0, 0, 0);
    // Adding zero leaves the stock at 0 but takes the same call as the real change below. The 0.3
    // s lets the two faces finish swapping, since their alphas are compared exactly.
    world.store->AddOrUseIndice(0);
    world.Seconds(0.3);
    EXPECT_EQ(world.game->_IndicePieceCoinGroup->alpha, 1);
    EXPECT_EQ(world.game->_IndicePieceCountGroup->alpha, 0);
    EXPECT_EQ(world.game->_IndicesPriceText->text(), "60");

    world.store->AddOrUseIndice(2);
    world.Seconds(0.3);
    EXPECT_EQ(world.game->_IndicesPieceText->text(), "2");
    EXPECT_EQ(world.game->_IndicePieceCountGroup->alpha, 1);
    EXPECT_EQ(world.game->_IndicePieceCoinGroup->alpha, 0);
}

TEST_F(JokersTest, MagnifierDealsTheGridTilesOutAgainAndLeavesTheRowAlone) {
    ASSERT_TRUE(Start(Mode::Solo, 7));
    ASSERT_TRUE(world.TapTile("PA"));
    Tuile* inRow = world.game->ChoosenTuiles().front();
    // Taken before the press, so that the check at the end would notice the row tile being dealt
    // out with the others.
    const engine::Vec3 rowPlace = inRow->Rect().LocalPosition();
    world.Press(world.game->_LoupesButton);
    EXPECT_FALSE(world.game->_LoupesButton->IsInteractable());
    // The button stays locked while the tiles are dealt, so its unlocking serves as the end
    // signal. The short wait after it lets positions settle before they are compared within 0.01.
    ASSERT_TRUE(world.FramesUntil([&] { return world.game->_LoupesButton->IsInteractable(); }));
    world.Seconds(0.3);
    EXPECT_EQ(inRow->Rect().LocalPosition(), rowPlace);
    for (Tuile* tile : world.game->Tiles()->Tuiles()) {
        if (tile == inRow) continue;
        EXPECT_EQ(tile->gameObject()->Parent(), tile->Container);
        EXPECT_NEAR(tile->Rect().LocalPosition().x, tile->CoordonateGrid.x, 0.01f) << tile->Text();
        EXPECT_NEAR(tile->Rect().LocalPosition().y, tile->CoordonateGrid.y, 0.01f) << tile->Text();
    }
}

// [Video clue and chrono]

class VideoClueTest : public JokersTest {
protected:
    // Reads the label on screen, which may be frozen or hold a level number, unlike ChronoText(),
    // which formats a given time.
    std::string ChronoShown() const { return world.game->_Chrono->text(); }
};

TEST_F(VideoClueTest, WatchedVideoPlaysATileAndItsTimeIsNotCounted) {
    world.FakeAds().SetRewardedAvailable(true);
    ASSERT_TRUE(Start(Mode::Tournament, 0));
    const int64_t start = world.game->StartTimeChrono();
    world.Press(world.game->_IndiceVideoButton);
    EXPECT_TRUE(world.game->GelChrono());
    const std::string frozen = ChronoShown();
    // The clock runs on for 20 s while the label stands still. The reward then moves the start
    // time forward by about 20000 ms, so that now minus start leaves the video out. The 50 ms
    // margin, three frames, absorbs the frames run by the press.
    world.Seconds(20);
    EXPECT_EQ(ChronoShown(), frozen);
    world.FakeAds().GrantReward();
    world.FakeAds().CloseRewardedVideo();
    EXPECT_FALSE(world.game->GelChrono());
    EXPECT_EQ(world.game->ChoosenTuiles().size(), 1u);
    EXPECT_EQ(world.game->CountIndiceVideo(), 1);
    EXPECT_NEAR(static_cast<double>(world.game->StartTimeChrono() - start), 20000, 50);
    world.Frames(2);
    EXPECT_NE(ChronoShown(), frozen);
}

TEST_F(VideoClueTest, VideoClosedWithoutRewardThawsTheDisplayAndGivesNothing) {
    world.FakeAds().SetRewardedAvailable(true);
    ASSERT_TRUE(Start(Mode::Tournament, 0));
    const int64_t start = world.game->StartTimeChrono();
    world.Press(world.game->_IndiceVideoButton);
    ASSERT_TRUE(world.game->GelChrono());
    world.Seconds(3);
    world.FakeAds().CloseRewardedVideo();
    EXPECT_FALSE(world.game->GelChrono());
    // Read right after the close, so a different text one second later proves that the chrono runs
    // again and did not merely jump once.
    const std::string shown = ChronoShown();
    world.Seconds(1);
    EXPECT_NE(ChronoShown(), shown);
    EXPECT_TRUE(world.game->ChoosenTuiles().empty());
    EXPECT_EQ(world.game->CountIndiceVideo(), 2);
    // The video time counts when nothing was granted.
    EXPECT_EQ(world.game->StartTimeChrono(), start);
}

// The tests above see the chrono thaw when the video closes. With no video there is no close to
// wait for, so freezing on the press would leave the chrono stuck.
TEST_F(VideoClueTest, NoVideoToShowLeavesTheChronoRunning) {
    world.FakeAds().SetRewardedAvailable(false);
    ASSERT_TRUE(Start(Mode::Tournament, 0));
    world.Press(world.game->_IndiceVideoButton);
    EXPECT_FALSE(world.game->GelChrono());
    EXPECT_TRUE(world.FakeAds().rewardedShows.empty());
}

TEST_F(VideoClueTest, TheLastVideoClueDimsItsButtonUntilTheNextGame) {
    world.FakeAds().SetRewardedAvailable(true);
    ASSERT_TRUE(Start(Mode::Solo, 3));
    engine::Button* video = world.game->_IndiceVideoButton;
    auto* group = video->gameObject()->GetComponent<engine::CanvasGroup>();
    // A game gives two video clues, and the reward alone uses one up. Waiting for idle lets the
    // played tile land before the next press.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(video->IsInteractable());
        world.Press(video);
        world.FakeAds().GrantReward();
        world.FramesUntil([this] { return world.Idle(); });
    }
    world.Seconds(0.3);
    EXPECT_EQ(world.game->CountIndiceVideo(), 0);
    EXPECT_FALSE(video->IsInteractable());
    EXPECT_FLOAT_EQ(group->alpha, 0.4f);

    // A new game restores both the count and the button, which is the same object as before, so
    // the pointers taken above stay usable.
    ASSERT_TRUE(Start(Mode::Solo, 3));
    EXPECT_TRUE(video->IsInteractable());
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(VideoClueTest, ChronoTextDropsTheHoursAndShowsNoLeadingZeros) {
    const struct {
        int64_t ms;
        const char* text;
    } cases[] = {
        {0, "0:0:<size=80%>0"},
        {83004, "1:23:<size=80%>4"},
        {59999, "0:59:<size=80%>999"},
        {3605000, "0:5:<size=80%>0"},
        {-20, "0:0:<size=80%>0"},
    };
    // 83004 ms is 1 min 23 s and 4 ms, shown as 4 and not 004. 3605000 ms is 1 h 0 min 5 s, and
    // the hour is dropped. A negative time shows as zero.
    for (const auto& c : cases) EXPECT_EQ(world.game->ChronoText(c.ms), c.text) << c.ms;
}

TEST_F(VideoClueTest, TournamentShowsTheRunningChronoAndSoloTheLevelNumber) {
    ASSERT_TRUE(Start(Mode::Solo, 4));
    world.Seconds(2);
    EXPECT_EQ(ChronoShown(), "#4");
    EXPECT_FALSE(world.game->HasChrono());

    ASSERT_TRUE(Start(Mode::Tournament, 0));
    // The first tournament game waits for its explanation before timing.
    ASSERT_TRUE(world.game->HasChrono());
    world.Seconds(2);
    // An exact match is possible because the test clock moves only inside Frames(), before the
    // scene updates, so no time passes between the last redraw and this line. The next check rules
    // out both sides being stuck at zero.
    EXPECT_EQ(ChronoShown(), world.game->ChronoText(engine::Clock::UnixMs() - world.game->StartTimeChrono()));
    EXPECT_NE(ChronoShown(), "0:0:<size=80%>0");
}

// A text showing a stock, as the views place them.
template <class Counter>
engine::Text* MakeCounter(engine::Scene& s) {
    engine::GameObject* go = s.CreateObject("Counter");
    engine::Text* text = go->AddComponent<engine::Text>();
    // The counter is given no reference to the text; the two are tied only by sitting on the same
    // object.
    go->AddComponent<Counter>();
    return text;
}

// The stock counters shown beside the jokers elsewhere on screen.
TEST(StockUpdateTest, EachCounterFollowsItsOwnStock) {
    GameTestScene env;
    engine::Scene& s = *env.scene;
    s.BeginBuild();
    auto* store = s.CreateObject("Store")->AddComponent<StoreManager>();
    engine::Text* clues = MakeCounter<IndiceUpdate>(s);
    engine::Text* lives = MakeCounter<LifeUpdate>(s);
    engine::Text* trashes = MakeCounter<TrashUpdate>(s);
    s.EndBuild();
    // Lives are added before the first frame and must show once it has run. The later changes are
    // read with no frame in between, so the counters have to update during the store call.
    // Different amounts would expose a counter following the wrong stock.
    store->AddOrUseLife(2);
    env.Frames(1);
    EXPECT_EQ(clues->text(), "0");
    EXPECT_EQ(lives->text(), "2");
    EXPECT_EQ(trashes->text(), "0");

    store->AddOrUseIndice(3);
    store->AddOrUseTrash(1);
    store->AddOrUseLife(-1);
    EXPECT_EQ(clues->text(), "3");
    EXPECT_EQ(lives->text(), "1");
    EXPECT_EQ(trashes->text(), "1");
}

// Tournament records as the level-content host sends them.
TEST(TournamentRecordTest, MembersLeftOutKeepTheirDefaults) {
    std::string error;
    const auto list = TournamentBO::ListFromJson(R"([
        {"tournament_id": 7, "end_date": 1700000000, "closed": 1, "answer_count": 3,
         "list": {"answers": ["PA ,RIS"], "id": "t7", "language": "fr", "title": "Capitales"},
         "ranking": [{"u": "Ana", "r": 1, "s": 10000, "a": 3}, {"u": "Bo"}]},
        {}
    ])",
                                                 error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->size(), 2u);
    const TournamentBO& t = (*list)[0];
    EXPECT_EQ(t.tournament_id, 7);
    EXPECT_EQ(t.end_date, 1700000000);
    EXPECT_EQ(t.closed, 1);
    EXPECT_EQ(t.answer_count, 3);
    // From here on some members are absent from the JSON: start_date and lives_count on the
    // record, and the score of the second ranking entry. Defaults therefore apply per member at
    // each depth, not only to a wholly empty record.
    EXPECT_EQ(t.start_date, 1623405788);
    EXPECT_EQ(t.lives_count, 2);
    ASSERT_TRUE(t.list);
    EXPECT_EQ(t.list->language, "fr");
    ASSERT_EQ(t.ranking.size(), 2u);
    EXPECT_EQ(t.ranking[1].u, "Bo");
    EXPECT_EQ(t.ranking[1].s, 9542000);

    // An empty object is accepted as a full record of defaults. Only the answer list has none, so
    // it stays unset and must be tested before use.
    const TournamentBO& d = (*list)[1];
    EXPECT_EQ(d.tournament_id, 10);
    EXPECT_EQ(d.background_color, "#01edd8");
    EXPECT_EQ(d.coin_cost, 50);
    EXPECT_EQ(d.free_try_count, 4);
    EXPECT_EQ(d.fake_tile_count, 10);
    EXPECT_FALSE(d.list);
    EXPECT_TRUE(d.ranking.empty());
}

TEST(TournamentRecordTest, BrokenDocumentsSayWhere) {
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"not json", "not JSON"},
        {R"({"tournament_id": 1})", "expected an array"},
        {R"([{"lives_count": "two"}])", "[0].lives_count"},
        {R"([{}, {"ranking": [{"s": 1.5}]}])", "[1].ranking[0].s"},
    };
    for (const auto& c : cases) {
        std::string error;
        // One bad member fails the whole document: in the last case the first record is valid, yet
        // nothing is returned. The error gives the path by zero-based index, and matching a part
        // of it leaves the rest of the wording free to change.
        EXPECT_FALSE(TournamentBO::ListFromJson(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace zorvic::test
