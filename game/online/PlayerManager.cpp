/*
 * Creates the account and delivers tournament times, keeping undelivered ones in a preference.
 * SendScore and ResendScores both go through PostScore, then act on its outcome: no usable answer
 * puts the time in the queue, success removes queued times it beats, and a refusal does neither.
 * The queue lives only in the preference, so each change reads the whole list, edits it and writes
 * it back. Entries hold a tournament id first and a time in milliseconds second.
 */
#include "game/online/PlayerManager.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "game/online/IdValueList.h"
#include "game/online/ScoreBO.h"
#include "game/online/UtilsBO.h"
#include "game/common/GameSettings.h"
#include "game/common/PreferenceKeys.h"

namespace zorvic {
namespace {

// Reading drops malformed entries, so the next WriteQueue also removes them from the preference.
IdValueList::Entries ReadQueue() { return IdValueList::Read(Prefs::Get(PrefKey::ScoresNotSend)); }
void WriteQueue(const IdValueList::Entries& entries) { Prefs::Set(PrefKey::ScoresNotSend, IdValueList::Write(entries)); }

bool EqualsIgnoreCase(const std::string& a, const char* b) {
    const std::string other(b);
    // Equal lengths are required first, which keeps the index valid for both strings. The casts
    // below matter because tolower is undefined for negative char values.
    if (a.size() != other.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

// The log keeps what the server said, not the account's credentials.
std::string WithoutAccountValues(const std::string& text) {
    // The last argument turns exceptions off: text that is not JSON comes back as a discarded
    // value instead of throwing.
    auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return text;
    for (auto& [key, value] : json.items()) {
        const bool secret = EqualsIgnoreCase(key, "uuid") || EqualsIgnoreCase(key, "user_uuid") ||
                            EqualsIgnoreCase(key, "signature");
        // An empty value is left as it is, so the log still shows that the server sent none.
        // Writing through value changes json itself, because items() yields references.
        if (secret && value.is_string() && !value.get<std::string>().empty()) value = "***";
    }
    return CompactJson(json);
}

}  // namespace

const char* ResponseBOName(ResponseBO response) {
    // There is no default case, so compilers can warn when a new outcome lacks a name. The return
    // after the switch covers values outside the enum.
    switch (response) {
        case ResponseBO::success: return "success";
        case ResponseBO::invalid_username: return "invalid_username";
        case ResponseBO::unavailable_username: return "unavailable_username";
        case ResponseBO::bad_request: return "bad_request";
        case ResponseBO::fail_to_send: return "fail_to_send";
        case ResponseBO::unknown: return "unknown";
    }
    return "unknown";
}

std::string PlayerManager::URLCREATEUSER() { return GameSettings::GameApiHost() + "/zorvic/user"; }
std::string PlayerManager::URLSENDSCORE() { return GameSettings::GameApiHost() + "/zorvic/tournament/score"; }

ResponseBO PlayerManager::AnalyseResponse(const std::string& input) {
    engine::Log::Info("AnalyseResponseCreateUser ==> " + WithoutAccountValues(input));
    // This is a plain text search, not a look at the parsed record. Success requires that the word
    // error occurs nowhere, not even as a key; the later searches only tell the kinds of failure
    // apart, and unmatched text gives unknown.
    if (input.find("error") == std::string::npos) return ResponseBO::success;
    if (input.find("invalid_username") != std::string::npos) return ResponseBO::invalid_username;
    if (input.find("unavailable_username") != std::string::npos) return ResponseBO::unavailable_username;
    if (input.find("bad_request") != std::string::npos) return ResponseBO::bad_request;
    return ResponseBO::unknown;
}

engine::Task<ResponseBO> PlayerManager::CreatePLayer(std::string name, int avatarID) {
    // The name is a by-value parameter, so it lives in the coroutine's own frame; a reference
    // could dangle once co_await suspends.
    const PlayerBO player(name, avatarID);
    auto result = co_await UtilsBO<PlayerBO>::POST(player.ToJson(), URLCREATEUSER());
    if (!result.record) co_return ResponseBO::fail_to_send;
    const ResponseBO outcome = AnalyseResponse(result.text);
    // Without a manager instance only the in-memory copy is skipped; the preferences are still
    // written below.
    if (PlayerManager* manager = Instance()) manager->_PlayerInfos = result.record;
    PlayerBO::Save(*result.record);
    co_return outcome;
}

engine::Task<ResponseBO> PlayerManager::PostScore(int tournamentID, int score) {
    // The stamp is taken for each post and is part of the signed text, so a time sent again gets a
    // new stamp and a new signature.
    const int ts = static_cast<int>(engine::Clock::UnixMs() / 1000);
    const ScoreBO record(PlayerBO::Uuid(), tournamentID, score, ts);
    auto result = co_await UtilsBO<ScoreBO>::POST(record.ToJson(), URLSENDSCORE());
    if (!result.record) co_return ResponseBO::fail_to_send;
    // A busy or rate-limiting server has not judged the score: as good as no answer, so it is sent again.
    if (result.status == 429 || result.status >= 500) co_return ResponseBO::fail_to_send;
    co_return AnalyseResponse(result.text);
}

engine::Task<ResponseBO> PlayerManager::SendScore(int tournamentID, int score) {
    const ResponseBO outcome = co_await PostScore(tournamentID, score);
    // The two cases exclude each other. A refused time is not queued, and it leaves older queued
    // times of the tournament alone.
    if (outcome == ResponseBO::fail_to_send) QueueScore(tournamentID, score);
    if (outcome == ResponseBO::success) DropQueuedScoresBeaten(tournamentID, score);
    co_return outcome;
}

engine::Task<bool> PlayerManager::ResendScores(std::function<bool(int)> isOpen) {
    const IdValueList::Entries entries = ReadQueue();
    if (entries.empty()) co_return false;
    // The queue is emptied before the first post, and the loop works on the copy read above. Times
    // put back by QueueScore, or queued by another SendScore while a post is awaited, therefore
    // survive; clearing after the loop would erase them.
    Prefs::Set(PrefKey::ScoresNotSend, "");
    for (const auto& [tournament, score] : entries) {
        if (!isOpen(tournament)) {
            engine::Log::Info("Score not sent dropped: tournament " + std::to_string(tournament) +
                              " is closed, time " + std::to_string(score));
            continue;
        }
        const ResponseBO outcome = co_await PostScore(tournament, score);
        // Only a score that got no answer is tried again: one the server
        // refused would be refused on every update.
        if (outcome == ResponseBO::fail_to_send) QueueScore(tournament, score);
        else if (outcome == ResponseBO::success) DropQueuedScoresBeaten(tournament, score);
        else engine::Log::Info("Score not sent dropped: tournament " + std::to_string(tournament) + " refused it");
    }
    co_return true;
}

std::string PlayerManager::QueuedScores() { return Prefs::Get(PrefKey::ScoresNotSend); }

void PlayerManager::QueueScore(int tournamentID, int score) {
    // One entry per tournament, holding its best (lowest) time: several
    // entries of one tournament (an old queue) collapse into the best one.
    IdValueList::Entries unique;
    for (const auto& [id, time] : ReadQueue()) {
        auto seen = std::find_if(unique.begin(), unique.end(), [id = id](const auto& e) { return e.first == id; });
        if (seen == unique.end()) unique.emplace_back(id, time);
        else seen->second = std::min(seen->second, time);
    }
    // With the list now unique, at most one entry matches. A queued 41,000 for tournament 7 and a
    // new 40,000 leave 40,000; a new 42,000 leaves 41,000.
    auto own = std::find_if(unique.begin(), unique.end(), [tournamentID](const auto& e) { return e.first == tournamentID; });
    if (own == unique.end()) unique.emplace_back(tournamentID, score);
    else own->second = std::min(own->second, score);
    WriteQueue(unique);
}

void PlayerManager::DropQueuedScoresBeaten(int tournamentID, int score) {
    if (Prefs::Get(PrefKey::ScoresNotSend).empty()) return;
    IdValueList::Entries entries = ReadQueue();
    // Times are lower-is-better, so an accepted 40,000 removes queued entries of 40,000 and 41,000
    // but keeps 39,000, which still has to be sent. Other tournaments are untouched.
    std::erase_if(entries, [&](const auto& e) { return e.first == tournamentID && e.second >= score; });
    WriteQueue(entries);
}

}  // namespace zorvic
