#pragma once
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/online/ListGroupElementTournament.h"
#include "game/online/RewardsBO.h"
#include "game/online/TournamentBO.h"
#include "game/presentation/carousel/AbstractCarouselElement.h"
#include "game/presentation/carousel/CarouselOptimize.h"

namespace zorvic {

// A tournament card: the short title in the tournament's colour, its state
// (a live countdown, results pending, or closed), its ranking as a column
// of rows, and either the first prize or the player's result with the coins
// to collect.
class HomeTournamentCarouselElement : public AbstractCarouselElement {
public:
    // The countdown's translated formats; read when the card starts.
    struct CountDownFormats {
        std::string format, days, hours, minutes, seconds;
    };

    // Authored with the scene.
    engine::Text* _Title = nullptr;
    engine::GameObject* _TextTournamentEndNotClose = nullptr;
    engine::GameObject* _TextTournamentClose = nullptr;
    engine::GameObject* _Timer = nullptr;
    engine::Text* _CountDown = nullptr;
    engine::Image* _TimerBackground = nullptr;
    engine::Graphic* _Chrono = nullptr;
    engine::Image* _Backgrounds = nullptr;
    engine::GameObject* _CoinsFirst = nullptr;
    engine::Text* _CoinFirstText = nullptr;
    engine::GameObject* _Score = nullptr;
    engine::GameObject* _Gift = nullptr;
    engine::GameObject* _CoinReward = nullptr;
    engine::Text* _CoinRewardText = nullptr;
    engine::Button* _ButtonReward = nullptr;
    engine::CanvasGroup* _ButtonRewardGroup = nullptr;  // the collect button's opacity
    ListGroupElementTournament* _PlayerScore = nullptr;
    ListGroupElementTournament* _PlayerRank = nullptr;
    // Shown behind an empty ranking.
    engine::GameObject* _EmptyRanking = nullptr;
    // Where the coin flight lands while the tournament home is shown.
    engine::GameObject* _CoinTarget = nullptr;

    bool Initialisation(int id) override;
    void Select() override;
    // The collect button's action.
    void ClaimReward();

    const std::optional<TournamentBO>& Tournament() const { return _tournament; }
    const std::optional<Reward>& RewardOwed() const { return _reward; }
    bool HasTimer() const { return _hasTimer; }
    CarouselOptimize* RankingCarousel() const { return _carouselOptimize; }

    // The countdown text for `remaining` whole seconds: every part present, zero or not.
    static std::string CountDownText(int64_t remaining, const CountDownFormats& formats);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine ClaimRewardRoutine();
    void FillReward();
    void FillPrize();
    void FillRanking();
    void FillTimer(bool isReward);
    void ShowEnded();
    static int64_t NowSeconds();

    static constexpr const char* _coinRewardFormat = "+{0}";
    static constexpr const char* _timerFormatAdresse = "tournament.countdown.format";
    static constexpr const char* _timerDayAdresse = "tournament.countdown.days";
    static constexpr const char* _timerHourAdress = "tournament.countdown.hours";
    static constexpr const char* _timerMinuteAdress = "tournament.countdown.minutes";
    static constexpr const char* _timerSecAdress = "tournament.countdown.seconds";
    static constexpr const char* _alertMessageAdress = "tournament.claim-reward.error";
    static constexpr const char* _alertOKAdress = "common.ok";
    static constexpr const char* _alertCancelAdress = "common.cancel";

    CountDownFormats _formats;
    std::optional<TournamentBO> _tournament;
    std::optional<Reward> _reward;
    CarouselOptimize* _carouselOptimize = nullptr;
    // The column's size when it was laid out: a new screen size lays it out again.
    engine::Vec2 _rankingSize;
    bool _hasTimer = false;
    bool _claiming = false;
};

}  // namespace zorvic
