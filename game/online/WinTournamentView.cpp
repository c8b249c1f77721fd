/*
 * Drives the result screen of a tournament game. Activate fills in title, time and rank, then
 * starts the countdown, the praise animation and the score post, which run independently of each
 * other. The return group stays transparent and untouchable until EndCountDown opens it; the
 * countdown, the closing of the bonus popup and a video that ended unpaid all lead there.
 * _videoPending marks the stretch in which a video's end has to open the group. Callbacks given to
 * ads, popups and the score post hold a Handle, because they may run after the view is gone.
 */
#include "game/online/WinTournamentView.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/online/ListGroupElementTournament.h"
#include "game/online/PlayerBO.h"
#include "game/online/PlayerManager.h"
#include "game/online/TournamentBO.h"
#include "game/online/TournamentManager.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/PopupManager.h"
#include "game/rewards/BonusVideo.h"
#include "game/rewards/CoundDownUI.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/common/GameRoot.h"
#include "game/common/LocalizationManager.h"
#include "game/common/StringExtension.h"
#include "sdk/Services.h"

namespace zorvic {
namespace {

using engine::Handle;

constexpr float kReturnFadeTime = 0.2f;
constexpr float kPraiseTime = 0.25f;

// Null without a GameRoot or an ad manager. The exits then work without an ad, and a tap on the
// bonus video does nothing.
AdsManagerAbstract* Ads() {
    GameRoot* gc = GameRoot::Instance();
    return gc ? gc->AdsManager() : nullptr;
}

// Points into the manager's own data, so don't keep it across an asynchronous step; SendScore
// copies the id for that reason.
TournamentBO* CurrentTournament() {
    TournamentManager* tm = TournamentManager::Instance();
    return tm && tm->CurrentTournament ? &*tm->CurrentTournament : nullptr;
}

std::string Tr(const std::string& path) { return LocalizationManager::GetString(path); }

}  // namespace

void WinTournamentView::Awake() {
    // The countdown's own object doubles as the bonus video button, so this has to come before the
    // OnTap that wires it.
    if (_CoundDownUI) _bonusVideoButton = _CoundDownUI->gameObject();
    engine::Button::OnTap(_retryButton, [this] { ActionAfterShowInterstitiel([this] { Retry(); }); });
    engine::Button::OnTap(_returnButton, [this] { ActionAfterShowInterstitiel([this] { RetourHomeTournament(); }); });
    engine::Button::OnTap(_bonusVideoButton, [this] { RewardVideoAction(); });
    // A video closed before it paid must not leave the ways on shut.
    Handle<WinTournamentView> self(this);
    sdk::IAdsService& ads = sdk::Services::Ads();
    ads.RewardedVideoClosed += [self] {
        if (WinTournamentView* view = self.Get()) view->OnVideoOver();
    };
    ads.RewardedVideoShowFailed += [self](const sdk::AdError&) {
        if (WinTournamentView* view = self.Get()) view->OnVideoOver();
    };
}

// [SECTION] Opening and closing

void WinTournamentView::Activate(int64_t score) {
    _score = score;
    _hasResult = true;
    _lastOutcome.reset();
    _videoPending = false;
    Show();
    // Ends a fade left over from an earlier result, which would otherwise raise the group's alpha
    // again after it is zeroed below.
    StopAllRoutines();
    if (_returnGroup) {
        _returnGroup->alpha = 0;
        _returnGroup->interactable = false;
        _returnGroup->blocksRaycasts = false;
    }
    Fill(CurrentTournament());
    if (_CoundDownUI) _CoundDownUI->Activate(_TimeCountDown, [this] { EndCountDown(); }, false);
    StartRoutine(PraiseRoutine());
    // The task is dropped here because AfterPost already records the outcome and opens the alert
    // on failure.
    SendScore(score);
}

// Clearing _videoPending keeps a late ad event from reopening the exits. A score post in flight is
// not cancelled and still reaches AfterPost.
void WinTournamentView::UnActive() {
    StopAllRoutines();
    _videoPending = false;
    Hide();
}

void WinTournamentView::Fill(const TournamentBO* tournament) {
    if (_titleText) {
        const std::string count = tournament ? std::to_string(tournament->answer_count) : std::string();
        const std::string title = tournament && tournament->list ? tournament->list->title : std::string();
        _titleText->SetText(StringExtension::Format(_titleFormat, {count, title}));
    }
    if (GameRoot* gc = GameRoot::Instance()) {
        const engine::Color theme = gc->ColorTheme();
        if (_chronoBadge) _chronoBadge->color = theme;
        if (_rankBadge) _rankBadge->outlineColor = theme;
    }
    if (_chronoText) _chronoText->SetText(ChronoText(_score));
    _rank = tournament ? Rank(*tournament, _score) : 1;
    if (_playerRow)
        _playerRow->Initialize(std::to_string(_rank), PlayerBO::PlayerName(), _score, PlayerBO::AvatarID());
}

// The fade is started as a routine of its own while the scale is awaited, so the word appears and
// shrinks from 1.8 to normal size together. StopAllRoutines can cut both short.
engine::Routine WinTournamentView::PraiseRoutine() {
    if (!_superlatifImage) co_return;
    _UsefulImageList.RandomSuperlatif().ApplyTo(*_superlatifImage);
    engine::GameObject* word = _superlatifImage->gameObject();
    StartRoutine(AnimationsManager::AlphaLerpeGraphicsRoutine(kPraiseTime, Handle<engine::Graphic>(_superlatifImage),
                                                              0, 1));
    co_await AnimationsManager::ScaleRoutine(kPraiseTime, word, {1.8f, 1.8f, 1}, {1, 1, 1});
}

// [SECTION] Time and rank

std::string WinTournamentView::ChronoText(int64_t score) const {
    // The same m:ss.mmm as the ranking rows beside it.
    return StringExtension::Format(_chronoFormat, TimeParts(score));
}

// Lower times are better and ties share the better rank: against 61,000, 70,000 and 83,000 ms, a
// score of 70,000 has one faster row and ranks 2. An empty ranking gives 1, and the rows need no
// sorting.
int WinTournamentView::Rank(const TournamentBO& tournament, int64_t score) {
    const auto faster = std::count_if(tournament.ranking.begin(), tournament.ranking.end(),
                                      [score](const RankBO& row) { return row.s < score; });
    return 1 + static_cast<int>(faster);
}

// [SECTION] Score post

engine::Task<ResponseBO> WinTournamentView::SendScore(int64_t score) {
    const TournamentBO* tournament = CurrentTournament();
    // Nothing is posted, so AfterPost doesn't run: the caller gets a finished task and no alert
    // opens.
    if (!tournament) {
        engine::Log::Warning("WinTournamentView SendScore: no current tournament");
        return engine::Task<ResponseBO>::FromResult(ResponseBO::unknown);
    }
    const int id = tournament->tournament_id;
    // The wire carries 32 bits; a time past them is sent as the longest one.
    const int wire = static_cast<int>(std::clamp<int64_t>(score, 0, INT_MAX));
    // Only the posted value is clamped: 3,000,000,000 goes out as 2,147,483,647, while the
    // continuation keeps the full score for the ranking and the comparison with _score.
    engine::TaskCompletionSource<ResponseBO> done;
    Handle<WinTournamentView> self(this);
    // A continuation rather than a routine: stopping the view's routines
    // (bonus video, leaving) must not drop the answer.
    PlayerManager::SendScore(id, wire).Then([self, id, score, done](const ResponseBO& outcome) {
        // Runs before the task completes, so whoever waits on it finds the outcome and ranking
        // already updated. The task completes even when the view is gone.
        if (WinTournamentView* view = self.Get()) view->AfterPost(id, score, outcome);
        done.SetResult(outcome);
    });
    return done.GetTask();
}

void WinTournamentView::AfterPost(int tournamentId, int64_t score, ResponseBO outcome) {
    // A late answer for an earlier game must not replace the outcome of the result now on screen.
    if (score == _score) _lastOutcome = outcome;
    if (outcome != ResponseBO::success) {
        // Hands on the score of the failed post, not _score, so a retry resends the time that
        // failed.
        ShowPostError(score);
        return;
    }
    // By id: the selection may have moved on while the post was in flight.
    if (TournamentManager* tm = TournamentManager::Instance()) tm->NewScore(tournamentId, score);
}

void WinTournamentView::ShowPostError(int64_t score) {
    PopupManager* popups = PopupManager::Instance();
    AlertManager* alert = popups ? popups->Alert() : nullptr;
    if (!alert) return;
    Handle<WinTournamentView> self(this);
    const std::string message =
        StringExtension::Format(_alertMessageFormat, {Tr(_AdresseMessageAlert1), Tr(_AdressMessageAlert2)});
    // Alert takes the cancel and other labels together, then their two actions; keep that order
    // when adding a button.
    alert->Alert(
        message, Tr(_AdresseRetry),
        [self, score] {
            if (WinTournamentView* view = self.Get()) view->SendScore(score);
        },
        Tr(_AdressGoHomeTournament), Tr(_AdressContactUS),
        [self] {
            // A player who already left the result (a new game, maybe) stays where they are.
            WinTournamentView* view = self.Get();
            GameRoot* gc = GameRoot::Instance();
            if (view && view->IsShown() && gc) gc->OpenTournamentHome();
        },
        [] {
            if (GameRoot* gc = GameRoot::Instance()) gc->SendMail();
        });
}

// [SECTION] Countdown and bonus video

void WinTournamentView::EndCountDown() {
    // Cleared even when the view is hidden, so a later ad event finds nothing to finish.
    _videoPending = false;
    if (!IsShown()) return;
    // Taps count from the start of the fade, not from its end.
    if (_returnGroup) {
        _returnGroup->interactable = true;
        _returnGroup->blocksRaycasts = true;
    }
    if (_CoundDownUI) _CoundDownUI->UnActivate(true);
    StartRoutine(AnimationsManager::AlphaLerpeGroupRoutine(kReturnFadeTime, _returnGroup, 0, 1));
}

void WinTournamentView::RewardVideoAction() {
    AdsManagerAbstract* ads = Ads();
    if (!ads) return;
    // Nothing to watch: the ad manager says so and the countdown goes on.
    if (!ads->RewardVideoReady()) {
        ads->ShowRewardVideo({});
        return;
    }
    // From here the countdown no longer leads on; the video's reward, close or failure has to.
    StopAllRoutines();
    // The praise may have been stopped midway in.
    if (_superlatifImage) {
        _superlatifImage->color.a = 1;
        _superlatifImage->transform().SetLocalScale({1, 1, 1});
    }
    if (_CoundDownUI) {
        _CoundDownUI->StopAllRoutines();
        if (_CoundDownUI->FadeGroup()) _CoundDownUI->FadeGroup()->interactable = false;
    }
    // Set before the call, so a failure reported from inside ShowRewardVideo still opens the
    // exits.
    _videoPending = true;
    Handle<WinTournamentView> self(this);
    ads->ShowRewardVideo([self] {
        if (WinTournamentView* view = self.Get()) {
            // Cleared before the popup opens: the close event that follows a paid video must not
            // bring the exits in behind it. They wait for the popup's CloseAction instead.
            view->_videoPending = false;
            view->ShowPopup();
        }
    });
}

// The ad events are not tied to one request, so an end that this view isn't waiting for is
// ignored.
void WinTournamentView::OnVideoOver() {
    if (_videoPending) EndCountDown();
}

void WinTournamentView::ShowPopup() {
    PopupManager* popups = PopupManager::Instance();
    BonusVideo* bonus = popups && popups->BonusVideo() ? popups->BonusVideo()->GetComponent<BonusVideo>() : nullptr;
    // The countdown was stopped for the video, so without a popup to close nothing else would open
    // the exits.
    if (!bonus) {
        EndCountDown();
        return;
    }
    Handle<WinTournamentView> self(this);
    bonus->CloseAction += [self] {
        if (WinTournamentView* view = self.Get()) view->EndCountDown();
    };
    popups->OpenBonusVideo();
}

// [SECTION] Ways on

void WinTournamentView::ActionAfterShowInterstitiel(std::function<void()> action) {
    if (AdsManagerAbstract* ads = Ads()) {
        ads->ShowInterstitial(std::move(action));
        // The ad manager now owns the action; going on would call a moved-from function.
        return;
    }
    if (action) action();
}

void WinTournamentView::Retry() {
    if (GameRoot* gc = GameRoot::Instance()) gc->OpenTournamentPreView();
}

void WinTournamentView::RetourHomeTournament() {
    if (GameRoot* gc = GameRoot::Instance()) gc->OpenTournamentHome();
}

}  // namespace zorvic
