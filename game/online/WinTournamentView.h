#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ListImage.h"
#include "game/online/ResponseBO.h"
#include "game/common/View.h"

namespace zorvic {

class CoundDownUI;
class ListGroupElementTournament;
struct TournamentBO;

// Opens when every answer of a tournament game is found: the time, the rank
// it reaches, the score post (with a retry alert when it fails), then, after
// a short countdown that offers a bonus video, the ways on: play again or
// back to the tournaments.
class WinTournamentView : public View {
public:
    // Authored with the scene.
    engine::Text* _superlatifImage = nullptr;
    engine::Image* _chronoBadge = nullptr;
    engine::Image* _rankBadge = nullptr;
    engine::Text* _chronoText = nullptr;
    engine::Text* _titleText = nullptr;
    ListGroupElementTournament* _playerRow = nullptr;
    engine::GameObject* _retryButton = nullptr;
    engine::GameObject* _returnButton = nullptr;
    CoundDownUI* _CoundDownUI = nullptr;
    engine::CanvasGroup* _returnGroup = nullptr;
    ListImage _UsefulImageList;

    float _TimeCountDown = 4;
    std::string _AdresseMessageAlert1 = "tournament.post-score.error";
    std::string _AdressMessageAlert2 = "tournament.post-score.additional-error";
    std::string _AdresseRetry = "tournament.post-score.retry";
    std::string _AdressGoHomeTournament = "tournament.post-score.cancel";
    std::string _AdressContactUS = "tournament.post-score.contact-us";
    std::string _chronoFormat = "{0}:{1}.{2}";
    std::string _titleFormat = "{0} {1}";
    std::string _alertMessageFormat = "{0}\n\n{1}";

    // Shows the result of a game that took `score` milliseconds and posts it.
    void Activate(int64_t score);
    void UnActive();
    // Posts the time for the current tournament; on success the time goes
    // into the local ranking, otherwise the retry alert opens. The task
    // completes with the server's outcome.
    engine::Task<ResponseBO> SendScore(int64_t score);

    void Retry();
    void RetourHomeTournament();
    void RewardVideoAction();
    void ShowPopup();
    void EndCountDown();
    void ActionAfterShowInterstitiel(std::function<void()> action);

    // m:ss.mmm, as the ranking rows show times: 83,000 ms is "1:23.000".
    std::string ChronoText(int64_t score) const;
    // 1 + the rows of the ranking strictly faster than score.
    static int Rank(const TournamentBO& tournament, int64_t score);

    // The last result shown in this run, if any, and how its post ended
    // (none while it is in flight).
    bool HasResult() const { return _hasResult; }
    int64_t Score() const { return _score; }
    int RankShown() const { return _rank; }
    const std::optional<ResponseBO>& LastPostOutcome() const { return _lastOutcome; }
    engine::GameObject* BonusVideoButton() const { return _bonusVideoButton; }

    void Awake() override;

private:
    void Fill(const TournamentBO* tournament);
    void AfterPost(int tournamentId, int64_t score, ResponseBO outcome);
    void ShowPostError(int64_t score);
    void OnVideoOver();
    engine::Routine PraiseRoutine();

    engine::GameObject* _bonusVideoButton = nullptr;
    int64_t _score = 0;
    int _rank = 1;
    bool _hasResult = false;
    std::optional<ResponseBO> _lastOutcome;
    // A bonus video was asked for and has not paid yet.
    bool _videoPending = false;
};

}  // namespace zorvic
