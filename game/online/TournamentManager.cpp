/*
 * Keeps the tournament data current and pays tournament rewards. An update fetches the list and
 * the player's rewards side by side, then builds the carousel from both and sorts its ids by
 * language for GetDataForCaroussel. When the list arrived, AfterUpdate sends waiting scores again
 * and, if the rewards arrived too, retries claims still noted as pending. Claims live in the
 * preference store, as a pending entry and a credited mark per tournament, so they outlast the
 * process. The member lists hold separate copies of each tournament, which is why a new score is
 * written to several places.
 */
#include "game/online/TournamentManager.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <set>

#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Storage.h"
#include "game/online/ClaimRewardBO.h"
#include "game/online/IdValueList.h"
#include "game/online/PlayerBO.h"
#include "game/online/PlayerManager.h"
#include "game/online/UtilsBO.h"
#include "game/common/FileUtils.h"
#include "game/common/GameSettings.h"
#include "game/common/LocalizationManager.h"
#include "game/common/PreferenceKeys.h"
#include "game/common/RemoteConfigManager.h"
#include "game/common/StringExtension.h"
#include "game/store/StoreManager.h"

namespace zorvic {
namespace {

// Whole seconds, the unit end_date is compared in: 1999 ms gives 1.
int NowSeconds() { return static_cast<int>(engine::Clock::UnixMs() / 1000); }

}  // namespace

std::string TournamentManager::URLSREWARD() { return GameSettings::GameApiHost() + "/zorvic/user/{0}/info"; }
std::string TournamentManager::URLCLAIMREWARD() { return GameSettings::GameApiHost() + "/zorvic/tournament/reward"; }
// The list is fetched again at every focus: a copy the game can make again, so it is a cache.
std::string TournamentManager::PATH() { return engine::Storage::CacheDir() + "/tournaments.json"; }

// Gives 0 when there is no manager or no remote config. The preview then tests level < -1, so a
// level index of 0 or more passes.
int TournamentManager::LevelTournamentUnlock() {
    TournamentManager* manager = Instance();
    if (!manager || !manager->_remoteConfigManager) return 0;
    const double value = manager->_remoteConfigManager->GetRemoteData(RemoteKEY::tournament_unlocked_level);
    // Converting NaN, infinity or a double beyond the int range to int is undefined behaviour, so
    // such values are turned away before the cast.
    if (!std::isfinite(value) || std::abs(value) > 1e9) return 0;
    return static_cast<int>(value);
}

void TournamentManager::OnCreated() {
    Singleton<TournamentManager>::OnCreated();
    // A manager that is not registered keeps a null pointer here, which LevelTournamentUnlock
    // reads as level 0.
    if (IsRegistered()) _remoteConfigManager = scene()->FindObjectOfType<RemoteConfigManager>(true);
}

void TournamentManager::Initialize() {
    // Cleared only here: a direct call of UpdateData leaves the flag as it was while the new data
    // load.
    IsInitialize = false;
    UpdateData();
}

void TournamentManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) Initialize();
}

engine::RoutineHandle TournamentManager::UpdateData() { return StartRoutine(UpdateDataRoutine()); }

// Replaces the list only when a record came back; otherwise the old list stays and listOk remains
// false. An empty list counts as a success but is not written to the cache.
engine::Routine TournamentManager::UpdateTournaments(std::shared_ptr<UpdateOutcome> outcome) {
    auto result = co_await UtilsBO<std::vector<TournamentBO>>::GETContentAndParseJSON(TournamentBO::URL(),
                                                                                      &TournamentBO::DropUnplayable);
    for (const std::string& line : result.leftOut) engine::Log::Warning("TournamentManager: " + line);
    engine::Log::Info("data:" + std::to_string(result.record ? result.record->size() : 0));
    if (!result.record) co_return;
    _tournamentBOs = std::move(*result.record);
    outcome->listOk = true;
    if (_tournamentBOs.empty()) co_return;
    // Written out on the worker as well: a list of megabytes takes longer than a frame to turn into
    // text. It is a cache: never written to a nearly full disk.
    auto write = std::make_shared<std::future<bool>>(
        engine::RunInBackground([list = _tournamentBOs, path = PATH()] {
            std::string text = TournamentBO::ListToJson(list);
            if (!engine::Storage::RoomForCache(engine::Storage::CacheDir(), text.size())) return false;
            return FileUtils::WriteToFile(WriteFileParameters(std::move(text), path));
        }));
    // Polled with a zero timeout, since a plain wait on the future would block the thread that
    // runs the routines. The update goes on only after the write ends, and its result is not read:
    // a failed write costs only the cached copy.
    while (write->wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        co_await engine::WaitSeconds(0.025);
}

// On failure the previous rewards stay in _RewardBO and still feed the carousel, but rewardsOk
// stays false so that AfterUpdate draws no conclusion from old data.
engine::Routine TournamentManager::UpdateReward(std::shared_ptr<UpdateOutcome> outcome) {
    const std::string url = StringExtension::Format(URLSREWARD(), {PlayerBO::Uuid()});
    auto result = co_await UtilsBO<RewardsBO>::GETAndParseJSON(url);
    if (!result.record) co_return;
    // Filtered before it is stored, so a reward credited on this device does not come back when
    // the server still lists it.
    ForgetCreditedRewards(*result.record);
    _RewardBO = std::move(result.record);
    outcome->rewardsOk = true;
}

// Fetches the ranking of one tournament by id. The refine step removes nothing, and a failed
// request gives no value, which the caller turns into an empty ranking.
engine::Task<std::optional<std::vector<RankBO>>> TournamentManager::GetTournament(int id) {
    const std::string url = StringExtension::Format(TournamentBO::URL_OLDTOURNAMENT(), {std::to_string(id)});
    auto result = co_await UtilsBO<std::vector<RankBO>>::GETContentAndParseJSON(
        url, [](std::vector<RankBO>&) { return std::vector<std::string>{}; });
    co_return result.record;
}

engine::Routine TournamentManager::UpdateDataRoutine() {
    IsUpdating = true;
    std::vector<TournamentBO> carousel;
    std::vector<int> rewarded;
    // Shared with both child routines, so the results they write stay valid for as long as one of
    // the three holds them.
    auto outcome = std::make_shared<UpdateOutcome>();
    // Both routines are started before the first wait, so the two requests can overlap.
    engine::RoutineHandle list = StartRoutine(UpdateTournaments(outcome));
    engine::RoutineHandle rewards = StartRoutine(UpdateReward(outcome));
    co_await list;
    co_await rewards;
    if (!outcome->listOk) {
        // Offline play is expected: the old data stay and the next update tries again.
        engine::Log::Info("TournamentManager UpdateData Error");
        // Set after a failure too: the flag says that an update has finished, not that it brought
        // data.
        IsInitialize = true;
        IsUpdating = false;
        co_return;
    }
    if (_RewardBO && !_RewardBO->rewards.empty()) {
        std::vector<TournamentBO> collected;
        // The ids are copied so that the loop below holds no iterator into _RewardBO across its
        // wait, during which ClaimReward may erase entries. They also keep these tournaments out
        // of the closed group later.
        for (const Reward& reward : _RewardBO->rewards) rewarded.push_back(reward.tournament_id);
        for (int id : rewarded) {
            auto inList = std::find_if(_tournamentBOs.begin(), _tournamentBOs.end(),
                                       [id](const TournamentBO& t) { return t.tournament_id == id; });
            if (inList != _tournamentBOs.end()) {
                collected.push_back(*inList);
                continue;
            }
            // A rewarded tournament may have left the list. The copy carried by the reward is used
            // then, with its ranking fetched separately; without such a copy the reward gets no
            // carousel entry.
            std::optional<TournamentBO> own;
            for (const Reward& reward : _RewardBO->rewards)
                if (reward.tournament_id == id && reward.tournament) {
                    own = reward.tournament;
                    break;
                }
            if (!own) continue;
            auto ranking = co_await GetTournament(id);
            own->ranking = ranking ? std::move(*ranking) : std::vector<RankBO>{};
            collected.push_back(std::move(*own));
        }
        // Rewards run from the latest end to the earliest, while the open and closed groups below
        // run the other way: ends 200 and 300 give 300, 200 here and 200, 300 there.
        std::stable_sort(collected.begin(), collected.end(),
                         [](const TournamentBO& a, const TournamentBO& b) { return a.end_date > b.end_date; });
        carousel.insert(carousel.end(), collected.begin(), collected.end());
    }
    // With an empty list, both carousel members keep their former content and the entries
    // collected above are dropped.
    if (!_tournamentBOs.empty()) {
        const auto byEnd = [](const TournamentBO& a, const TournamentBO& b) { return a.end_date < b.end_date; };
        std::vector<TournamentBO> open, closed;
        for (const TournamentBO& t : _tournamentBOs) {
            if (t.closed == 0) open.push_back(t);
            else if (t.closed == 1 && std::find(rewarded.begin(), rewarded.end(), t.tournament_id) == rewarded.end())
                closed.push_back(t);
        }
        std::stable_sort(open.begin(), open.end(), byEnd);
        std::stable_sort(closed.begin(), closed.end(), byEnd);
        carousel.insert(carousel.end(), open.begin(), open.end());
        carousel.insert(carousel.end(), closed.begin(), closed.end());
        _tournamentCarouselle = std::move(carousel);
        // Rebuilt from the finished carousel, so each language keeps the same relative order. A
        // tournament without a list goes under the empty key.
        _tournamentCarouselleByLanguage.clear();
        for (const TournamentBO& t : _tournamentCarouselle)
            _tournamentCarouselleByLanguage[t.list ? t.list->language : std::string()].push_back(t.tournament_id);
    }
    IsInitialize = true;
    IsUpdating = false;
    AfterUpdate(outcome->rewardsOk);
}

// Work that needs a fresh list: scores that did not get through, and claims
// paid by the server whose answer never arrived.
void TournamentManager::AfterUpdate(bool rewardsKnown) {
    std::set<int> open;
    for (const TournamentBO& t : _tournamentBOs)
        if (IsOpen(t.tournament_id)) open.insert(t.tournament_id);
    PlayerManager::ResendScores([open](int id) { return open.count(id) > 0; });
    if (!rewardsKnown) return;
    // PendingClaims returns a copy, so ClaimReward can rewrite the stored entries during the loop.
    // A reward the server still lists is left for the player to collect; one it no longer lists is
    // asked for again.
    for (auto [id, coins] : PendingClaims()) {
        const bool stillOwed = _RewardBO && std::any_of(_RewardBO->rewards.begin(), _RewardBO->rewards.end(),
                                                        [id = id](const Reward& r) { return r.tournament_id == id; });
        if (!stillOwed) ClaimReward(id, coins);
    }
}

// Both the server's closed flag and the clock must allow it: with end_date 1000, second 999 is
// open and second 1000 is not. An unknown id is not open.
bool TournamentManager::IsOpen(int tournamentid) const {
    for (const TournamentBO& t : _tournamentBOs)
        if (t.tournament_id == tournamentid) return t.closed == 0 && NowSeconds() < t.end_date;
    return false;
}

std::pair<std::optional<TournamentBO>, std::optional<Reward>> TournamentManager::GetDataForCaroussel(int id) const {
    const std::string code = LocalizationManager::GetSystemIsoLanguageWithoutCountry();
    auto entry = _tournamentCarouselleByLanguage.find(code);
    if (entry == _tournamentCarouselleByLanguage.end()) {
        engine::Log::Info("Not " + code + " tournament");
        return {std::nullopt, std::nullopt};
    }
    // Here id is a position, not a tournament id: with {12, 7} stored for the language, position 1
    // gives tournament 7. The negative test comes first because the cast would turn -1 into a huge
    // index.
    if (id < 0 || static_cast<size_t>(id) >= entry->second.size()) return {std::nullopt, std::nullopt};
    const int tournamentId = entry->second[static_cast<size_t>(id)];
    std::optional<TournamentBO> tournament;
    for (const TournamentBO& t : _tournamentCarouselle)
        if (t.tournament_id == tournamentId) {
            tournament = t;
            break;
        }
    std::optional<Reward> reward;
    // A reward is looked up only for a closed tournament, so an open one is returned without any.
    if (tournament && tournament->closed != 0 && _RewardBO) {
        for (const Reward& r : _RewardBO->rewards)
            if (r.tournament_id == tournamentId) {
                reward = r;
                break;
            }
    }
    return {tournament, reward};
}

void TournamentManager::NewScore(int tournamentid, int64_t score) {
    if (CurrentTournament && CurrentTournament->tournament_id == tournamentid) CurrentTournament->NewScore(score);
    for (std::vector<TournamentBO>* list : {&_tournamentBOs, &_tournamentCarouselle})
        for (TournamentBO& t : *list)
            if (t.tournament_id == tournamentid) t.NewScore(score);
}

bool TournamentManager::IsRewardCredited(int tournamentid) {
    return engine::PreferenceStore::Instance().GetInt(PrefKey::RewardCreditedKey(tournamentid)) == 1;
}

// Erases in place, so references and iterators into the rewards do not survive this call.
void TournamentManager::ForgetCreditedRewards(RewardsBO& rewards) {
    std::erase_if(rewards.rewards, [](const Reward& r) { return IsRewardCredited(r.tournament_id); });
}

std::vector<std::pair<int, int>> TournamentManager::PendingClaims() {
    return IdValueList::Read(Prefs::Get(PrefKey::RewardClaimsPending));
}

// Removing the old entry first keeps one entry per tournament, with the latest amount: (7, 50)
// followed by (7, 80) leaves only (7, 80).
void TournamentManager::RecordPendingClaim(int tournamentid, int reward, bool pending) {
    IdValueList::Entries claims = PendingClaims();
    std::erase_if(claims, [tournamentid](const auto& c) { return c.first == tournamentid; });
    if (pending) claims.emplace_back(tournamentid, reward);
    Prefs::Set(PrefKey::RewardClaimsPending, IdValueList::Write(claims));
}

engine::Task<bool> TournamentManager::ClaimReward(int tournamentid, int reward) {
    if (IsRewardCredited(tournamentid)) co_return true;
    // Remembered before asking, so coins the server pays reach the wallet
    // even when its answer is lost or the game stops before crediting.
    RecordPendingClaim(tournamentid, reward, true);
    ClaimRewardBO claim(PlayerBO::Uuid(), tournamentid);
    auto result = co_await UtilsBO<ClaimRewardBO>::POST(claim.ToJson(), URLCLAIMREWARD());
    claim.CalculateSignature(reward);
    // Paid means that the answer's signature equals the one worked out here for this reward; a
    // readable answer alone is not enough.
    const bool paid = result.record && result.record->signature == claim.signature;
    if (!paid) {
        // A readable answer that does not pay is final; a lost one is asked again later.
        if (result.record) RecordPendingClaim(tournamentid, reward, false);
        co_return false;
    }
    // Asked again after the wait, because another claim for the same tournament, such as a retry
    // from AfterUpdate, may have credited it meanwhile.
    if (IsRewardCredited(tournamentid)) co_return true;
    StoreManager* store = StoreManager::Instance();
    // The pending entry is kept on this path, so a later update can claim again.
    if (!store) {
        engine::Log::Error("ClaimReward: no wallet to credit");
        co_return false;
    }
    {
        // The coins, the credited mark and the removal of the pending entry belong together: coins
        // without the mark could be paid twice, and the mark without coins would lose them.
        engine::PreferenceStore::Transaction transaction;
        store->AddOrUsePieces(reward);
        engine::PreferenceStore::Instance().SetInt(PrefKey::RewardCreditedKey(tournamentid), 1);
        RecordPendingClaim(tournamentid, reward, false);
    }
    if (TournamentManager* manager = Instance(); manager && manager->_RewardBO)
        ForgetCreditedRewards(*manager->_RewardBO);
    co_return true;
}

}  // namespace zorvic
