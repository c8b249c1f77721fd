#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "game/online/PlayerBO.h"
#include "game/online/ResponseBO.h"
#include "game/common/Singleton.h"

namespace zorvic {

// Creates the online account and posts tournament scores. Scores that
// could not be delivered wait in a queue ("SCORES_NOT_SEND") that is sent
// again while their tournament is open.
class PlayerManager : public Singleton<PlayerManager> {
public:
    static std::string URLCREATEUSER();
    static std::string URLSENDSCORE();

    const std::optional<PlayerBO>& PlayerInfos() const { return _PlayerInfos; }

    // The answer's account values are stored, whatever the outcome, when it parses.
    static engine::Task<ResponseBO> CreatePLayer(std::string name, int avatarID);
    // Posts one time (ms) stamped now. Undelivered (fail_to_send), it is
    // queued; accepted, it clears the queued times it beats or equals.
    static engine::Task<ResponseBO> SendScore(int tournamentID, int score);
    // Sends the queue again: entries of tournaments that `isOpen` refuses
    // are dropped (logged), the others are posted and queued again unless
    // accepted. False when there was nothing to send.
    static engine::Task<bool> ResendScores(std::function<bool(int)> isOpen);

    static ResponseBO AnalyseResponse(const std::string& input);

    // The queue keeps the best (lowest) time per tournament.
    static void QueueScore(int tournamentID, int score);
    static std::string QueuedScores();

private:
    static engine::Task<ResponseBO> PostScore(int tournamentID, int score);
    static void DropQueuedScoresBeaten(int tournamentID, int score);

    std::optional<PlayerBO> _PlayerInfos;
};

}  // namespace zorvic
