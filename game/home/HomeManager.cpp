/*
 * Works out from two stored times which gift can be taken, and makes the gift box, the gifts
 * behind it and the countdown agree with that. RewardSetup is the only place that turns the state
 * into visuals; it runs when the screen opens, when the countdown ends, after a gift is accepted,
 * and from Update once the daily gift falls due. A tap opens the popup, and its accept actions
 * store new times before RewardSetup reads them back. All times are local ticks.
 */
#include "game/home/HomeManager.h"

#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "game/home/CountDown.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/PopupManager.h"
#include "game/presentation/Vibrate.h"
#include "game/rewards/DailyReward.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/services/MobileNotificationManager.h"
#include "game/common/GameRoot.h"
#include "game/common/LocalizationManager.h"
#include "game/common/PreferenceKeys.h"

namespace zorvic {
namespace {

constexpr int64_t kTicksPerSecond = engine::Clock::kTicksPerSecond;

// The limit is inclusive: with 7200 seconds, a gift taken exactly two hours ago has passed. If the
// clock was set back, the difference is negative and nothing has passed.
bool Passed(int64_t since, int64_t now, int seconds) { return now - since >= int64_t{seconds} * kTicksPerSecond; }

}  // namespace

// [SECTION] Stored times

std::optional<int64_t> HomeManager::LastTimeDailyReward() const {
    // An unreadable time counts as none: the daily gift is offered again
    // rather than never.
    return Prefs::GetTicks(PrefKey::DailyRewardTime);
}

void HomeManager::SetLastTimeDailyReward(int64_t ticks) { Prefs::SetTicks(PrefKey::DailyRewardTime, ticks); }

std::optional<int64_t> HomeManager::LastTimeTwoHourReward() const {
    // Written with every daily gift; should it be unreadable, the daily time stands in.
    std::optional<int64_t> hour = Prefs::GetTicks(PrefKey::HourRewardTime);
    return hour ? hour : LastTimeDailyReward();
}

void HomeManager::SetLastTimeTwoHourReward(int64_t ticks) { Prefs::SetTicks(PrefKey::HourRewardTime, ticks); }

HomeManager::GiftState HomeManager::GiftStateAt(std::optional<int64_t> lastDaily, std::optional<int64_t> lastGift,
                                                int64_t now, int secondsShort, int secondsLong) {
    // The daily gift is tested first, so it wins when both waits are over. No stored daily time
    // also means the daily gift is on offer.
    if (!lastDaily || Passed(*lastDaily, now, secondsLong)) return GiftState::DailyOnOffer;
    const int64_t lastAny = lastGift.value_or(*lastDaily);
    if (Passed(lastAny, now, secondsShort)) return GiftState::ShortOnOffer;
    const int64_t nextShort = lastAny + int64_t{secondsShort} * kTicksPerSecond;
    const int64_t nextDaily = *lastDaily + int64_t{secondsLong} * kTicksPerSecond;
    // The countdown aims at whichever gift comes first, and a tie goes to the daily one. With
    // waits of 2 h and 24 h and the daily gift taken at 0 h: a short gift at 21 h gives 23 h
    // against 24 h, so the short one is next; a short gift at 23 h gives 25 h, so the daily one is
    // next.
    return nextShort < nextDaily ? GiftState::WaitingForShort : GiftState::WaitingForDaily;
}

HomeManager::GiftState HomeManager::CurrentGiftState() const {
    return GiftStateAt(LastTimeDailyReward(), LastTimeTwoHourReward(), engine::Clock::LocalTicks(),
                       _SecondsShortReward, _SecondsLongReward);
}

const char* HomeManager::GiftStateName(GiftState state) {
    switch (state) {
        case GiftState::DailyOnOffer: return "daily_on_offer";
        case GiftState::ShortOnOffer: return "short_on_offer";
        case GiftState::WaitingForShort: return "waiting_for_short";
        case GiftState::WaitingForDaily: return "waiting_for_daily";
    }
    return "";
}

// [SECTION] Start and every frame

void HomeManager::Start() {
    if (_gifOnFront) {
        _gifOnFrontButton = _gifOnFront->GetComponent<engine::Button>();
        _gifOnFrontVibrate = _gifOnFront->GetComponent<Vibrate>();
    }
    engine::Button::OnTap(_gifOnFront, [this] { GifFrontAction(); });
    engine::Button::OnTap(_soloMode, [] { GameRoot::Instance()->OpenSoloHome(false); });
    engine::Button::OnTap(_tournamentMode, [] { GameRoot::Instance()->OpenTournamentHome(); });
    if (_boardGame) {
        _boardGame->SetActive(LocalizationManager::GetSystemIsoLanguage(false) == "fr");
        engine::Button::OnTap(_boardGame, [] { GameRoot::Instance()->OpenBoadGame(); });
    }
    engine::Button::OnTap(_SettingsButton, [] { GameRoot::Instance()->OpenSetting(); });
    engine::Button::OnTap(_ShopButton, [] { GameRoot::Instance()->OpenBoutique(); });
    PopupManager* popups = PopupManager::Instance();
    engine::GameObject* popup = popups ? popups->DailyReward() : nullptr;
    // The popup only reports that a gift was accepted; the flag passed to GiftAccept decides which
    // of the stored times are renewed.
    if (auto* reward = popup ? popup->GetComponent<DailyReward>() : nullptr) {
        reward->GiftDailyAcceptAction += [this] { GiftAccept(true); };
        reward->GiftHourAcceptAction += [this] { GiftAccept(false); };
    }
    if (_countDown) _countDown->EndCountDownAction += [this] { RewardSetup(); };
}

void HomeManager::Update() {
    // The holder stays active: the screen "becomes active" when its root shows.
    const bool shown = IsShown();
    // True only in the first frame after the screen was hidden, so the offer is worked out once
    // for each opening and not every frame.
    const bool opened = shown && !_wasShown;
    _wasShown = shown;
    if (!shown) return;
    if (opened) {
        RewardSetup();
        return;
    }
    // A short-gift offer standing when the day ends becomes the daily offer.
    const bool waiting = _countDown && _countDown->IsShown();
    std::optional<int64_t> daily = LastTimeDailyReward();
    // A visible countdown calls RewardSetup itself when it ends, and without a daily time the
    // opening has already made the offer.
    if (waiting || DailyOnOffer() || !daily) return;
    // This stays true until the first gift behind the box is shown, so RewardSetup may run in
    // several frames. DailyRewardRoutine drops the repeats, and a daily offer refused because a
    // short one was still playing gets started by a later frame.
    if (Passed(*daily, engine::Clock::LocalTicks(), _SecondsLongReward)) RewardSetup();
}

// Reads the screen and not the stored times: the first gift behind the box stands for all of them,
// and an empty list counts as no daily offer.
bool HomeManager::DailyOnOffer() const { return !_giftOnBack.empty() && _giftOnBack[0] && _giftOnBack[0]->activeSelf(); }

void HomeManager::ShowGiftsOnBack(bool visible) {
    for (engine::GameObject* gift : _giftOnBack)
        if (gift) gift->SetActive(visible);
}

// [SECTION] Offers

void HomeManager::RewardSetup() {
    // Enabled for the two offer cases, which return early; the two waiting cases break out of the
    // switch and reach the lines that lock the box again.
    if (_gifOnFrontButton) _gifOnFrontButton->interactable = true;
    const std::optional<int64_t> daily = LastTimeDailyReward();
    switch (CurrentGiftState()) {
        case GiftState::DailyOnOffer:
            if (_giftReady) _giftReady->SetActive(true);
            StartRoutine(DailyRewardRoutine(true));
            // The very first offer leaves the countdown as it is.
            if (daily && _countDown) _countDown->UnActivate();
            return;
        case GiftState::ShortOnOffer:
            if (_giftReady) _giftReady->SetActive(true);
            StartRoutine(DailyRewardRoutine(false));
            if (_countDown) _countDown->UnActivate();
            return;
        case GiftState::WaitingForShort:
            // The optional has a value here: this state requires a stored daily time, and
            // LastTimeTwoHourReward falls back to it.
            if (_countDown)
                _countDown->Activate(*LastTimeTwoHourReward() + int64_t{_SecondsShortReward} * kTicksPerSecond);
            ShowGiftsOnBack(false);
            break;
        case GiftState::WaitingForDaily:
            if (_countDown) _countDown->Activate(*daily + int64_t{_SecondsLongReward} * kTicksPerSecond);
            // The gifts already show while the daily one is awaited, so DailyOnOffer is true
            // before it is due; the box takes no tap because it is locked below.
            ShowGiftsOnBack(true);
            break;
    }
    if (_giftReady) _giftReady->SetActive(false);
    if (_gifOnFrontButton) _gifOnFrontButton->interactable = false;
}

engine::Routine HomeManager::DailyRewardRoutine(bool isDayliReward) {
    // One run at a time, since RewardSetup can ask again while the gifts are still appearing.
    if (_dailyrewardProgress) co_return;
    _dailyrewardProgress = true;
    const HomeSetting setting = _Setting;
    co_await engine::WaitSeconds(setting.TimeForScale());
    if (isDayliReward) {
        for (engine::GameObject* gift : _giftOnBack) {
            if (!gift) continue;
            gift->SetActive(true);
            // The pulse is started but not awaited; the wait after it spaces the gifts. With 0.2 s
            // and three gifts they appear at about 0.2, 0.4 and 0.6 s, and the box shakes at about
            // 1.0 s.
            StartRoutine(AnimationsManager::HeartBit2DRoutine(gift, setting.TimeForScale(), setting.ValueAddScale(),
                                                              setting.NumberBit()));
            co_await engine::WaitSeconds(setting.TimeForScale());
        }
        co_await engine::WaitSeconds(setting.TimeForScale());
    } else {
        ShowGiftsOnBack(false);
    }
    if (_gifOnFrontVibrate)
        _gifOnFrontVibrate->Activate(setting.NumberOfVibration(), setting.TimeForOneVirbration(),
                                     setting.AngleVibrating());
    _dailyrewardProgress = false;
}

// [SECTION] The box and the popup

void HomeManager::GifFrontAction() {
    PopupManager* popups = PopupManager::Instance();
    if (!popups) return;
    if (DailyOnOffer()) {
        popups->OpenDailyReward(true);
        return;
    }
    GameRoot* controller = GameRoot::Instance();
    AdsManagerAbstract* ads = controller ? controller->AdsManager() : nullptr;
    if (!ads) {
        popups->OpenDailyReward(false);
        return;
    }
    // A short gift's popup opens from the interstitial's callback, which looks the popup manager
    // up again instead of keeping the pointer from the tap. With no ads manager the popup opens
    // directly.
    ads->ShowInterstitial([] {
        if (PopupManager* p = PopupManager::Instance()) p->OpenDailyReward(false);
    });
}

void HomeManager::GiftAccept(bool isDaily) {
    const int64_t now = engine::Clock::LocalTicks();
    if (isDaily) {
        SetLastTimeDailyReward(now);
        // The daily gift restarts the short wait too; otherwise an old short time could put a
        // short gift on offer right after it. A short gift leaves the daily time alone, so the 24
        // hours still run from the last daily gift.
        SetLastTimeTwoHourReward(now);
        if (_countDown) _countDown->Activate(now + int64_t{_SecondsShortReward} * kTicksPerSecond);
        MobileNotificationManager::Notification(LocalizationManager::GetString("daily-reward.bonus-available"),
                                                LocalizationManager::GetString("daily-reward.message"),
                                                static_cast<double>(_SecondsShortReward));
    } else {
        SetLastTimeTwoHourReward(now);
    }
    // Reads the new times back. After a daily gift at the default waits, the next short gift is 2
    // h away and the daily one 24 h, so the box locks and the gifts behind it are hidden.
    RewardSetup();
}

}  // namespace zorvic
