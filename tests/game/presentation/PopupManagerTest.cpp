/*
 * Drives the popup layer on a bare scene, without the rest of the game. The fixture builds a
 * PopupManager on the canvas and fills its fields with plain objects, so opening and closing can
 * be read from active flags. An alert sits on the same layer, maps up to three labelled buttons to
 * their own actions and closes the layer when one is pressed. The tests press buttons by invoking
 * onClick directly, with no pointer input.
 */
#include <string>
#include <vector>

#include "PresentationScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupManager.h"
#include "game/presentation/PopupUtils.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {
namespace {

using engine::GameObject;

// The scene belongs to the base class, so it exists before this constructor builds on it and is
// destroyed after the raw pointers below are gone.
class PopupTest : public testing::PresentationScene {
protected:
    PopupTest() {
        popups = PopupManager::Build(scene.Canvas());
        GameObject* layer = popups->_popup;
        popups->_bonusVideo = layer->CreateChild("BonusVideo");
        popups->_dailyReward = layer->CreateChild("DailyReward");
        popups->_bonusVideoIntro = layer->CreateChild("BonusVideoIntro");
        // The daily reward opens through this callback, so it has to show the popup itself; it
        // also records the flag of each opening for the tests.
        popups->_dailyRewardActivate = [this](bool isDaily) {
            dailyOpenings.push_back(isDaily);
            popups->_dailyReward->SetActive(true);
        };
        GameObject* overlay = layer->CreateChild("Counters");
        utils = overlay->AddComponent<PopupUtils>();
        for (GameObject** counter : {&utils->_boutique, &utils->_life, &utils->_thrash, &utils->_indices})
            *counter = overlay->CreateChild("Counter");
        // Starts hidden so that the tests can see OpenPopupUtils bring it up.
        overlay->SetActive(false);
        popups->_popupUtils = utils;
        alert = popups->Alert();
    }

    bool Shown(const GameObject* go) const { return go->activeSelf(); }
    bool Shown(const engine::Button* b) const { return b->gameObject()->activeSelf(); }
    static std::string Label(const engine::Button* b) {
        return b->gameObject()->GetComponentInChildren<engine::Text>(true)->text();
    }

    PopupManager* popups = nullptr;
    PopupUtils* utils = nullptr;
    AlertManager* alert = nullptr;
    std::vector<bool> dailyOpenings;
};

TEST_F(PopupTest, OpeningAPopupHidesTheOthersAndRaisesTheLayer) {
    EXPECT_FALSE(popups->ISActif());
    popups->OpenBonusVideo();
    EXPECT_TRUE(popups->ISActif());
    EXPECT_TRUE(Shown(popups->BonusVideo()));

    popups->OpenDailyReward(false);
    EXPECT_FALSE(Shown(popups->BonusVideo()));
    EXPECT_TRUE(Shown(popups->DailyReward()));
    EXPECT_EQ(dailyOpenings, std::vector<bool>{false});

    // No Close comes between the openings, so each call has to hide the popup that the previous
    // one left showing.
    popups->OpenBonusVideoIntro();
    EXPECT_FALSE(Shown(popups->DailyReward()));
    EXPECT_TRUE(Shown(popups->_bonusVideoIntro));

    popups->Close();
    EXPECT_FALSE(popups->ISActif());
}

TEST_F(PopupTest, CountersOverlayOpensWithItsCountersHidden) {
    popups->OpenBonusVideo();
    popups->OpenPopupUtils();
    EXPECT_TRUE(Shown(utils->gameObject()));
    EXPECT_TRUE(Shown(popups->BonusVideo()));  // it does not reset the layer
    for (GameObject* counter : {utils->Boutique(), utils->Life(), utils->Thrash(), utils->Indices()}) {
        EXPECT_FALSE(Shown(counter));
        // Switched on by hand so that the next opening has something to hide: a popup that resets
        // the layer must also clear the counters.
        counter->SetActive(true);
    }
    popups->OpenDailyReward(true);
    for (GameObject* counter : {utils->Boutique(), utils->Life(), utils->Thrash(), utils->Indices()})
        EXPECT_FALSE(Shown(counter));
}

// Waits as a screen would, through PopupManager::Instance() instead of a captured pointer, so the
// manager built by the fixture has to be that instance.
class Waiter : public engine::Component {
public:
    bool resumed = false;
    engine::Routine WaitForNoPopup() {
        co_await engine::WaitWhile([] { return PopupManager::Instance()->ISActif(); });
        resumed = true;
    }
};

TEST_F(PopupTest, ScreensWaitingForThePopupsResumeOnceTheyClose) {
    auto* waiter = scene.CreateObject("waiter")->AddComponent<Waiter>();
    // The alert must be up before the routine starts; with no popup active, the wait would have
    // nothing to hold it back.
    alert->Alert("Sure?", "Yes");
    waiter->StartRoutine(waiter->WaitForNoPopup());
    Frames(3);
    EXPECT_FALSE(waiter->resumed);
    alert->_confirmeButton->onClick.Invoke();
    // One frame is enough for the routine to test its condition again and go on.
    Frames(1);
    EXPECT_TRUE(waiter->resumed);
}

TEST_F(PopupTest, AnAlertWithOneLabelShowsOneButtonThatClosesEverything) {
    int runs = 0;
    alert->Alert("Network error", "OK", [&] { ++runs; });
    EXPECT_TRUE(popups->ISActif());
    EXPECT_TRUE(Shown(alert->gameObject()));
    EXPECT_EQ(alert->_message->text(), "Network error");
    EXPECT_TRUE(Shown(alert->_confirmeButton));
    EXPECT_FALSE(Shown(alert->_cancelButton));
    EXPECT_FALSE(Shown(alert->_otherButton));
    EXPECT_EQ(Label(alert->_confirmeButton), "OK");

    alert->_confirmeButton->onClick.Invoke();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Shown(alert->gameObject()));
    EXPECT_FALSE(popups->ISActif());
}

TEST_F(PopupTest, EachButtonRunsOnlyItsOwnAction) {
    // The member pointer chooses which button to press, so every row opens the same three-button
    // alert and only the press differs.
    struct Press {
        const char* name;
        engine::Button* AlertManager::*button;
        std::string expected;
    };
    const std::vector<Press> presses{{"confirm", &AlertManager::_confirmeButton, "ok"},
                                     {"cancel", &AlertManager::_cancelButton, "cancel"},
                                     {"other", &AlertManager::_otherButton, "other"}};
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        // The actions refer to this list, which dies at the end of the pass. The next Alert
        // replaces them before any other press can reach them.
        std::vector<std::string> ran;
        // Labels and actions are not all paired: after the message come the confirm label and its
        // action, then the cancel and other labels, then their two actions in the same order.
        alert->Alert(
            "Score not sent", "Retry", [&] { ran.push_back("ok"); }, "Cancel", "Contact us",
            [&] { ran.push_back("cancel"); }, [&] { ran.push_back("other"); });
        EXPECT_EQ(Label(alert->_cancelButton), "Cancel");
        EXPECT_EQ(Label(alert->_otherButton), "Contact us");
        (alert->*p.button)->onClick.Invoke();
        EXPECT_EQ(ran, std::vector<std::string>{p.expected});
        EXPECT_FALSE(popups->ISActif());
    }
}

TEST_F(PopupTest, ASecondAlertReplacesTheActionsOfTheFirst) {
    std::vector<int> ran;
    alert->Alert("first", "OK", [&] { ran.push_back(1); });
    alert->Alert("second", "OK", [&] { ran.push_back(2); });
    alert->_confirmeButton->onClick.Invoke();
    // Exactly one entry shows two things: the first action was dropped, and the second did not run
    // twice.
    EXPECT_EQ(ran, std::vector<int>{2});
}

TEST_F(PopupTest, AnActionMayOpenTheNextAlert) {
    alert->Alert("first", "Next", [&] { alert->Alert("second", "OK"); });
    alert->_confirmeButton->onClick.Invoke();
    EXPECT_EQ(alert->_message->text(), "second");
    EXPECT_TRUE(Shown(alert->gameObject()));
    // The layer has to close before the action runs. Closing it afterwards would hide the second
    // alert that the action has just opened.
    EXPECT_TRUE(popups->ISActif());
}

TEST_F(PopupTest, AnAlertWithoutLabelsStillOffersTheTranslatedOk) {
    LocalizationPlatform platform;
    platform.currentTwoLetter = [] { return std::string("fr"); };
    // Serves a single French resource holding just the ok key; other names give nullopt.
    platform.readResource = [](const std::string& name) -> std::optional<std::string> {
        if (name == "Translations/fr") return std::string(R"({"common": {"ok": "D'accord"}})");
        return std::nullopt;
    };
    LocalizationManager::SetPlatformForTests(platform);
    alert->Alert("Saved");
    // Reset before the checks, which works because Alert has already written its label. It also
    // keeps the French platform from reaching later tests, even when a check fails.
    LocalizationManager::ResetForTests();

    EXPECT_TRUE(Shown(alert->_confirmeButton));
    EXPECT_EQ(Label(alert->_confirmeButton), "D'accord");
    alert->_confirmeButton->onClick.Invoke();
    EXPECT_FALSE(popups->ISActif());
}

}  // namespace
}  // namespace zorvic
