#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/PopupGameOver.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupManager.h"
#include "game/root/GameController.h"
#include "game/root/SettingsManagers.h"
#include "game/common/LocalizationManager.h"
#include "harness/GameHarness.h"

namespace zorvic::test {
namespace {

// A caption the layout had to shrink below this share of its size no longer
// reads as the same button as its neighbours.
constexpr float kSmallestCaptionShare = 0.6f;

std::string Tr(const std::string& path) { return LocalizationManager::GetString(path); }

// What is wrong with the captions of the buttons on screen: a text that spills
// out of its button even at its smallest size, or one shrunk out of reading.
std::vector<std::string> CaptionProblems(engine::Scene& scene) {
    std::vector<std::string> problems;
    for (engine::Button* button : scene.FindObjectsOfType<engine::Button>()) {
        std::vector<engine::Text*> captions;
        button->gameObject()->GetComponentsInChildren(captions);
        for (const engine::Text* caption : captions) {
            if (caption->text().empty()) continue;
            const engine::Vec2 box = caption->transform().Size();
            const auto laid = engine::TextLayout::Build(engine::TextLayoutParams::Of(*caption, box));
            const std::string what = button->gameObject()->name() + " \"" + caption->text() + "\"";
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

// Renders the screens that carry buttons, in every language the game picks (a
// device in Portugal reads "pt" as the game looks only at the language), and
// checks that every button caption fits its button. With ZORVIC_SCREENS_DIR set,
// the PNGs are kept there for a person to look at; otherwise they go to the
// test's data folder.
TEST(ScreensTest, EveryMainScreenRendersWithWholeButtonCaptionsInEveryLanguage) {
    for (const char* lang : {"en", "fr", "es", "it", "de", "pt"}) {
        SCOPED_TRACE(lang);
        auto setup = GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}, {"PIECE", 1250}});
        setup.lang = lang;
        GameHarness game(setup);
        const char* dirEnv = std::getenv("ZORVIC_SCREENS_DIR");
        std::string dir = dirEnv ? dirEnv : game.DataDir();
        std::filesystem::create_directories(dir);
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
            {"game_over", [&] { gameOver.Activate(40); }},
            {"win",
             [&] {
                 gameOver.UnActivate();
                 gc.OpenWinSoloView(10);
             }},
            {"bonus_video", [&] { PopupManager::Instance()->OpenBonusVideo(); }},
        };
        for (const Screen& s : screens) {
            SCOPED_TRACE(s.name);
            s.open();
            game.RunFrames(90);
            std::string path = dir + "/" + s.name + "_" + lang + ".png";
            EXPECT_TRUE(game.Screenshot(path)) << path;
            for (const std::string& problem : CaptionProblems(game.Scene())) ADD_FAILURE() << problem;
        }
    }
}

}  // namespace
}  // namespace zorvic::test
