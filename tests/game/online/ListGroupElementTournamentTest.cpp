/*
 * Checks one row of a tournament ranking: the time format, the choice of text colour and the
 * filling from a tournament. The fixture builds the row with its texts and images by hand, then
 * gives it a ranking of five entries in which the player comes last. Initialize fills the row from
 * given values, while Initialisation looks an entry up by its index in the row's tournament and
 * fails when there is none.
 */
#include <gtest/gtest.h>

#include "game/GameTestScene.h"
#include "game/online/AvatarsSO.h"
#include "game/online/ListGroupElementTournament.h"
#include "game/online/TournamentManager.h"
#include "game/presentation/ColorUtils.h"
#include "game/common/PreferenceKeys.h"

namespace zorvic::test {
namespace {

class ListGroupElementTournamentTest : public ::testing::Test {
protected:
    GameTestScene env;
    AvatarsSO avatars;
    TournamentManager* manager = nullptr;
    ListGroupElementTournament* row = nullptr;

    void SetUp() override {
        // Supplies the podium colours, so it has to exist before a row is filled from a
        // tournament.
        manager = env.scene->CreateObject("services")->AddComponent<TournamentManager>();
        engine::GameObject* go = env.scene->CreateObject("row");
        row = go->AddComponent<ListGroupElementTournament>();
        row->_graphic = go->AddComponent<engine::Image>();
        row->_rankText = env.scene->CreateObject("rank", go)->AddComponent<engine::Text>();
        row->_pseudoText = env.scene->CreateObject("pseudo", go)->AddComponent<engine::Text>();
        row->_timeText = env.scene->CreateObject("time", go)->AddComponent<engine::Text>();
        row->_avatar = env.scene->CreateObject("avatar", go)->AddComponent<engine::Image>();
        // The numbers have a gap on purpose: avatar 3 sits at index 1, so a lookup by position
        // instead of by name would fail.
        avatars._avatars = {"avatar-1", "avatar-3"};
        row->_avatarsSO = &avatars;
        Prefs::Set(PrefKey::UserName, "Me");
        TournamentBO t;
        t.background_color = "#0000ff";
        t.ranking = {{"A", 1, 5000, 3}, {"B", 2, 6000, 1}, {"C", 3, 7000, 1}, {"D", 4, 83004, 2}, {"Me", 5, 90000, 3}};
        row->Tournament = t;
    }
};

TEST_F(ListGroupElementTournamentTest, TimesShowMinutesSecondsAndSmallMilliseconds) {
    // Minutes are not turned into hours: 3723004 ms is 62 * 60000 + 3004, hence 62:03 and 004.
    // Seconds and milliseconds are padded with zeros, and a negative time shows as zero.
    const std::pair<int64_t, const char*> cases[] = {
        {83004, "1:23.<size=80%>004"}, {0, "0:00.<size=80%>000"}, {65900, "1:05.<size=80%>900"},
        {3723004, "62:03.<size=80%>004"}, {59999, "0:59.<size=80%>999"}, {-5, "0:00.<size=80%>000"},
    };
    for (auto [ms, text] : cases) EXPECT_EQ(ListGroupElementTournament::FormatTime(ms), text) << ms;
}

TEST_F(ListGroupElementTournamentTest, TextIsBlackOnLightBackgroundsAndWhiteOnDarkOnes) {
    EXPECT_TRUE(ColorUtils::ShouldBeDark(engine::Color::White()));
    EXPECT_FALSE(ColorUtils::ShouldBeDark({0, 0, 1, 1}));
    // No background is given here, and the default one counts as light.
    row->Initialize("7", "Zed", 1000, 1);
    EXPECT_EQ(row->_rankText->color, engine::Color::Black());
    row->Initialize("7", "Zed", 1000, 1, {0, 0, 1, 1});
    EXPECT_EQ(row->_pseudoText->color, engine::Color::White());
}

TEST_F(ListGroupElementTournamentTest, RowsTakeThePodiumColoursAndThePlayersRowTheTournamentColour) {
    // `id` is an index from zero, so the rank shown is one higher. Entry 3 has avatar 2, for which
    // there is no picture.
    const struct {
        int id;
        engine::Color background;
        const char* time;
        const char* avatar;
    } cases[] = {
        {0, manager->ColorFirst(), "0:05.<size=80%>000", "avatar-3"},
        {1, manager->ColorSecond(), "0:06.<size=80%>000", "avatar-1"},
        {2, manager->ColorThird(), "0:07.<size=80%>000", "avatar-1"},
        {3, engine::Color::White(), "1:23.<size=80%>004", ""},
        {4, {0, 0, 1, 1}, "1:30.<size=80%>000", "avatar-3"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(row->Initialisation(c.id)) << c.id;
        EXPECT_EQ(row->_graphic->color, c.background) << c.id;
        EXPECT_EQ(row->_rankText->text(), std::to_string(c.id + 1));
        EXPECT_EQ(row->_timeText->text(), c.time) << c.id;
        EXPECT_EQ(row->_avatar->sprite, c.avatar) << c.id;
        // The avatar object is hidden when no picture is found. The same row is used throughout,
        // so the last case must show it again after the one before.
        EXPECT_EQ(row->_avatar->gameObject()->activeSelf(), *c.avatar != '\0') << c.id;
    }
    // Five entries end at index 4, so 5 is the first invalid index.
    EXPECT_FALSE(row->Initialisation(5));
    row->Tournament.reset();
    EXPECT_FALSE(row->Initialisation(0));
}

}  // namespace
}  // namespace zorvic::test
