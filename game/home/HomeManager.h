#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/home/HomeSetting.h"
#include "game/common/View.h"

namespace engine {
class Button;
}

namespace zorvic {

class CountDown;
class Vibrate;

// The home screen: the two game modes, the board-game entry of French
// devices, and the gift box paying a daily gift every 24 hours and a
// short gift every 2 hours.
class HomeManager : public View {
public:
    enum class GiftState { DailyOnOffer, ShortOnOffer, WaitingForShort, WaitingForDaily };

    // Authored with the scene.
    HomeSetting _Setting;
    engine::GameObject* _gifOnFront = nullptr;
    std::vector<engine::GameObject*> _giftOnBack;
    engine::GameObject* _soloMode = nullptr;
    engine::GameObject* _tournamentMode = nullptr;
    engine::GameObject* _boardGame = nullptr;
    engine::GameObject* _SettingsButton = nullptr;
    engine::GameObject* _ShopButton = nullptr;
    CountDown* _countDown = nullptr;
    // Shown in the countdown's place while a gift is on offer.
    engine::GameObject* _giftReady = nullptr;
    int _SecondsShortReward = 7200;
    int _SecondsLongReward = 86400;

    static constexpr const char* KEYTIMEDAY = "DAILYREWARD_TIME";
    static constexpr const char* KEYTIMEHOUR = "HOURREWARD_TIME";

    // Which gift the stored times put on offer at local time now (ticks).
    static GiftState GiftStateAt(std::optional<int64_t> lastDaily, std::optional<int64_t> lastGift, int64_t now,
                                 int secondsShort, int secondsLong);
    GiftState CurrentGiftState() const;
    static const char* GiftStateName(GiftState state);
    bool OfferInProgress() const { return _dailyrewardProgress; }

    void Start() override;
    void Update() override;

private:
    void RewardSetup();
    void GifFrontAction();
    void GiftAccept(bool isDaily);
    engine::Routine DailyRewardRoutine(bool isDayliReward);
    void ShowGiftsOnBack(bool visible);
    bool DailyOnOffer() const;

    std::optional<int64_t> LastTimeDailyReward() const;
    void SetLastTimeDailyReward(int64_t ticks);
    std::optional<int64_t> LastTimeTwoHourReward() const;
    void SetLastTimeTwoHourReward(int64_t ticks);

    engine::Button* _gifOnFrontButton = nullptr;
    Vibrate* _gifOnFrontVibrate = nullptr;
    bool _dailyrewardProgress = false;
    bool _wasShown = false;
};

}  // namespace zorvic
