/*
 * Drives the settings view by taps and checks that the SettingsManagers getters, the stored
 * preferences and the objects on screen agree afterwards. Nearly all the tests follow one path:
 * build a harness from chosen stored values, open the view through the game controller, run five
 * frames so that it is up, then tap or read. The debug flag and the addresses behind the links
 * belong to the setup, so they have to be chosen before the harness is built. The last test leaves
 * the view closed and checks the harness's fresh start instead.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Shell.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/presentation/ButtonSetting.h"
#include "game/presentation/VersionText.h"
#include "game/presentation/SoundManagers.h"
#include "game/root/DebugManager.h"
#include "game/root/GameController.h"
#include "game/common/GameSettings.h"
#include "game/common/PreferenceKeys.h"
#include "game/root/SettingsManagers.h"
#include "game/store/StoreManager.h"
#include "harness/GameHarness.h"

namespace zorvic::test {
namespace {

// Sound goes through a full off and on cycle because Mute is a separate value that must be the
// opposite of the switch after each tap. Vibration and notification get one tap each and must end
// off.
TEST(SettingsPanelTest, SwitchesFlipTheirValuesAndSoundTwiceRestoresMute) {
    GameHarness game(GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}}));
    SettingsManagers& settings = *game.Game().settings;
    game.Game().gameController->OpenSetting();
    game.RunFrames(5);
    ASSERT_EQ(game.ViewName(), "Settings");
    EXPECT_FALSE(SoundManagers::Instance()->Mute);

    game.Tap(settings._SoundButton->gameObject());
    game.RunFrames(20);
    EXPECT_FALSE(settings.SoundAvailable());
    EXPECT_TRUE(SoundManagers::Instance()->Mute);
    game.Tap(settings._SoundButton->gameObject());
    game.RunFrames(20);
    EXPECT_TRUE(settings.SoundAvailable());
    // The preference is read besides the getter: on is stored as 1, so a switch that changed only
    // inside SettingsManagers would fail here.
    EXPECT_EQ(Prefs::Get(PrefKey::SoundSettings), 1);
    EXPECT_FALSE(SoundManagers::Instance()->Mute);

    game.Tap(settings._vibrationButton->gameObject());
    game.Tap(settings._notificationButton->gameObject());
    game.RunFrames(20);
    EXPECT_FALSE(settings.VibrationAvailable());
    EXPECT_FALSE(settings.NotificationAvailable());
}

TEST(SettingsPanelTest, LinksOpenThroughTheShell) {
    auto setup = GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}});
    // The test brings its own addresses, so the expected strings below don't depend on the
    // settings the game ships with.
    setup.settings = {{"privacyPage", "https://example.test/zorvic/privacy"},
                      {"supportEmail", "help@zorvic.test"},
                      {"productWebSite", "https://example.test/zorvic/"}};
    GameHarness game(setup);
    std::vector<std::string> opened;
    // The hook records each address in the order of the taps, which is what ties opened[0], [1]
    // and [2] to privacy, contact and web site.
    engine::Shell::SetOpenHook([&](const std::string& url) { opened.push_back(url); });
    SettingsManagers& settings = *game.Game().settings;
    game.Game().gameController->OpenSetting();
    game.RunFrames(5);
    game.Tap(settings._PrivacyButton);
    game.Tap(settings._ContactButton);
    game.Tap(settings._View->Find("WebSiteButton"));
    // The hook is set on Shell itself, not on this game, and refers to the local vector, so it is
    // cleared before that vector goes away.
    engine::Shell::SetOpenHook({});
    // Fatal on purpose: the indexing below needs three entries.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "https://example.test/zorvic/privacy");
    // rfind with position 0 can match only at the start, so this is a prefix test. What follows
    // the question mark is left open.
    EXPECT_EQ(opened[1].rfind("mailto:help@zorvic.test?", 0), 0u);
    EXPECT_EQ(opened[2], "https://example.test/zorvic/");
    game.Tap(settings._CloseButton);
    EXPECT_NE(game.ViewName(), "Settings");
}

TEST(SettingsPanelTest, EachSwitchShowsItsStoredValueAfterEveryTap) {
    GameHarness game(GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}}));
    SettingsManagers& settings = *game.Game().settings;
    game.Game().gameController->OpenSetting();
    game.RunFrames(5);
    // Pairs a button with a way to read its value afresh, so one loop can serve all three
    // switches.
    struct Switch {
        ButtonSetting* button;
        std::function<bool()> stored;
    };
    const Switch switches[] = {{settings._SoundButton, [&] { return Prefs::Get(PrefKey::SoundSettings) == 1; }},
                               {settings._vibrationButton, [&] { return settings.VibrationAvailable(); }},
                               {settings._notificationButton, [&] { return settings.NotificationAvailable(); }}};
    for (const Switch& s : switches) {
        // Two taps cover both directions, for example on to off and back to on. The value is read
        // again before each tap, so the starting state doesn't matter.
        for (int tap = 0; tap < 2; ++tap) {
            const bool before = s.stored();
            game.Tap(s.button->gameObject());
            game.RunFrames(20);
            EXPECT_NE(s.stored(), before);
            // The knob is the button's first child. Its local x is above 0 when the switch is on;
            // 0 or less counts as off.
            const float knobX = s.button->gameObject()->Child(0)->Transform().LocalPosition().x;
            EXPECT_EQ(knobX > 0, s.stored()) << s.button->gameObject()->Parent()->name() << " tap " << tap;
        }
    }
}

TEST(SettingsPanelTest, TheDebugAreaShowsOnlyWithTheDebugFlag) {
    for (const bool debug : {false, true}) {
        auto setup = GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}});
        setup.debug = debug;
        GameHarness game(setup);
        game.Game().gameController->OpenSetting();
        game.RunFrames(5);
        // Compared with the flag itself, so one line expects the area hidden in the first round
        // and shown in the second. The version label must be there in both.
        EXPECT_EQ(game.Game().settings->_DEBUG->activeInHierarchy(), debug);
        EXPECT_NE(game.FindByText(VersionText::Label()), nullptr);
    }
}

TEST(SettingsPanelTest, TheDebugToolsForgetSwitchAndClearTheStoredValues) {
    // The steps below build on each other: the stored player is shown, forgotten, replaced by the
    // test player, and at last everything is cleared.
    auto setup = GameHarness::Setup::Stored({{"CurrentLevelIndex", 12}, {"ZORVIC", 0}, {"PIECE", 300}});
    setup.strings = {{"USERNAME", "Ana"}, {"UUID", "ABC"}};
    setup.debug = true;
    GameHarness game(setup);
    game.Game().gameController->OpenSetting();
    game.RunFrames(5);
    engine::GameObject* area = game.Game().settings->_DEBUG;
    DebugManager& debug = *area->GetComponent<DebugManager>();
    EXPECT_EQ(debug._PlayerName->text(), "Player Name : Ana");
    EXPECT_EQ(debug._PlayerUUID->text(), "Player UUID : ABC");

    game.Tap(area->Find("PlayerResetButton"));
    EXPECT_EQ(debug._PlayerName->text(), "Player Name : ");
    EXPECT_EQ(Prefs::Get(PrefKey::Uuid), "");

    game.Tap(area->Find("PlayerDebugButton"));
    EXPECT_EQ(Prefs::Get(PrefKey::UserName), "Oskerin3");
    // The expected id is read from GameSettings, not spelled out, so the test follows a change of
    // that setting.
    EXPECT_EQ(Prefs::Get(PrefKey::Uuid), GameSettings::String("testPlayerUuid"));
    EXPECT_EQ(debug._PlayerUUID->text(), "Player UUID : " + GameSettings::String("testPlayerUuid"));

    game.Tap(area->Find("ResetButton"));
    EXPECT_EQ(game.Game().storeManager->Pieces(), 0);
    // HasKey tells a removed key from one written back as 0, which a plain read might not.
    EXPECT_FALSE(engine::PreferenceStore::Instance().HasKey("CurrentLevelIndex"));
    EXPECT_EQ(debug._PlayerName->text(), "Player Name : ");
}

TEST(SettingsPanelTest, TheTestManagerStartsTheGameAsOnAFreshInstall) {
    // Progress and coins are stored first, so that their absence afterwards shows StartFresh
    // cleared them.
    GameHarness game(GameHarness::Setup::Stored({{"CurrentLevelIndex", 12}, {"PIECE", 300}}));
    game.StartFresh();
    EXPECT_EQ(game.Game().storeManager->Pieces(), 0);
    EXPECT_FALSE(engine::PreferenceStore::Instance().HasKey("CurrentLevelIndex"));
}

}  // namespace
}  // namespace zorvic::test
