/*
 * Shows one tournament's entry conditions and starts its game. Activate stores a copy of the
 * tournament and fills the widgets from it; the two play buttons, wired in Awake, act on the
 * player's choice. Play passes a row of checks, each of which ends in another view or a message,
 * and pays only after the level and name checks. PlayAfterVideo goes through the ads manager
 * instead and touches neither attempts nor coins.
 */
#include "game/online/TournamentPreviewManager.h"

#include "game/content/LevelManager.h"
#include "game/online/TournamentManager.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupManager.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/common/GameRoot.h"
#include "game/common/LocalizationManager.h"
#include "game/common/PreferenceKeys.h"
#include "game/common/StringExtension.h"
#include "game/store/StoreManager.h"
#include "game/tutorial/TutorialManager.h"

namespace zorvic {
namespace {

// A count of zero or less hides the whole group; the text is set either way.
void ShowCount(engine::GameObject* group, engine::Text* count, int value) {
    if (group) group->SetActive(value > 0);
    if (count) count->SetText(std::to_string(value));
}

void SetNumber(engine::Text* text, int value) {
    if (text) text->SetText(std::to_string(value));
}

}  // namespace

void TournamentPreviewManager::Awake() {
    if (_playButton) _playButton->onClick += [this] { Play(); };
    if (_playAfterVideoButton) _playAfterVideoButton->onClick += [this] { PlayAfterVideo(); };
    engine::Button::OnTap(_returnButton, [] {
        if (GameRoot* gc = GameRoot::Instance()) gc->OpenTournamentHome();
    });
    if (_playAfterVideoTitle) _playAfterVideoTitle->SetText(LocalizationManager::GetString(_adressPlay));
    if (_playAfterVideoSubtitle) _playAfterVideoSubtitle->SetText(LocalizationManager::GetString(_adressAfterVideo));
}

// With no tournament the view is still shown, but Refresh returns early and leaves the widgets
// unchanged.
void TournamentPreviewManager::Activate(const std::optional<TournamentBO>& tournament) {
    _tournament = tournament;
    Show();
    Refresh();
}

void TournamentPreviewManager::Unactivate() { Hide(); }

void TournamentPreviewManager::Refresh() {
    if (!_tournament) return;
    const TournamentBO& t = *_tournament;
    // An answer count of 20 and the title Rivers give "20 Rivers"; a tournament without a list
    // shows only the number.
    if (_title)
        _title->SetText(StringExtension::Format(_formatTitle,
                                                {std::to_string(t.answer_count), t.list ? t.list->title : ""}));
    ShowCount(_clueGroup, _clueCount, t.bonus_tile_count);
    ShowCount(_lifeGroup, _lifeCount, t.lives_count);
    ShowCount(_trashGroup, _trashCount, t.fake_tile_count);
    SetNumber(_firstPlaceText, t.firstPlaceReward());
    SetNumber(_secondPlaceText, t.secondPlaceReward());
    SetNumber(_thirdPlaceText, t.thirdPlaceReward());
    SetNumber(_top10Text, t.top10Reward());
    SetNumber(_top25Text, t.top25Reward());
    SetNumber(_top50Text, t.top50Reward());
    SetNumber(_costText, t.coin_cost);
    // One test drives three widgets, so they agree: with an attempt left the free group shows, the
    // cost fades and the video button is hidden.
    const bool attempt = t.HasAttempt();
    if (_freeAttemptGroup) _freeAttemptGroup->SetActive(attempt);
    SetNumber(_freeAttemptText, t.AttemptLeft());
    if (_coinCostGroup) _coinCostGroup->alpha = attempt ? kCostAlphaWithAttempt : 1.0f;
    if (_playAfterVideoButton) _playAfterVideoButton->gameObject()->SetActive(!attempt);
}

void TournamentPreviewManager::Play() {
    GameRoot* gc = GameRoot::Instance();
    if (!_tournament || !gc) return;
    LevelManager* levels = LevelManager::Instance();
    const int level = levels ? levels->CurrentLevelIndex() : 0;
    // The level index counts from 0: with an unlock level of 5, index 3 is stopped and index 4
    // passes.
    if (level < TournamentManager::LevelTournamentUnlock() - 1) {
        PopupManager* popups = PopupManager::Instance();
        if (TutorialManager* tutorial = popups ? popups->Tutorial() : nullptr)
            tutorial->ActivateLockTournament(TournamentManager::LevelTournamentUnlock());
        return;
    }
    if (Prefs::Get(PrefKey::UserName).empty()) {
        gc->OpenAccountView();
        return;
    }
    // A free attempt is used before any coins, so the balance is not looked at while one is left.
    if (_tournament->HasAttempt()) {
        _tournament->UseAttempt();
    } else {
        // A balance equal to the cost is enough: 50 coins pay a cost of 50.
        if (Prefs::Get(StoreManager::KEYPIECE) < _tournament->coin_cost) {
            PopupManager* popups = PopupManager::Instance();
            if (AlertManager* alert = popups ? popups->Alert() : nullptr)
                alert->Alert(LocalizationManager::GetString(kNotEnoughCoinsKey), LocalizationManager::GetString("common.ok"));
            return;
        }
        // The sign picks the direction: a negative amount spends, where ClaimReward passes a
        // positive one to add.
        if (StoreManager* store = StoreManager::Instance()) store->AddOrUsePieces(-_tournament->coin_cost);
    }
    gc->LaunchGame();
}

void TournamentPreviewManager::PlayAfterVideo() {
    GameRoot* gc = GameRoot::Instance();
    AdsManagerAbstract* ads = gc ? gc->AdsManager() : nullptr;
    if (!ads) return;
    ads->ShowRewardVideo([] {
        // Looked up again, because the callback runs later and the earlier pointer may no longer
        // be valid.
        if (GameRoot* controller = GameRoot::Instance()) controller->LaunchGame();
    });
}

}  // namespace zorvic
