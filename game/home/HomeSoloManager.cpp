/*
 * Runs the solo home: it opens the carousel at the player's group, refreshes the card after a
 * level and celebrates a finished group before sliding to the next. Two stored values carry this
 * across restarts: the mark of the last level won, and the ChangeGroupe flag, which stays set
 * until the group's coins are paid. Activate is the entry point; the first showing fills the
 * carousel, later ones either celebrate or refresh the current card. The animations are routines
 * that wait for the carousel to be visible or for each other, so the order of their steps matters.
 */
#include "game/home/HomeSoloManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/content/LevelManager.h"
#include "game/home/HomeSoloCarouselElement.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/ConfettiSpawn.h"
#include "game/presentation/PopupManager.h"
#include "game/presentation/SoundManagers.h"
#include "game/common/GameRoot.h"
#include "game/common/PreferenceKeys.h"
#include "game/common/RemoteConfigManager.h"
#include "game/store/StoreManager.h"
#include "game/tutorial/TutorialManager.h"

namespace zorvic {

namespace {
constexpr float kCoinFadeTime = 0.4f;
constexpr float kPlayFadeTime = 0.2f;
// The group after which the tutorial explains group rewards.
constexpr int kEndGroupTutorialGroup = 2;
}  // namespace

// Set when a group is finished and cleared only by PayGroup, so a celebration cut short starts
// again at a later showing.
bool HomeSoloManager::ChangeGroupe() { return Prefs::GetBool(PrefKey::SoloChangeGroupe); }
void HomeSoloManager::SetChangeGroupe(bool value) { Prefs::SetBool(PrefKey::SoloChangeGroupe, value); }

bool HomeSoloManager::AllLevelsDone() {
    LevelManager* lm = LevelManager::Instance();
    const int done = Prefs::Get(PrefKey::SoloFinishedLevel);
    // After the last level there is no next one to move to, so the current index alone cannot tell
    // "to play" from "won"; the stored mark does. A negative mark means none.
    return lm && done >= 0 && done == lm->CurrentLevelIndex();
}

int HomeSoloManager::ProgressIndex() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return 0;
    // The first index not yet won. With a last level of 39, it is 39 while that level is to be
    // played and 40 once it is won, so comparing a level's index with it works for the last group
    // too.
    return lm->CurrentLevelIndex() + (AllLevelsDone() ? 1 : 0);
}

void HomeSoloManager::OnLevelValidated(int index) {
    LevelManager* lm = LevelManager::Instance();
    // Only the last level available in the player's language ends the game; every other one is
    // left to the usual progress.
    if (!lm || !lm->HasLevels() || index != lm->GetLevels().LastIndexForLocalization()) return;
    // The finished mark and the pending celebration belong together, so both are written in one
    // transaction.
    engine::PreferenceStore::Transaction transaction;
    Prefs::Set(PrefKey::SoloFinishedLevel, index);
    SetChangeGroupe(true);
}

void HomeSoloManager::FollowNewLevels() {
    LevelManager* lm = LevelManager::Instance();
    const int done = Prefs::Get(PrefKey::SoloFinishedLevel);
    if (!lm || done < 0) return;
    const int last = lm->GetLevels().LastIndexForLocalization();
    if (last == done) return;
    engine::PreferenceStore::Transaction transaction;
    // Levels were added behind a finished game: with the mark at 39 and a new last level of 49,
    // play goes on at 40. If the catalogue shrank or the current level is another one, only the
    // mark is dropped.
    if (last > done && lm->CurrentLevelIndex() == done) {
        lm->SetCurrentLevelIndex(done + 1);
        lm->UpdateInfos();
    }
    Prefs::Set(PrefKey::SoloFinishedLevel, -1);
}

HomeSoloCarouselElement* HomeSoloManager::CurrentCard() const {
    return _Carousel ? dynamic_cast<HomeSoloCarouselElement*>(_Carousel->CurrentElement()) : nullptr;
}

void HomeSoloManager::Start() {
    engine::Button::OnTap(_BackButton, [] { GameRoot::Instance()->OpenHome(); });
    if (_Carousel) {
        // The carousel runs its own scale-in: hidden halfway, it stops with it.
        _Carousel->OnActivateAction += [this] { _Carousel->StartRoutine(_Carousel->ScaleInCardAnimation()); };
        _Carousel->OnSnappingAction += [] { SoundManagers::Play(SoundsEnum::HomeSwipe); };
    }
    if (LevelManager* lm = LevelManager::Instance()) {
        // Finishing a group raises the flag here; OnLevelValidated raises it for the very last
        // level.
        lm->ValidateGroupeAction += [](int index) {
            engine::Log::Info("New index groupe ==> " + std::to_string(index));
            SetChangeGroupe(true);
        };
        lm->ValidateLevelAction += [](int index) { OnLevelValidated(index); };
    }
}

// [SECTION] Showing

void HomeSoloManager::Activate(bool) {
    // Comes first because it can clear the finished mark, which the choice of card and the play
    // button below depend on.
    FollowNewLevels();
    // Cards start at scale 0, so they are not seen at full size before the scale-in begins.
    if (_Carousel)
        for (AbstractCarouselElement* card : _Carousel->Elements()) card->Rect().SetLocalScale({0, 0, 1});
    // Set only once the carousel has been filled, so the first showing goes through Initialize,
    // whose routine handles a pending celebration itself.
    if (_isInitialize) {
        if (ChangeGroupe())
            StartCelebration();
        else
            StartRoutine(WaitEndAnimationShowCarousel(true));
    } else {
        Initialize();
    }
    Show();
    UpdatePlay();
}

void HomeSoloManager::UnActivate() { Hide(); }

void HomeSoloManager::Initialize() {
    if (_ReplaceElementCarousel && _CardTemplate && _CarouselSetting) _CarouselSetting->SetElement(_CardTemplate);
    engine::Button::OnTap(_PlayButton, [] { GameRoot::Instance()->LaunchGame(); });
    StartRoutine(InitializeCarouselRoutine());
}

engine::Routine HomeSoloManager::InitializeCarouselRoutine() {
    while (!_Carousel->gameObject()->activeInHierarchy()) co_await engine::NextFrame{};
    LevelManager* lm = LevelManager::Instance();
    const int count = lm ? lm->GetLevels().GetLastGroupIndex() : 0;
    // Every level won: the completed group is the last one.
    const int g = AllLevelsDone() ? count : (lm ? lm->IndexCurrentGroupe() : -1);
    const bool change = ChangeGroupe();
    // Progress is already in the next group when a celebration is pending, so the carousel opens
    // one card back: with group 2 finished and 3 current it opens at 2 and slides to 3 afterwards.
    // With all 8 groups won, g is 8: a pending celebration opens card 7, and without one the cap
    // below also gives 7.
    int target = change ? g - 1 : g;
    if (target >= count) target = count - 1;
    _Carousel->Initialisation(count, target);
    _isInitialize = true;
    if (change) {
        co_await engine::NextFrame{};
        co_await engine::WaitUntil([this] {
            // An empty carousel ends the wait at once, before its first element would be read.
            return _Carousel->Elements().empty() || _Carousel->Elements()[0]->Rect().LocalScale().x < 1.1f;
        });
        StartCelebration();
    }
    // A celebration offers the tournaments itself once its card has slid on,
    // rather than over its confetti.
    if (!_celebrating && lm && lm->CurrentLevelIndex() == LevelTournamentUnlock()) ActivateTournamentEntry();
}

engine::Routine HomeSoloManager::WaitEndAnimationShowCarousel(bool updateCurrent) {
    do {
        co_await engine::NextFrame{};
    } while (!_Carousel->gameObject()->activeInHierarchy());
    // The card is refreshed only after the scale-in, so that the row effects and the gliding
    // highlight play on cards already in place.
    co_await engine::WaitWhile([this] { return _Carousel->ScaleInProgress(); });
    co_await engine::NextFrame{};
    // Left before the cards were in: the next showing waits again.
    if (!_Carousel->gameObject()->activeInHierarchy()) co_return;
    if (updateCurrent) _Carousel->UpdateCurrentElement();
    UpdatePlay();
}

void HomeSoloManager::UpdatePlay() {
    const bool finished = AllLevelsDone();
    // The button and the message replace each other: once every level is won there is nothing left
    // to play.
    if (_PlayButton) _PlayButton->SetActive(!finished);
    if (_AllDoneMessage) _AllDoneMessage->SetActive(finished);
}

// [SECTION] Group celebration

void HomeSoloManager::StartCelebration() {
    // One at a time: a reopening during the confetti must not pay twice.
    if (_celebrating) return;
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    // The celebrated group is that of the last level won, not the current one: at progress 11 it
    // is the group of level 10. The max keeps the index at 0 when nothing has been won.
    const GroupeLevelsBO* groupe = lm->GetLevels().GetGroupFromLevelIndex(std::max(ProgressIndex() - 1, 0));
    if (!groupe) return;
    StartRoutine(ChangeGroupRoutine(*groupe));
}

bool HomeSoloManager::PayGroup(int coins) {
    engine::PreferenceStore::Transaction transaction;
    // The flag is tested and cleared in the same transaction as the credit, so a second call finds
    // it down, pays nothing and returns false.
    if (!ChangeGroupe()) return false;
    if (StoreManager* store = StoreManager::Instance()) store->AddOrUsePieces(coins);
    SetChangeGroupe(false);
    return true;
}

// The group is taken by value: the routine runs over many frames and keeps its own copy instead of
// the catalogue's pointer.
engine::Routine HomeSoloManager::ChangeGroupRoutine(GroupeLevelsBO groupe) {
    _celebrating = true;
    if (HomeSoloCarouselElement* card = CurrentCard())
        if (!card->CurrentElement()) card->SelectLastElement();
    if (_PlayGroup) _PlayGroup->alpha = 0;
    SetButtonsInteractable(false);
    AnimationsManager* anim = AnimationsManager::Instance();
    zorvic::ConfettiSpawn* confetti = anim ? anim->ConfettiSpawn() : nullptr;
    if (confetti) confetti->ConfettiShower();
    co_await engine::NextFrame{};

    SoundManagers::Play(SoundsEnum::Group_Completed);
    // Without confetti the payment follows after a single frame.
    if (confetti) co_await engine::WaitWhile([] { return ConfettiSpawn::IsShowering(); });

    // The flag is cleared with the credit, not before: closing the game
    // during the confetti neither loses the reward nor pays it twice.
    const bool paid = PayGroup(groupe.freeCoinCount);
    // Looked up again, because the carousel may have changed during the wait.
    HomeSoloCarouselElement* card = CurrentCard();
    if (card && card->CoinOpacity() && anim) anim->AlphaLerpeGroup(kCoinFadeTime, card->CoinOpacity(), 1, 0);
    StoreManager* store = StoreManager::Instance();
    if (paid && store && card && card->CoinPosition()) {
        // The store's coin target is only borrowed: the coins fly to this screen's counter, and
        // the old target is put back once the flight is over.
        engine::GameObject* target = store->_TargetAnimation;
        if (_CoinTarget) store->_TargetAnimation = _CoinTarget;
        co_await store->CoinAnimationRoutine(card->CoinPosition()->Transform().Position(), {});
        store->_TargetAnimation = target;
    }

    // Awaited before the slide, so the last row's done effect is seen on the finished card.
    if (card) co_await card->UnActivateCurrentElementRoutine();

    if (_PlayGroup && anim) anim->AlphaLerpeGroup(kPlayFadeTime, _PlayGroup, 0, 1);
    co_await _Carousel->SelectNextGroupRoutine();
    // The flag is down by now, so the new card can select its row and a completed card shows its
    // badge instead of its coins.
    _Carousel->UpdateCurrentElement();
    UpdatePlay();

    LevelManager* lm = LevelManager::Instance();
    // Tested after the slide, when the current group is already the one that follows the finished
    // one.
    if (lm && lm->IndexCurrentGroupe() == kEndGroupTutorialGroup) {
        HomeSoloCarouselElement* next = CurrentCard();
        ActivateEndGroup(next && next->CoinPosition() ? next->CoinPosition()->Parent() : nullptr);
        // One frame lets the tutorial popup open before ISActif is asked; the wait then holds the
        // tournament entry back until it is closed.
        co_await engine::NextFrame{};
        co_await engine::WaitWhile([] { return PopupManager::Instance() && PopupManager::Instance()->ISActif(); });
    }
    // From one level before the unlock on: with an unlock at 10, level 9 is enough. The stored
    // flag keeps an entry already shown from coming back here.
    if (!HasAlreadyShowTournamentEntry() && lm && lm->CurrentLevelIndex() >= LevelTournamentUnlock() - 1)
        ActivateTournamentEntry();
    // Both buttons stay locked up to this point, and _celebrating is lowered last, so
    // StartCelebration refuses a second run until everything is over.
    SetButtonsInteractable(true);
    _celebrating = false;
}

// Leaving or starting a level mid-celebration would stop its animations
// half way: both wait for its end.
void HomeSoloManager::SetButtonsInteractable(bool on) {
    if (_PlayGroup) _PlayGroup->interactable = on;
    if (auto* back = _BackButton ? _BackButton->GetComponent<engine::Button>() : nullptr) back->interactable = on;
}

// [SECTION] Tutorial hooks

void HomeSoloManager::ActivateTournamentEntry() {
    // Listeners are told first and need no popup manager; the tutorial itself is opened only if
    // there is one.
    TutorialTournamentEntryAction.Invoke();
    if (PopupManager* popups = PopupManager::Instance())
        if (TutorialManager* tutorial = popups->Tutorial()) tutorial->ActivateTournamentEntry();
}

void HomeSoloManager::ActivateEndGroup(engine::GameObject* target) {
    TutorialEndGroupAction.Invoke(target);
    if (PopupManager* popups = PopupManager::Instance())
        if (TutorialManager* tutorial = popups->Tutorial()) tutorial->ActivateEndGroup(target);
}

bool HomeSoloManager::HasAlreadyShowTournamentEntry() { return Prefs::GetBool(PrefKey::TutorialTournamentEntry); }

int HomeSoloManager::LevelTournamentUnlock() {
    GameRoot* gc = GameRoot::Instance();
    RemoteConfigManager* remote = gc ? gc->RemoteConfigManager() : nullptr;
    // Without a remote configuration the unlock level is 0, so the celebration's test of "one
    // level before" passes at every level.
    return remote ? static_cast<int>(remote->GetRemoteData(RemoteKEY::tournament_unlocked_level)) : 0;
}

}  // namespace zorvic
