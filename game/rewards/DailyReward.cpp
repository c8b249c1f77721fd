/*
 * Runs a popup of gift boxes in two modes. In daily mode the player picks one box and may then
 * watch a video for the rest; in the other mode a first video opens the second box and a further
 * one pays the rest. Boxes, rewards and quantity labels are parallel lists, so one index stands
 * for a box and what goes with it. OnEnable resets the views and deals the rewards, and the
 * routines that pay do so inside a transaction before they start their animations.
 */
#include "game/rewards/DailyReward.h"

#include "engine/platform/PreferenceStore.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/ListExtension.h"
#include "game/presentation/PopupManager.h"
#include "game/presentation/PopupUtils.h"
#include "game/rewards/GiftToOpen.h"
#include "game/rewards/RewardsPickUp.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/common/GameRoot.h"
#include "game/common/LocalizationManager.h"
#include "game/common/Translator.h"
#include "game/store/StoreManager.h"

namespace zorvic {
namespace {

using engine::CanvasGroup;
using engine::GameObject;

constexpr float kRevealTime = 0.5f;
constexpr float kTextFadeTime = 0.2f;
constexpr float kDimmedAlpha = 0.2f;
constexpr double kCloseDelay = 1.0;

constexpr const char* kTitleDaily = "daily-reward.title";
constexpr const char* kTitleShort = "daily-reward.short-title";
// Description and button caption change as a pair: the All pair while a video would pay the
// remaining rewards, the Open pair while it would first open a single box.
constexpr const char* kOfferAll = "daily-reward.description";
constexpr const char* kOfferOpen = "daily-reward.unlock";
constexpr const char* kWatchAll = "daily-reward.watch";
constexpr const char* kWatchOpen = "daily-reward.open";

// A text kept translated by its Translator, when it has one.
void SetKey(engine::Text* text, const std::string& path) {
    if (!text) return;
    if (auto* translator = text->gameObject()->GetComponent<Translator>()) {
        translator->Path = path;
        translator->Translate();
    }
    text->SetText(LocalizationManager::GetString(path));
}

void ClosePopups() {
    if (PopupManager* popups = PopupManager::Instance()) popups->Close();
}

void SetAlpha(CanvasGroup* group, float alpha) {
    if (group) group->alpha = alpha;
}

void ShowIf(GameObject* go, bool visible) {
    if (go) go->SetActive(visible);
}

AdsManagerAbstract* Ads() {
    GameRoot* controller = GameRoot::Instance();
    return controller ? controller->AdsManager() : nullptr;
}

}  // namespace

// [SECTION] Opening

void DailyReward::Awake() {
    for (size_t i = 0; i < _gifts.size(); ++i) {
        engine::Button* button = _gifts[i] ? _gifts[i]->gameObject()->GetComponent<engine::Button>() : nullptr;
        // Captured by value, so each button keeps its own box number after the loop moves on.
        const int index = static_cast<int>(i);
        if (button) button->onClick += [this, index] { StartRoutine(SelectionRoutine(index)); };
    }
    if (_noButton) _noButton->onClick += [] { ClosePopups(); };
    if (_closeButton) _closeButton->onClick += [] { ClosePopups(); };
    if (_bonusVideoButton) _bonusVideoButton->onClick += [this] { BonusVideoAction(); };
    if (PopupManager* popups = PopupManager::Instance()) _popupUtils = popups->PopupUtils();
}

void DailyReward::Activate(bool isDailyReward) {
    // Set before activation, since OnEnable reads the mode to decide what is shown and what takes
    // taps.
    _isDailyReward = isDailyReward;
    gameObject()->SetActive(true);
}

void DailyReward::UnActivate(bool isDailyReward) {
    _isDailyReward = isDailyReward;
    gameObject()->SetActive(false);
}

void DailyReward::OnEnable() {
    // The flight in ActivateBonusRoutine leaves a label at its counter, so it is brought back to
    // its parent's origin here.
    for (CanvasGroup* label : _quantityViews)
        if (label) label->transform().SetLocalPosition({0, 0, 0});
    for (GiftToOpen* gift : _gifts)
        if (gift) gift->Reset();
    if (!_popupUtils)
        if (PopupManager* popups = PopupManager::Instance()) _popupUtils = popups->PopupUtils();
    if (_popupUtils) {
        if (PopupManager* popups = PopupManager::Instance()) popups->OpenPopupUtils();
        ShowIf(_popupUtils->Boutique(), true);
    }
    for (RewardsPickUp* pickup : _rewards)
        if (pickup) SetAlpha(pickup->Group(), 0);
    for (CanvasGroup* label : _quantityViews) SetAlpha(label, 0);
    ShowIf(_textEmpty ? _textEmpty->gameObject() : nullptr, true);
    ShowIf(_labelSuperlatif ? _labelSuperlatif->gameObject() : nullptr, false);
    ShowIf(_descriptionText ? _descriptionText->gameObject() : nullptr, !_isDailyReward);
    if (_title) {
        _title->gameObject()->SetActive(true);
        _title->color.a = 1;
    }
    if (_descriptionText) _descriptionText->color.a = 1;
    // Boxes take taps only in daily mode; in the other one the video button opens a box through
    // BonusVideoAction.
    for (GiftToOpen* gift : _gifts)
        if (gift && gift->Button()) gift->Button()->interactable = _isDailyReward;
    SetAlpha(_buttonsView, _isDailyReward ? 0.0f : 1.0f);
    // Set along with the alpha, because a group at alpha 0 can still take taps and block what lies
    // beneath it.
    if (_buttonsView) _buttonsView->interactable = _buttonsView->blocksRaycasts = !_isDailyReward;
    if (_textEmpty) _textEmpty->color.a = _isDailyReward ? 1.0f : 0.0f;
    // Makes the first video of a non-daily opening open a box again instead of paying the rest.
    _FirstSelectionDone = false;
    ShowTexts(_isDailyReward);
    Initialized();
}

void DailyReward::ShowTexts(bool offerAll) {
    // The title follows the mode and not offerAll, so it stays the short one when
    // SelectionBonusRoutine switches to the offer for the rest.
    SetKey(_title, _isDailyReward ? kTitleDaily : kTitleShort);
    SetKey(_descriptionText, offerAll ? kOfferAll : kOfferOpen);
    if (_videoCaption)
        _videoCaption->SetText(_VideoCaptionPrefix + LocalizationManager::GetString(offerAll ? kWatchAll : kWatchOpen));
}

// One coin pile and one stack of each joker, in random boxes.
void DailyReward::Initialized() {
    const std::vector<BonusEnum> kinds = ListExtension::Shuffle<BonusEnum>({BonusEnum::Indice, BonusEnum::Trash,
                                                                            BonusEnum::Life});
    const std::vector<RewardsPickUp*> order = ListExtension::Shuffle(_rewards);
    // One place for the coins and one per joker kind. With three pickups the count is min(3, 4) =
    // 3: coins, kinds[0] and kinds[1], and the third kind is left out this time.
    const size_t count = std::min<size_t>(order.size(), kinds.size() + 1);
    for (size_t i = 0; i < count; ++i) {
        // Index 1 stays visible because BonusVideoAction opens that box. Only order is shuffled,
        // so i names a box by its place while order[i] may belong to another box. Done before the
        // null test, so a missing pickup does not keep a box showing.
        if (!_isDailyReward && i < _gifts.size() && _gifts[i] && i != 1) SetAlpha(_gifts[i]->Group(), 0);
        RewardsPickUp* pickup = order[i];
        if (!pickup) continue;
        if (i == 0) {
            pickup->ActivatePiece(_Setting.PieceRandom());
            continue;
        }
        switch (kinds[i - 1]) {
            case BonusEnum::Life: pickup->ActivateLife(_Setting.LifeRandom()); break;
            case BonusEnum::Trash: pickup->ActivateTrash(_Setting.TrashRandom()); break;
            default: pickup->ActivateIndice(_Setting.IndiceRandom()); break;
        }
    }
}

CanvasGroup* DailyReward::QuantityView(int index) const {
    // The sign is tested before the cast, which would turn -1 into a huge number. A missing label
    // gives null, which Fade and SetAlpha ignore.
    return index >= 0 && static_cast<size_t>(index) < _quantityViews.size() ? _quantityViews[index] : nullptr;
}

void DailyReward::Fade(CanvasGroup* group, float from, float to, float time) {
    // Starts the fade and returns at once; routines that must wait for a fade await
    // AlphaLerpeGroupRoutine themselves.
    if (group) StartRoutine(AnimationsManager::AlphaLerpeGroupRoutine(time, group, from, to));
}

// [SECTION] Daily mode

engine::Routine DailyReward::SelectionRoutine(int index) {
    // A negative index becomes a huge size_t and is refused by the same comparison.
    if (static_cast<size_t>(index) >= _rewards.size() || static_cast<size_t>(index) >= _gifts.size()) co_return;
    RewardsPickUp* pickup = _rewards[index];
    GiftToOpen* box = _gifts[index];
    if (!pickup || !box) co_return;
    // All boxes are locked before anything is credited, so a further tap cannot claim a second
    // one.
    for (GiftToOpen* gift : _gifts)
        if (gift && gift->Button()) gift->Button()->interactable = false;
    {
        // The gift's time and its reward land together: closing the game
        // now neither loses the reward nor offers it again.
        engine::PreferenceStore::Transaction transaction;
        GiftDailyAcceptAction.Invoke();
        pickup->Validate();
    }
    ShowIf(_textEmpty ? _textEmpty->gameObject() : nullptr, false);
    if (_labelSuperlatif) {
        _UsefulImageList.RandomSuperlatif().ApplyTo(*_labelSuperlatif);
        _labelSuperlatif->color.a = 1;
        _labelSuperlatif->gameObject()->SetActive(true);
    }
    ShowIf(_title ? _title->gameObject() : nullptr, false);
    co_await OpenAndFlyRoutine(box, pickup, index);
    // Runs beside the awaited fade of the same length, so box and reward dim together to 0.2.
    Fade(box->Group(), 1, kDimmedAlpha, kRevealTime);
    co_await AnimationsManager::AlphaLerpeGroupRoutine(kRevealTime, pickup->Group(), 1, kDimmedAlpha);

    ShowIf(_bonusVideoButton ? _bonusVideoButton->gameObject() : nullptr, true);
    ShowIf(_noButton ? _noButton->gameObject() : nullptr, true);
    if (_buttonsView) _buttonsView->interactable = _buttonsView->blocksRaycasts = true;
    Fade(_buttonsView, 0, 1, kRevealTime);
    ShowIf(_title ? _title->gameObject() : nullptr, true);
    ShowIf(_descriptionText ? _descriptionText->gameObject() : nullptr, true);
    if (_labelSuperlatif) StartRoutine(AnimationsManager::AlphaLerpeGraphicsRoutine(kTextFadeTime, _labelSuperlatif, 1, 0));
    if (_title) StartRoutine(AnimationsManager::AlphaLerpeGraphicsRoutine(kTextFadeTime, _title, 0, 1));
    if (_descriptionText)
        StartRoutine(AnimationsManager::AlphaLerpeGraphicsRoutine(kTextFadeTime, _descriptionText, 0, 1));
    for (size_t j = 0; j < _rewards.size(); ++j) {
        // The chosen reward is already dimmed and its label has faded out; the others now appear
        // as what a video would add.
        if (static_cast<int>(j) == index) continue;
        if (_rewards[j]) Fade(_rewards[j]->Group(), 0, 1, kRevealTime);
        Fade(QuantityView(static_cast<int>(j)), 0, 1, kRevealTime);
    }
}

// The lid off, the reward and its amount shown, the amount flying to its counter.
engine::Routine DailyReward::OpenAndFlyRoutine(GiftToOpen* box, RewardsPickUp* pickup, int index) {
    co_await box->OpenRoutine(_Direction, _Force);
    co_await engine::NextFrame{};

    CanvasGroup* label = QuantityView(index);
    Fade(label, 0, 1, kRevealTime);
    co_await AnimationsManager::AlphaLerpeGroupRoutine(kRevealTime, pickup->Group(), 0, 1);
    // Shares _TransitionTime with the label's flight, so a joker's amount vanishes at about the
    // time it reaches the counter.
    Fade(label, 1, 0, _TransitionTime);
    co_await ActivateBonusRoutine(pickup, index);
}

// [SECTION] Videos

void DailyReward::BonusVideoAction() {
    AdsManagerAbstract* ads = Ads();
    if (!ads) return;
    // Outside daily mode the first video opens box 1, the one Initialized left visible. Later
    // presses, and daily mode from its first press, take the last line and pay the rewards still
    // owed.
    if (!_isDailyReward && !_FirstSelectionDone) {
        _FirstSelectionDone = true;
        SetAlpha(_buttonsView, 0);
        if (_buttonsView) _buttonsView->interactable = _buttonsView->blocksRaycasts = false;
        ads->ShowRewardVideo([this] { StartRoutine(SelectionBonusRoutine(1)); });
        return;
    }
    ads->ShowRewardVideo([this] { StartRoutine(BonusVideoRoutine()); });
}

engine::Routine DailyReward::SelectionBonusRoutine(int index) {
    if (static_cast<size_t>(index) >= _rewards.size() || static_cast<size_t>(index) >= _gifts.size()) co_return;
    RewardsPickUp* pickup = _rewards[index];
    GiftToOpen* box = _gifts[index];
    if (!pickup || !box) co_return;
    {
        engine::PreferenceStore::Transaction transaction;
        GiftHourAcceptAction.Invoke();
        pickup->Validate();
    }
    co_await OpenAndFlyRoutine(box, pickup, index);

    Fade(box->Group(), 1, kDimmedAlpha, kRevealTime);
    // From here the video button pays the rest, so the texts change before the buttons fade back
    // in.
    ShowTexts(true);
    if (_buttonsView) _buttonsView->interactable = _buttonsView->blocksRaycasts = true;
    Fade(_buttonsView, 0, 1, kRevealTime);
    for (size_t j = 0; j < _rewards.size(); ++j) {
        if (static_cast<int>(j) == index) continue;
        Fade(QuantityView(static_cast<int>(j)), 0, 1, kRevealTime);
        if (_rewards[j]) Fade(_rewards[j]->Group(), 0, 1, kRevealTime);
        // Initialized hid these boxes; SelectionRoutine has no such step because daily mode leaves
        // them visible.
        if (j < _gifts.size() && _gifts[j]) Fade(_gifts[j]->Group(), 0, 1, kRevealTime);
    }
    co_await AnimationsManager::AlphaLerpeGroupRoutine(kRevealTime, pickup->Group(), 1, kDimmedAlpha);
}

// Every reward not credited yet, each with its flight.
engine::Routine DailyReward::BonusVideoRoutine() {
    SetAlpha(_buttonsView, 0);
    if (_buttonsView) _buttonsView->interactable = _buttonsView->blocksRaycasts = false;
    // The video has paid for all of them: credited together before the
    // flights, so closing the game mid-way loses none.
    std::vector<int> owed;
    {
        engine::PreferenceStore::Transaction transaction;
        for (size_t i = 0; i < _rewards.size(); ++i) {
            RewardsPickUp* pickup = _rewards[i];
            if (!pickup || pickup->IsValidate) continue;
            pickup->Validate();
            // Kept from the same pass as the credit, so the flights cover just what this video
            // paid. With three rewards and box 1 already claimed, owed is {0, 2}.
            owed.push_back(static_cast<int>(i));
        }
    }
    for (const int i : owed) {
        Fade(QuantityView(i), 1, 0, _TransitionTime);
        co_await ActivateBonusRoutine(_rewards[i], i);
        co_await engine::NextFrame{};
    }
    co_await engine::WaitSeconds(kCloseDelay);
    ClosePopups();
}

// [SECTION] Flights

engine::Routine DailyReward::ActivateBonusRoutine(RewardsPickUp* pickup, int index) {
    // The counters overlay stays as the opening left it: counters shown stay shown.
    PopupUtils* counters = _popupUtils;
    if (counters) {
        counters->gameObject()->SetActive(true);
        ShowIf(counters->Boutique(), true);
    }
    // Only animation happens here: the callers have credited the reward through Validate and
    // checked that pickup is not null. Coins use the store's own animation, and their label fades
    // without flying.
    if (pickup->Bonus == BonusEnum::Piece) {
        StoreManager* store = StoreManager::Instance();
        GameObject* icon = pickup->Icon(BonusEnum::Piece);
        if (store) co_await store->CoinAnimationRoutine(icon ? icon->Transform().Position() : transform().Position(), {});
        co_return;
    }
    GameObject* counter = nullptr;
    if (counters) {
        if (pickup->Bonus == BonusEnum::Indice) counter = counters->Indices();
        else if (pickup->Bonus == BonusEnum::Trash) counter = counters->Thrash();
        else counter = counters->Life();
    }
    ShowIf(counter, true);
    co_await engine::NextFrame{};
    CanvasGroup* label = QuantityView(index);
    // With nothing to fly or nowhere to fly to, only the show is skipped; the reward is credited
    // already.
    if (!counter || !label) co_return;
    co_await AnimationsManager::GoToDestination(label->gameObject(), _TransitionTime, counter->Transform().Position(),
                                                false);
    // Awaited, so BonusVideoRoutine starts the next flight only after this counter's beat is over.
    co_await AnimationsManager::HeartBit2DRoutine(counter, _TimeByHeartBit, 0.2f, 1);
}

}  // namespace zorvic
