/*
 * Checks the home screen card that presents one tournament: its title, prize, countdown, state
 * text and the player's own row. A local test server delivers four tournaments, one per state of
 * interest, and the online world loads them before the card is built by hand with plain scene
 * objects. Show turns a tournament id into the carousel position that the card expects. The
 * countdown test then moves the clock and lets the card change state without filling it again.
 */
#include <gtest/gtest.h>

#include "game/online/HomeTournamentCarouselElement.h"
#include "game/online/OnlineWorld.h"
#include "game/common/PreferenceKeys.h"
#include "harness/TestHttpServer.h"

namespace zorvic::test {
namespace {

using Card = HomeTournamentCarouselElement;

// One English tournament of the list; the player "Me" holds rank `ownRank`.
nlohmann::json Tournament(int id, int end, int closed, int ownRank) {
    // Five rows with rising ranks and times. The player's name replaces the one at `ownRank`; a
    // rank outside 1 to 5 would leave the player out.
    nlohmann::json ranking = nlohmann::json::array();
    for (int r = 1; r <= 5; ++r)
        ranking.push_back({{"u", r == ownRank ? "Me" : "P" + std::to_string(r)}, {"r", r}, {"s", 60000 + r}, {"a", 1}});
    return {{"tournament_id", id}, {"end_date", end}, {"closed", closed}, {"coin_cost", 50},
            {"background_color", "#0000ff"},
            {"list", {{"id", "l"}, {"language", "en"}, {"answers", {"A", "B"}}, {"title", "Long"}, {"titleShort", "Short"}}},
            {"ranking", ranking}};
}

class HomeTournamentCarouselElementTest : public ::testing::Test {
protected:
    // Must stay above the world, which takes the server's address when it is constructed; members
    // are built in the order of declaration.
    TestHttpServer server;
    OnlineWorld world{server.BaseUrl()};
    Card* card = nullptr;

    void SetUp() override {
        // The name has to be the one used in the rankings, since that is how the card recognises
        // the player's row. The id is the one in the user route below.
        Prefs::Set(PrefKey::UserName, "Me");
        Prefs::Set(PrefKey::Uuid, "U-1");
        // The end dates lie around the test time: 1 and 2 are still open, 3 is over and closed, 4
        // is over but not yet closed. 93784 s is 86400 + 7200 + 180 + 4, or 1 day 2 h 3 min 4 s.
        server.Route("GET", "/zorvic/tournaments.json",
                     {200, nlohmann::json::array({Tournament(1, kNow + 93784, 0, 4), Tournament(2, kNow + 600, 0, 3),
                                                  Tournament(3, kNow - 100, 1, 4), Tournament(4, kNow - 10, 0, 2)})
                               .dump()});
        server.Route("GET", "/zorvic/user/U-1/info", {200, R"({"rewards":[],"scores":[]})"});
        // The card reads the world's data when it is filled, so the list must have arrived before
        // any test begins.
        ASSERT_TRUE(world.AwaitUpdate(world.tournaments->UpdateData()));

        world.env.scene->BeginBuild();
        engine::GameObject* go = world.env.scene->CreateObject("card");
        card = go->AddComponent<Card>();
        const auto text = [&](const char* name) { return world.env.scene->CreateObject(name, go)->AddComponent<engine::Text>(); };
        card->_Title = text("title");
        card->_CountDown = text("countdown");
        // The timer object is the one that carries the countdown text, so hiding it hides the text
        // as well.
        card->_Timer = card->_CountDown->gameObject();
        card->_TextTournamentEndNotClose = world.env.scene->CreateObject("ended", go);
        card->_TextTournamentClose = world.env.scene->CreateObject("closed", go);
        card->_CoinFirstText = text("prize");
        card->_CoinsFirst = card->_CoinFirstText->gameObject();
        engine::GameObject* own = world.env.scene->CreateObject("own", go);
        card->_PlayerRank = own->AddComponent<ListGroupElementTournament>();
        card->_PlayerRank->_graphic = own->AddComponent<engine::Image>();
        world.env.scene->EndBuild();
        world.env.Frames(1);
    }
    // The card filled for the tournament with this id.
    void Show(int id) {
        // The carousel keeps ids per language, and the card wants an index into that list.
        // Searching for the id keeps the tests independent of the order of the list.
        const std::vector<int>& ids = world.tournaments->TournamentCarouselleByLanguage().at("en");
        const auto at = std::find(ids.begin(), ids.end(), id);
        ASSERT_NE(at, ids.end());
        ASSERT_TRUE(card->Initialisation(static_cast<int>(at - ids.begin())));
    }
    bool Shown(engine::GameObject* go) const { return go->activeSelf(); }
};

TEST_F(HomeTournamentCarouselElementTest, CountDownWritesEveryPartInTheTranslatedFormats) {
    // The first format wraps the finished text and the others write one part each, so a
    // translation can change both units and surroundings.
    const Card::CountDownFormats formats{"{0}", "{0}d ", "{0}h ", "{0}m ", "{0}s"};
    // Parts that are zero are still written, and days have no upper limit: 86400 * 12 + 3600 * 23
    // gives "12d 23h 0m 0s".
    const std::pair<int64_t, const char*> cases[] = {
        {93784, "1d 2h 3m 4s"}, {0, "0d 0h 0m 0s"}, {59, "0d 0h 0m 59s"}, {86400 * 12 + 3600 * 23, "12d 23h 0m 0s"}};
    for (auto [remaining, expected] : cases) EXPECT_EQ(Card::CountDownText(remaining, formats), expected) << remaining;
}

TEST_F(HomeTournamentCarouselElementTest, CardShowsItsStatePrizeAndOwnRow) {
    const struct {
        int id;
        bool timer, ended, closed, ownRow;
    } cases[] = {
        {1, true, false, false, true},    // open, the player 4th
        {2, true, false, false, false},   // open, the player 3rd: on the podium, no own row
        {3, false, false, true, true},    // closed without reward
        {4, false, true, false, false},   // ended, results pending
    };
    // One card goes through all the cases, so each state must also hide what the one before had
    // shown.
    for (const auto& c : cases) {
        Show(c.id);
        EXPECT_EQ(card->_Title->text(), "Short") << c.id;
        EXPECT_EQ(card->_Title->color, (engine::Color{0, 0, 1, 1})) << c.id;
        EXPECT_EQ(Shown(card->_Timer), c.timer) << c.id;
        EXPECT_EQ(card->HasTimer(), c.timer) << c.id;
        EXPECT_EQ(Shown(card->_TextTournamentEndNotClose), c.ended) << c.id;
        EXPECT_EQ(Shown(card->_TextTournamentClose), c.closed) << c.id;
        // The first prize is what the server pays the winner: 6 x the entry cost.
        EXPECT_EQ(card->_CoinFirstText->text(), "300") << c.id;
        // The own row shows only for a player below the first three places: ranks 3 and 2 hide it,
        // rank 4 shows it.
        EXPECT_EQ(Shown(card->_PlayerRank->gameObject()), c.ownRow) << c.id;
        if (c.ownRow) {
            EXPECT_EQ(card->_PlayerRank->_graphic->color, (engine::Color{0, 0, 1, 1})) << c.id;
        }
    }
}

TEST_F(HomeTournamentCarouselElementTest, CountDownRunsAndSwitchesToTheEndedTextByItself) {
    Show(1);
    EXPECT_EQ(card->_CountDown->text(), "Ends in 1d 2h 3m 4s");
    // Leaves 61 s on the clock, which must read as one minute and one second.
    engine::Clock::Advance(93784 - 61);
    world.env.Frames(1);
    EXPECT_EQ(card->_CountDown->text(), "Ends in 0d 0h 1m 1s");
    // Exactly zero seconds remain now and the countdown still shows; the switch comes one second
    // later, once the end has passed.
    engine::Clock::Advance(61);
    world.env.Frames(1);
    EXPECT_TRUE(Shown(card->_Timer));
    engine::Clock::Advance(1);
    world.env.Frames(1);
    EXPECT_FALSE(Shown(card->_Timer));
    EXPECT_TRUE(Shown(card->_TextTournamentEndNotClose));
    EXPECT_FALSE(card->HasTimer());
}

}  // namespace
}  // namespace zorvic::test
