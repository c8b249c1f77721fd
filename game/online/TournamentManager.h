#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "game/online/RewardsBO.h"
#include "game/online/TournamentBO.h"
#include "game/common/Singleton.h"

namespace zorvic {

class RemoteConfigManager;

// Everything the game knows about tournaments: the list, the player's
// rewards, the order of the tournament home (rewards to collect, then open
// tournaments, then closed ones), that order per language, and the
// selected tournament. One update refreshes it all; focus regain starts one.
class TournamentManager : public Singleton<TournamentManager> {
public:
    // The user-info address format ({0} = the player's uuid) and the claim address.
    static std::string URLSREWARD();
    static std::string URLCLAIMREWARD();
    // The cached copy of the last list fetched (written, never read back).
    static std::string PATH();
    // From this solo level index plus one, tournaments are open.
    static int LevelTournamentUnlock();

    // Rank colours of the ranking rows, authored with the scene.
    engine::Color _colorFirst{1.0f, 0.78f, 0.18f, 1.0f};
    engine::Color _colorSecond{0.78f, 0.80f, 0.84f, 1.0f};
    engine::Color _colorThird{0.86f, 0.56f, 0.33f, 1.0f};
    engine::Color ColorFirst() const { return _colorFirst; }
    engine::Color ColorSecond() const { return _colorSecond; }
    engine::Color ColorThird() const { return _colorThird; }

    std::optional<TournamentBO> CurrentTournament;
    bool IsInitialize = false;
    bool IsUpdating = false;

    const std::vector<TournamentBO>& TournamentBOs() const { return _tournamentBOs; }
    const std::vector<TournamentBO>& TournamentCarouselle() const { return _tournamentCarouselle; }
    const std::map<std::string, std::vector<int>>& TournamentCarouselleByLanguage() const {
        return _tournamentCarouselleByLanguage;
    }
    const std::optional<RewardsBO>& RewardBO() const { return _RewardBO; }

    // Starts an update without waiting for it.
    void Initialize();
    engine::RoutineHandle UpdateData();
    void OnApplicationFocus(bool hasFocus) override;

    // The tournament and reward at carousel position `id` in the device
    // language; either may be none.
    std::pair<std::optional<TournamentBO>, std::optional<Reward>> GetDataForCaroussel(int id) const;

    // True once the game API host has paid `reward` coins for the
    // tournament (its answer carries our claim signature). The coins are
    // credited here, once per tournament on this device, in the same store
    // transaction that records the claim.
    static engine::Task<bool> ClaimReward(int tournamentid, int reward);
    static bool IsRewardCredited(int tournamentid);
    // A tournament open for scores: in the list, not closed, not ended.
    bool IsOpen(int tournamentid) const;
    // A time the server accepted goes into the local ranking of that
    // tournament everywhere it is held (the selection and the lists the
    // home shows), so it shows before the next update.
    void NewScore(int tournamentid, int64_t score);

protected:
    void OnCreated() override;

private:
    struct UpdateOutcome {
        bool listOk = false;
        bool rewardsOk = false;
    };
    engine::Routine UpdateDataRoutine();
    engine::Routine UpdateTournaments(std::shared_ptr<UpdateOutcome> outcome);
    engine::Routine UpdateReward(std::shared_ptr<UpdateOutcome> outcome);
    static engine::Task<std::optional<std::vector<RankBO>>> GetTournament(int id);
    void AfterUpdate(bool rewardsKnown);
    static void RecordPendingClaim(int tournamentid, int reward, bool pending);
    static std::vector<std::pair<int, int>> PendingClaims();
    // A reward already credited here is not offered again.
    static void ForgetCreditedRewards(RewardsBO& rewards);

    std::vector<TournamentBO> _tournamentBOs;
    std::vector<TournamentBO> _tournamentCarouselle;
    std::map<std::string, std::vector<int>> _tournamentCarouselleByLanguage;
    std::optional<RewardsBO> _RewardBO;
    RemoteConfigManager* _remoteConfigManager = nullptr;
};

}  // namespace zorvic
