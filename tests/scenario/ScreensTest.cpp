#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/PopupGameOver.h"
#include "game/online/HomeTournamentManager.h"
#include "game/online/PlayerManager.h"
#include "game/online/TournamentManager.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupManager.h"
#include "game/root/GameController.h"
#include "game/root/SettingsManagers.h"
#include "game/common/LocalizationManager.h"
#include "harness/GameHarness.h"
#include "harness/LoopbackGame.h"

namespace zorvic::test {
namespace {

// A caption the layout had to shrink below this share of its size no longer
// reads as the same button as its neighbours.
constexpr float kSmallestCaptionShare = 0.6f;

std::string Tr(const std::string& path) { return LocalizationManager::GetString(path); }

struct Rect {
    float left, bottom, right, top;
    bool Overlaps(const Rect& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

Rect WorldRect(const engine::RectTransform& t) {
    const auto corners = t.WorldCorners();
    Rect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const engine::Vec2& c : corners) {
        r.left = std::min(r.left, c.x);
        r.right = std::max(r.right, c.x);
        r.bottom = std::min(r.bottom, c.y);
        r.top = std::max(r.top, c.y);
    }
    return r;
}

// The part of its box that a laid-out text covers, placed by its alignment.
Rect TextBlock(const engine::Text& text, engine::Vec2 laid) {
    Rect r = WorldRect(text.transform());
    const engine::Vec2 box = text.transform().Size();
    const float scale = (r.right - r.left) / std::max(1.0f, box.x);
    const float width = laid.x * scale;
    const float height = laid.y * scale;
    const int align = static_cast<int>(text.alignment);  // rows: top, middle, bottom; columns: left, centre, right
    const float across = align % 3 == 0 ? r.left : align % 3 == 1 ? (r.left + r.right - width) / 2 : r.right - width;
    const float down = align / 3 == 0 ? r.top - height : align / 3 == 1 ? (r.top + r.bottom - height) / 2 : r.bottom;
    return {across, down, across + width, down + height};
}

// How opaque an object shows, its colour and the opacity groups above it.
float ShownAlpha(const engine::Graphic& graphic) {
    float alpha = graphic.color.a;
    for (const engine::GameObject* go = graphic.gameObject(); go != nullptr; go = go->Parent())
        if (const auto* group = go->GetComponent<engine::CanvasGroup>()) alpha *= group->alpha;
    return alpha;
}

// A shape over a good part of a line hides words; one that only grazes the
// text's box (a badge on a corner) does not.
bool Hides(const Rect& shape, const Rect& text, float lineHeight) {
    if (!shape.Overlaps(text)) return false;
    const float down = std::min(shape.top, text.top) - std::max(shape.bottom, text.bottom);
    const float across = std::min(shape.right, text.right) - std::max(shape.left, text.left);
    return down > lineHeight * 0.3f && across > lineHeight * 0.3f;
}

// An icon drawn as a sprite alone: badges (a stock count) sit on it on purpose.
bool IsIconOnly(const std::string& text) { return text.rfind("<sprite", 0) == 0 && text.back() == '>'; }

// What is wrong with the captions of the buttons on screen: a text that spills
// out of its button even at its smallest size, one shrunk out of reading, or
// one that a shape drawn after it (a price tag) hides.
std::vector<std::string> CaptionProblems(engine::Scene& scene) {
    std::vector<std::string> problems;
    for (engine::Button* button : scene.FindObjectsOfType<engine::Button>()) {
        std::vector<engine::Text*> captions;
        button->gameObject()->GetComponentsInChildren(captions);
        std::vector<engine::Graphic*> graphics;  // in drawing order
        button->gameObject()->GetComponentsInChildren(graphics);
        for (const engine::Text* caption : captions) {
            if (caption->text().empty()) continue;
            const engine::Vec2 box = caption->transform().Size();
            const auto laid = engine::TextLayout::Build(engine::TextLayoutParams::Of(*caption, box));
            const std::string what = button->gameObject()->name() + " \"" + caption->text() + "\"";
            const Rect block = TextBlock(*caption, laid->size);
            const Rect placed = WorldRect(caption->transform());
            const float lineHeight = laid->fontSize * 1.2f * (placed.right - placed.left) / std::max(1.0f, box.x);
            bool after = false;
            for (const engine::Graphic* graphic : graphics) {
                if (graphic == caption) after = true;
                const auto* shape = dynamic_cast<const engine::Image*>(graphic);
                if (!after || shape == nullptr || !shape->gameObject()->activeInHierarchy() || ShownAlpha(*shape) < 0.5f ||
                    ShownAlpha(*caption) < 0.5f)
                    continue;
                if (!IsIconOnly(caption->text()) && Hides(WorldRect(shape->transform()), block, lineHeight))
                    problems.push_back(what + " is hidden under " + shape->gameObject()->name());
            }
            if (laid->size.x > box.x + 1 || laid->size.y > box.y + 1)
                problems.push_back(what + " needs " + std::to_string(laid->size.x) + " x " +
                                   std::to_string(laid->size.y) + " in " + std::to_string(box.x) + " x " +
                                   std::to_string(box.y));
            else if (laid->fontSize < caption->fontSize * kSmallestCaptionShare)
                problems.push_back(what + " shrinks to " + std::to_string(laid->fontSize) + " from " +
                                   std::to_string(caption->fontSize));
        }
    }
    return problems;
}

// The languages the game picks (a device in Portugal reads "pt", as the game
// looks only at the language).
constexpr const char* kLanguages[] = {"en", "fr", "es", "it", "de", "pt"};

// Draws the screen on a small and a large phone and checks its captions on
// each. With ZORVIC_SCREENS_DIR set, the PNGs are kept there for a person to
// look at; otherwise they go to the test's data folder.
void CheckScreen(GameHarness& game, const std::string& name, const std::string& lang) {
    const char* dirEnv = std::getenv("ZORVIC_SCREENS_DIR");
    const std::string dir = dirEnv ? dirEnv : game.DataDir();
    std::filesystem::create_directories(dir);
    const struct {
        int width, height;
    } sizes[] = {{540, 960}, {1080, 1920}};
    for (const auto& size : sizes) {
        const std::string shape = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(shape);
        const std::string path = dir + "/" + name + "_" + lang + "_" + shape + ".png";
        EXPECT_TRUE(game.Screenshot(path, size.width, size.height)) << path;
        for (const std::string& problem : CaptionProblems(game.Scene())) ADD_FAILURE() << problem;
    }
}

// Renders the screens that carry buttons in every language and checks that
// every button caption fits its button.
TEST(ScreensTest, EveryMainScreenRendersWithWholeButtonCaptionsInEveryLanguage) {
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        auto setup = GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}, {"PIECE", 1250}});
        setup.lang = lang;
        GameHarness game(setup);
        GameController& gc = *game.Game().gameController;
        PopupGameOver& gameOver = *game.Game().gamePlay->_PopupGameOver;
        struct Screen {
            const char* name;
            std::function<void()> open;
        };
        const Screen screens[] = {
            {"home", [] {}},
            {"settings", [&] { gc.OpenSetting(); }},
            // The two alerts with the longest buttons: the score that could not be sent
            // (Retry, Later, Contact us) and the tournaments that could not be loaded.
            {"alert_post_score",
             [&] {
                 game.Game().settings->Close();
                 PopupManager::Instance()->Alert()->Alert(
                     Tr("tournament.post-score.error") + "\n" + Tr("tournament.post-score.additional-error"),
                     Tr("tournament.post-score.retry"), [] {}, Tr("tournament.post-score.cancel"),
                     Tr("tournament.post-score.contact-us"), [] {}, [] {});
             }},
            {"alert_tournaments",
             [&] {
                 PopupManager::Instance()->Alert()->Alert(Tr("tournaments.home-error"),
                                                          Tr("tournament.post-score.retry"), [] {},
                                                          Tr("common.cancel"));
             }},
            {"solo_home",
             [&] {
                 game.Tap(PopupManager::Instance()->Alert()->_confirmeButton->gameObject());
                 game.RunFrames(30);
                 PopupManager::Instance()->Close();
                 gc.OpenSoloHome(false);
             }},
            {"level", [&] { gc.LaunchGame(); }},
            // The decoy tutorial of this level closed first, so the popup's own buttons show.
            {"game_over",
             [&] {
                 PopupManager::Instance()->Close();
                 gameOver.Activate(40);
             }},
            {"win",
             [&] {
                 gameOver.UnActivate();
                 gc.OpenWinSoloView(10);
             }},
            {"bonus_video", [&] { PopupManager::Instance()->OpenBonusVideo(); }},
            {"shop",
             [&] {
                 PopupManager::Instance()->Close();
                 gc.OpenBoutique();
             }},
        };
        for (const Screen& s : screens) {
            SCOPED_TRACE(s.name);
            s.open();
            game.RunFrames(90);
            CheckScreen(game, s.name, lang);
        }
    }
}

// The tournament screens, with a tournament of the language served by the
// real server on loopback: the tournament home with its card, the entry view,
// the account view and the result view.
class TournamentScreensTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TournamentScreensTest, RenderWithWholeButtonCaptions) {
    const std::string lang = GetParam();
    LoopbackGame world({{"CurrentLevelIndex", 20}, {"ZORVIC", 0}, {"PIECE", 1250}}, lang);
    GameHarness& game = world.game;
    world.server.CreateTournament(lang, "L001-" + lang, 3 * 86400 + 3600);
    ASSERT_EQ(world.Await(PlayerManager::CreatePLayer("Ann", 1)), ResponseBO::success);
    game.Scene().SendApplicationFocus(true);
    TournamentManager& tournaments = *TournamentManager::Instance();
    ASSERT_TRUE(world.Until([&] { return tournaments.IsInitialize && !tournaments.IsUpdating; }));
    ASSERT_FALSE(tournaments.TournamentCarouselle().empty());
    GameController& gc = *game.Game().gameController;
    struct Screen {
        const char* name;
        std::function<void()> open;
    };
    const Screen screens[] = {
        {"tournament_home",
         [&] {
             gc.OpenTournamentHome();
             ASSERT_TRUE(world.Until([&] { return game.Game().tournamentHome->IsInitialized(); }));
         }},
        {"tournament_entry",
         [&] {
             // The language's own tournament, as its card leads there.
             tournaments.CurrentTournament = tournaments.TournamentCarouselle().front();
             gc.OpenTournamentPreView();
         }},
        // The account view with its welcome tutorial, as a first visit shows it.
        {"account", [&] { gc.OpenAccountView(); }},
        {"tournament_result",
         [&] {
             PopupManager::Instance()->Close();
             gc.OpenWinTournamentView(83000);
         }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        s.open();
        game.RunFrames(90);
        CheckScreen(game, s.name, lang);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TournamentScreensTest, ::testing::ValuesIn(kLanguages));

}  // namespace
}  // namespace zorvic::test
