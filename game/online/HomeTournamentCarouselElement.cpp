/*
 * Fills a tournament card and keeps it current while it is on the carousel. Initialisation fetches
 * the tournament and any reward owed from TournamentManager, stores both, then lets the Fill
 * methods choose between the reward and the prize layout, lay out the ranking and set the timer
 * state. Update then runs the countdown and lays the ranking out again when its column changes
 * size. ClaimReward starts a routine that waits for the service, and since cards are reused, that
 * routine checks that the card still shows the same tournament before touching it.
 */
#include "game/online/HomeTournamentCarouselElement.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "game/online/PlayerBO.h"
#include "game/online/TournamentManager.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/PopupManager.h"
#include "game/common/LocalizationManager.h"
#include "game/common/StringExtension.h"
#include "game/store/StoreManager.h"

namespace zorvic {
namespace {
constexpr float kCollectFadeTime = 0.2f;

void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

int64_t HomeTournamentCarouselElement::NowSeconds() { return engine::Clock::UnixMs() / 1000; }

// A remaining time below zero counts as zero. Days are not wrapped, the smaller parts are: 93784
// seconds give 1 day, 2 hours, 3 minutes and 4 seconds. The joined parts then fill the single
// placeholder of the outer format.
std::string HomeTournamentCarouselElement::CountDownText(int64_t remaining, const CountDownFormats& formats) {
    const int64_t s = std::max<int64_t>(remaining, 0);
    const auto part = [](const std::string& format, int64_t value) {
        return StringExtension::Format(format, {std::to_string(value)});
    };
    const std::string parts = part(formats.days, s / 86400) + part(formats.hours, s / 3600 % 24) +
                              part(formats.minutes, s / 60 % 60) + part(formats.seconds, s % 60);
    return StringExtension::Format(formats.format, {parts});
}

void HomeTournamentCarouselElement::Awake() {
    // Hidden ones included: the column may be switched off while the card is built.
    _carouselOptimize = gameObject()->GetComponentInChildren<CarouselOptimize>(true);
    engine::Button::OnTap(_ButtonReward ? _ButtonReward->gameObject() : nullptr, [this] { ClaimReward(); });
}

void HomeTournamentCarouselElement::Start() {
    _formats.format = LocalizationManager::GetString(_timerFormatAdresse);
    _formats.days = LocalizationManager::GetString(_timerDayAdresse);
    _formats.hours = LocalizationManager::GetString(_timerHourAdress);
    _formats.minutes = LocalizationManager::GetString(_timerMinuteAdress);
    _formats.seconds = LocalizationManager::GetString(_timerSecAdress);
}

// [SECTION] Filling

bool HomeTournamentCarouselElement::Initialisation(int id) {
    // A false return leaves _tournament and _reward as they were, because they are replaced only
    // once the manager has supplied a tournament.
    AbstractCarouselElement::Initialisation(id);
    TournamentManager* manager = TournamentManager::Instance();
    if (!manager) {
        engine::Log::Info("Tournament not initialize");
        return false;
    }
    auto [tournament, reward] = manager->GetDataForCaroussel(id);
    if (!tournament) {
        engine::Log::Info(StringExtension::Format("tournament {0} is null", {std::to_string(id)}));
        return false;
    }
    // Both members are set before any Fill method runs, since those read them directly; an absent
    // reward also clears the one of the card's previous tournament.
    _tournament = std::move(tournament);
    _reward = std::move(reward);
    const engine::Color colour = _tournament->Color();
    if (_Title) {
        _Title->SetText(_tournament->list ? _tournament->list->titleShort : std::string());
        _Title->color = colour;
    }
    if (_reward) FillReward();
    else FillPrize();
    FillRanking();
    FillTimer(_reward.has_value());
    if (_Backgrounds) _Backgrounds->outlineColor = colour;
    if (_Chrono) _Chrono->color = colour;
    // Only the hue follows the tournament; the background keeps the opacity it already has.
    if (_TimerBackground) _TimerBackground->color = colour.WithAlpha(_TimerBackground->color.a);
    return true;
}

void HomeTournamentCarouselElement::FillReward() {
    for (engine::GameObject* go : {_Score, _Gift, _CoinReward}) SetShown(go, true);
    SetShown(_ButtonReward ? _ButtonReward->gameObject() : nullptr, true);
    SetShown(_CoinsFirst, false);
    if (_PlayerScore) {
        SetShown(_PlayerScore->gameObject(), true);
        // Rank and score come from the reward, name and avatar from the local player.
        _PlayerScore->Initialize(std::to_string(_reward->rank), PlayerBO::PlayerName(), _reward->score,
                                 PlayerBO::AvatarID());
    }
    if (_CoinRewardText) _CoinRewardText->SetText(StringExtension::Format(_coinRewardFormat, {std::to_string(_reward->reward)}));
    if (_PlayerRank) SetShown(_PlayerRank->gameObject(), false);
    // A paid claim leaves the button disabled, transparent and marked as claiming. A reused card
    // must undo all three or its new reward could not be collected.
    _claiming = false;
    if (_ButtonReward) _ButtonReward->interactable = true;
    if (_ButtonRewardGroup) _ButtonRewardGroup->alpha = 1;
}

void HomeTournamentCarouselElement::FillPrize() {
    for (engine::GameObject* go : {_Score, _Gift, _CoinReward}) SetShown(go, false);
    SetShown(_ButtonReward ? _ButtonReward->gameObject() : nullptr, false);
    if (_PlayerScore) SetShown(_PlayerScore->gameObject(), false);
    SetShown(_CoinsFirst, true);
    // What the entry view announces and the server pays the winner.
    if (_CoinFirstText) _CoinFirstText->SetText(std::to_string(_tournament->firstPlaceReward()));
    if (!_PlayerRank) return;
    const std::string name = PlayerBO::PlayerName();
    // Rows are matched by user name. Without the empty test, a player who has no name yet would
    // match a row whose name is empty.
    const auto own = std::find_if(_tournament->ranking.begin(), _tournament->ranking.end(),
                                  [&name](const RankBO& row) { return !name.empty() && row.u == name; });
    // The separate row for the player appears only below the podium: rank 3 hides it, rank 4 shows
    // it.
    const bool shown = own != _tournament->ranking.end() && own->r > 3;
    SetShown(_PlayerRank->gameObject(), shown);
    if (!shown) return;
    _PlayerRank->Tournament = _tournament;
    _PlayerRank->Initialize(std::to_string(own->r), own->u, own->s, own->a, _tournament->Color());
}

void HomeTournamentCarouselElement::FillRanking() {
    SetShown(_EmptyRanking, _tournament->ranking.empty());
    if (!_carouselOptimize) return;
    for (AbstractCarouselElement* element : _carouselOptimize->Elements()) {
        // The column may hold elements of another type; they are logged and skipped, and the
        // remaining rows still get the tournament.
        auto* row = dynamic_cast<ListGroupElementTournament*>(element);
        if (!row) {
            engine::Log::Info("Tournament carousel own some null elements");
            continue;
        }
        row->Tournament = _tournament;
    }
    // Remembered so that Update can tell when the column has changed size since this layout.
    if (_carouselOptimize->_Rect) _rankingSize = _carouselOptimize->_Rect->Size();
    _carouselOptimize->Initialisation(static_cast<int>(_tournament->ranking.size()), 0);
}

void HomeTournamentCarouselElement::FillTimer(bool isReward) {
    // An open tournament without a reward shows the countdown before end_date, and the
    // results-pending text from then on. A reward or closed equal to 1 shows the closed text
    // instead, whatever the date.
    if (!isReward && _tournament->closed != 1) {
        SetShown(_TextTournamentClose, false);
        _hasTimer = NowSeconds() < _tournament->end_date;
        SetShown(_Timer, _hasTimer);
        SetShown(_TextTournamentEndNotClose, !_hasTimer);
        if (_hasTimer && _CountDown) _CountDown->SetText(CountDownText(_tournament->end_date - NowSeconds(), _formats));
        return;
    }
    _hasTimer = false;
    SetShown(_TextTournamentClose, true);
    SetShown(_TextTournamentEndNotClose, false);
    SetShown(_Timer, false);
}

void HomeTournamentCarouselElement::ShowEnded() {
    _hasTimer = false;
    SetShown(_Timer, false);
    SetShown(_TextTournamentEndNotClose, true);
}

// A new layout waits until the player stops dragging. FillRanking stores the new size, so one
// change of size causes one layout and not one per frame.
void HomeTournamentCarouselElement::Update() {
    // Rows are placed from the top of the column as tall as it was then.
    if (_tournament && _carouselOptimize && _carouselOptimize->_Rect && !_carouselOptimize->IsDragging() &&
        _carouselOptimize->_Rect->Size() != _rankingSize)
        FillRanking();
    if (!_hasTimer || !_tournament) return;
    const int64_t remaining = _tournament->end_date - NowSeconds();
    // Zero still counts as running: with end_date 1000, the countdown shows zeros at second 1000
    // and gives way to the pending text at 1001.
    if (remaining < 0) {
        ShowEnded();
        return;
    }
    if (_CountDown) _CountDown->SetText(CountDownText(remaining, _formats));
}

// [SECTION] Selection and reward

void HomeTournamentCarouselElement::Select() {
    // The current tournament is also the one CreateAccountView takes an attempt from after
    // creating an account.
    if (TournamentManager* manager = TournamentManager::Instance()) manager->CurrentTournament = _tournament;
}

void HomeTournamentCarouselElement::ClaimReward() {
    // One claim at a time: a second tap while the first is asked must not start another.
    if (_claiming || !_tournament || !_reward) return;
    StartRoutine(ClaimRewardRoutine());
}

engine::Routine HomeTournamentCarouselElement::ClaimRewardRoutine() {
    _claiming = true;
    if (_ButtonReward) _ButtonReward->interactable = false;
    // Copied before the wait, because the card may be filled with another tournament before the
    // answer comes.
    const int tournamentId = _tournament->tournament_id;
    const int coins = _reward->reward;
    // The service credits the coins itself, once, with the claim's record.
    auto paid = co_await TournamentManager::ClaimReward(tournamentId, coins);
    engine::Log::Info(std::string("Result is  => ") + (paid ? "True" : "False"));
    // Cleared before the alert below, whose retry calls ClaimReward and would be turned away while
    // this is set.
    _claiming = false;
    // Recycled for another tournament while the claim was asked: nothing here to show.
    if (!_tournament || _tournament->tournament_id != tournamentId) co_return;
    if (paid) {
        StoreManager* store = StoreManager::Instance();
        if (store && _CoinReward) {
            // The flight target belongs to the store, so it is borrowed for this animation and put
            // back by the callback. That callback captures the store and the old target, not the
            // card.
            engine::GameObject* target = store->_TargetAnimation;
            if (_CoinTarget) store->_TargetAnimation = _CoinTarget;
            store->CoinAnimation(_CoinReward->Transform().Position(), [store, target] { store->_TargetAnimation = target; });
        }
        AnimationsManager* animations = AnimationsManager::Instance();
        // Without an animation manager the button group disappears at once instead of fading.
        if (animations && _ButtonRewardGroup) animations->AlphaLerpeGroup(kCollectFadeTime, _ButtonRewardGroup, 1, 0);
        else if (_ButtonRewardGroup) _ButtonRewardGroup->alpha = 0;
        _claiming = true;  // paid: the button stays unusable
        co_return;
    }
    AlertManager* alert = PopupManager::Instance() ? PopupManager::Instance()->Alert() : nullptr;
    // With no alert to offer a retry, the button itself must become usable again.
    if (!alert) {
        if (_ButtonReward) _ButtonReward->interactable = true;
        co_return;
    }
    // The button stays disabled while the alert is open. Retrying goes back through ClaimReward
    // and its checks; the last callback gives the button back without a new claim.
    alert->Alert(
        LocalizationManager::GetString(_alertMessageAdress), LocalizationManager::GetString(_alertOKAdress),
        [this] { ClaimReward(); }, LocalizationManager::GetString(_alertCancelAdress), {},
        [this] {
            if (_ButtonReward) _ButtonReward->interactable = true;
        });
}

}  // namespace zorvic
