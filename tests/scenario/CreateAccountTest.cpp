// The account creation view in the whole game, against the real
// zorvic-server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/online/AvatarPicture.h"
#include "game/online/AvatarsSO.h"
#include "game/online/CreateAccountView.h"
#include "game/online/PlayerManager.h"
#include "game/online/TournamentManager.h"
#include "game/presentation/PopupManager.h"
#include "game/root/GameController.h"
#include "game/common/PreferenceKeys.h"
#include "game/tutorial/TutorialManager.h"
#include "harness/GameHarness.h"
#include "harness/ServerProcess.h"

namespace zorvic::test {
namespace {

// The server's clock is set to this value, so its answers do not depend on the day the tests run.
constexpr int64_t kHarnessNow = 1767225600;
// Compared with the label colours by exact equality, so it has to match the view's error colour in
// every component.
const engine::Color kRed{0.87f, 0.16f, 0.20f, 1};

class CreateAccountTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the server is already started, and the game
    // already booted, when the clock is set.
    CreateAccountTest() { server.SetNow(kHarnessNow); }

    // Tournament 5 has no free attempt left: its counter is stored at 0. The
    // account tutorial was played already.
    static GameHarness::Setup WithHost(const std::string& base) {
        GameHarness::Setup setup = GameHarness::Setup::Stored(
            {{"CurrentLevelIndex", 12}, {"ZORVIC", 0}, {PrefKey::FreeAttemptKey(5), 0}, {"TUTORIAL_CREATE_ACCOUNT", 1}});
        // Level content and game API both go to the one local server.
        setup.settings = {{"levelContentHost", base}, {"gameApiHost", base}};
        return setup;
    }
    template <class Pred>
    bool Until(GameHarness& g, Pred pred) {
        // The reply comes in real time while frames run as fast as they can. Sleeping 1 ms after
        // each failed check keeps the 10000 tries from running out first: they last at least about
        // ten seconds.
        return g.RunUntil(
            [&] {
                if (pred()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;
            },
            10000);
    }
    // The account view over the entry view of a tournament (5: none left, 6: one free attempt).
    CreateAccountView& Open(GameHarness& g, int tournamentId) {
        // The tournament is built by hand rather than fetched. With free_try_count at 1,
        // tournament 6, which has no stored counter, has one attempt left, while tournament 5
        // keeps its stored 0.
        TournamentBO t;
        t.tournament_id = tournamentId;
        t.free_try_count = 1;
        t.answer_count = 3;
        ListeLevelBO list;
        list.title = "Fruits";
        list.answers = {"APPLE", "PEAR", "PLUM"};
        t.list = list;
        // Set before the views are opened, so that they open on this tournament.
        TournamentManager::Instance()->CurrentTournament = t;
        g.Game().gameController->OpenTournamentHome();
        g.Game().gameController->OpenTournamentPreView();
        g.Game().gameController->OpenAccountView();
        g.RunFrames(3);
        return *g.Game().account;
    }
    // Gives null for a name that has no toggle. Fill uses the result unchecked, so it must be
    // given an existing avatar name.
    static engine::Toggle* ToggleOf(CreateAccountView& view, const std::string& name) {
        engine::GameObject* go = view._toggleContainer->Find(name);
        return go ? go->GetComponent<engine::Toggle>() : nullptr;
    }
    // A null avatar taps nothing and leaves the current choice as it is. The name goes straight
    // into the field, without key presses.
    void Fill(GameHarness& g, CreateAccountView& view, const std::string& name, const char* avatar) {
        view._inputField->SetText(name);
        if (avatar) g.Tap(ToggleOf(view, avatar)->gameObject());
        g.RunFrames(2);
    }

    // Declared before game, which needs the server's address to boot. Destruction runs in reverse,
    // so the game is gone before its server stops.
    ServerProcess server;
    GameHarness game{WithHost(server.BaseUrl())};
};

TEST_F(CreateAccountTest, TheTogglesAreTheAvatarSetInOrderDrawnAsPictures) {
    CreateAccountView& view = Open(game, 6);
    const std::vector<std::string>& avatars = game.Game().avatars.Avatars();
    // The loop below pairs avatars, looks and toggles by index, so the three sizes must agree
    // before it starts.
    ASSERT_EQ(avatars.size(), AvatarPicture::Looks().size());
    ASSERT_EQ(view._toggleContainer->ChildCount(), avatars.size());
    for (size_t i = 0; i < avatars.size(); ++i) {
        engine::GameObject* toggle = view._toggleContainer->Child(i);
        EXPECT_EQ(toggle->name(), avatars[i]);
        // Avatar ids start at 1: index 0 gives id 1, and "avatar-7" is stored as 7 by the success
        // test.
        EXPECT_EQ(AvatarsSO::IDAvatar(avatars[i]), static_cast<int>(i) + 1);
        auto* disc = toggle->Find("Picture")->GetComponent<engine::Image>();
        EXPECT_EQ(disc->color, AvatarPicture::Looks()[i].background) << avatars[i];
    }
    // Opening again reuses them.
    game.Game().gameController->OpenTournamentPreView();
    Open(game, 6);
    // Had the second opening built new toggles beside the old ones, the count would have doubled.
    EXPECT_EQ(view._toggleContainer->ChildCount(), avatars.size());
}

TEST_F(CreateAccountTest, TheFieldWaitsForTheTutorialAndTheFrameFollowsTheForm) {
    // The first opening shows the account tutorial over the form; the field
    // takes the focus once the popup layer is closed.
    engine::PreferenceStore::Instance().SetInt("TUTORIAL_CREATE_ACCOUNT", 0);
    CreateAccountView& view = Open(game, 6);
    EXPECT_TRUE(game.Game().popups->ISActif());
    // The tutorial is marked as played as soon as it is shown, while its popup is still open.
    EXPECT_TRUE(TutorialManager::HasAlreadyPlayCreateAccountTuto());
    engine::GameObject* frame = view._highlightFrame;
    EXPECT_FALSE(view._inputField->isFocused());
    game.Game().popups->Close();
    game.RunFrames(3);
    ASSERT_TRUE(view._inputField->isFocused());
    EXPECT_TRUE(frame->activeSelf());
    EXPECT_EQ(frame->Transform().Position(), view._inputField->gameObject()->Transform().Position());
    EXPECT_FALSE(view.AvatarFocus());

    // Leaving the field while no avatar is chosen moves the frame on to the avatar area; choosing
    // one below hides the frame.
    view._inputField->DeactivateInputField();
    game.RunFrames(1);
    EXPECT_TRUE(view.AvatarFocus());
    EXPECT_EQ(frame->Transform().Position(), view._avatarArea->Transform().Position());

    game.Tap(ToggleOf(view, "avatar-4")->gameObject());
    game.RunFrames(2);
    EXPECT_FALSE(frame->activeSelf());
    EXPECT_EQ(view.CurrentSprite(), "avatar-4");
    // One avatar stays chosen from then on.
    game.Tap(ToggleOf(view, "avatar-4")->gameObject());
    game.RunFrames(2);
    EXPECT_TRUE(ToggleOf(view, "avatar-4")->isOn());
}

TEST_F(CreateAccountTest, ValidationColoursWhatIsMissingAndSendsNothing) {
    const struct {
        const char* name;
        const char* avatar;
        bool nameRed, avatarRed;
    } cases[] = {{"", nullptr, true, true}, {"Ann", nullptr, false, true}, {"   ", "avatar-3", true, false}};
    CreateAccountView& view = Open(game, 6);
    // The order matters, because the cases share one form and a chosen avatar cannot be unchosen:
    // the case that taps one comes last. Its name is three spaces, which counts as missing
    // although the field is not empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.name + "'");
        Fill(game, view, c.name, c.avatar);
        game.Tap(view._validateButton->gameObject());
        game.RunFrames(2);
        EXPECT_EQ(view._nameLabel->color == kRed, c.nameRed);
        EXPECT_EQ(view._avatarLabel->color == kRed, c.avatarRed);
        EXPECT_FALSE(view.IsSending());
        EXPECT_EQ(game.ViewName(), "CreateAccount");
    }
    EXPECT_EQ(Prefs::Get(PrefKey::Uuid), "");
}

TEST_F(CreateAccountTest, TheNameFieldTakesOnlyTheNameRule) {
    CreateAccountView& view = Open(game, 6);
    // Characters outside the rule are dropped one by one, not the whole name: "<b>Zoé!</b>" loses
    // <, >, ! and / but keeps both letters b and the accented é. The last case types 19 letters
    // and keeps the first 16, A to P.
    const std::pair<const char*, const char*> cases[] = {
        {"Ann Lee", "Ann Lee"}, {"<b>Zoé!</b>", "bZoéb"}, {"a_b-c", "a_b-c"}, {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP"}};
    for (auto [typed, kept] : cases) {
        view._inputField->SetText(typed);
        EXPECT_EQ(view._inputField->text(), kept) << typed;
    }
}

TEST_F(CreateAccountTest, SuccessSendsTheNameAsTypedSpendsAnAttemptAndStartsTheGame) {
    // No free attempt left: the game starts anyway and the counter goes one lower.
    CreateAccountView& view = Open(game, 5);
    Fill(game, view, " Ann Lee ", "avatar-7");
    game.Tap(view._validateButton->gameObject());
    ASSERT_TRUE(Until(game, [&] { return !view.IsSending(); }));
    game.RunFrames(2);
    EXPECT_EQ(game.ViewName(), "GamePlay");
    // The outer spaces survive: validation treats a name of spaces as missing, but does not trim
    // one that has letters.
    EXPECT_EQ(Prefs::Get(PrefKey::UserName), " Ann Lee ");
    EXPECT_EQ(Prefs::Get(PrefKey::AvatarId), 7);
    EXPECT_NE(Prefs::Get(PrefKey::Uuid), "");
    // From the stored 0, one attempt spent gives -1; the counter does not stop at zero.
    EXPECT_EQ(TournamentManager::Instance()->CurrentTournament->AttemptLeft(), -1);
}

TEST_F(CreateAccountTest, RefusalsShowTheirAlertAndKeepTheForm) {
    // An earlier player holds the name already.
    auto task = PlayerManager::CreatePLayer("Taken", 2);
    // The first account is made without the form, but frames still have to run for its task to
    // finish.
    ASSERT_TRUE(Until(game, [&] { return task.IsReady(); }));
    ASSERT_EQ(task.Result(), ResponseBO::success);
    // "TAKEN" against the stored "Taken" shows that names are compared without regard to case.
    const std::pair<const char*, const char*> cases[] = {
        {"TAKEN", "This name is already taken."}, {"ab", "This name can't be used. Try another one."}};
    CreateAccountView& view = Open(game, 6);
    for (auto [name, message] : cases) {
        SCOPED_TRACE(name);
        Fill(game, view, name, "avatar-2");
        game.Tap(view._validateButton->gameObject());
        ASSERT_TRUE(Until(game, [&] { return !view.IsSending(); }));
        game.RunFrames(2);
        EXPECT_NE(game.FindByText(message), nullptr) << testing::PrintToString(game.VisibleTexts());
        EXPECT_EQ(view._inputField->text(), name);
        EXPECT_EQ(view.CurrentSprite(), "avatar-2");
        // Still the 1 it opened with: a refusal spends no attempt, unlike the success above.
        EXPECT_EQ(TournamentManager::Instance()->CurrentTournament->AttemptLeft(), 1);
        // The alert is closed so that the next case starts on the bare form.
        game.Game().popups->Close();
    }
}

TEST(CreateAccountOfflineTest, NoServerShowsTheUnknownAlert) {
    GameHarness::Setup setup =
        GameHarness::Setup::Stored({{"CurrentLevelIndex", 12}, {"ZORVIC", 0}, {"TUTORIAL_CREATE_ACCOUNT", 1}});
    // A loopback port nothing listens on.
    setup.settings = {{"levelContentHost", "http://127.0.0.1:9"}, {"gameApiHost", "http://127.0.0.1:9"}};
    GameHarness game(setup);
    game.RunFrames(2);
    // A default tournament is enough here, since the request fails before any of its content
    // matters.
    TournamentManager::Instance()->CurrentTournament = TournamentBO{};
    // Straight to the form: the tournament home would alert that it found no server.
    game.Game().gameController->GameMode = GameModeEnum::Tournament;
    game.Game().gameController->OpenAccountView();
    game.RunFrames(3);
    CreateAccountView& view = *game.Game().account;
    view._inputField->SetText("Ann");
    game.Tap(view._toggleContainer->Find("avatar-1"));
    game.Tap(view._validateButton->gameObject());
    // Same pacing as Until, which belongs to the fixture and is not available to this plain test:
    // the failed connection is reported in real time, not in frames.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return !view.IsSending();
        },
        10000));
    game.RunFrames(2);
    EXPECT_NE(game.FindByText("Something went wrong. Please try again."), nullptr)
        << testing::PrintToString(game.VisibleTexts());
    EXPECT_EQ(game.ViewName(), "CreateAccount");
}

}  // namespace
}  // namespace zorvic::test
