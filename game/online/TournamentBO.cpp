/*
 * Models a tournament: its JSON form, its free-attempt counter and a local update of its ranking.
 * ListFromJson reads the downloaded or cached list, DropUnplayable filters it, and ListToJson
 * writes it back under the same member names. The ranking lives in the record, while the attempt
 * counter lives in the preferences under a key made from the tournament id, so copies of one
 * tournament share it. NewScore changes only the record in memory; storing it is up to the caller.
 */
#include "game/online/TournamentBO.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/ColorUtility.h"
#include "engine/platform/PreferenceStore.h"
#include "game/content/CatalogueRules.h"
#include "game/content/RecordReader.h"
#include "game/online/PlayerBO.h"
#include "game/online/UtilsBO.h"
#include "game/common/GameSettings.h"
#include "game/common/PreferenceKeys.h"

namespace zorvic {

std::vector<std::string> TimeParts(int64_t ms) {
    // Clamping first keeps the divisions and remainders below from producing negative pieces.
    ms = std::max<int64_t>(ms, 0);
    char seconds[8];
    char millis[8];
    std::snprintf(seconds, sizeof seconds, "%02d", static_cast<int>(ms / 1000 % 60));
    std::snprintf(millis, sizeof millis, "%03d", static_cast<int>(ms % 1000));
    // Minutes are not wrapped at 60, so an hour or more stays in the first piece: 3,723,004 ms
    // gives 62, 03 and 004.
    return {std::to_string(ms / 60000), seconds, millis};
}

std::optional<RankBO> RankBO::FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                       std::string& error) {
    RecordReader reader(json, path, error);
    RankBO rank;
    const bool ok = reader.Read("u", rank.u) && reader.Read("r", rank.r) && reader.Read("s", rank.s) &&
                    reader.Read("a", rank.a);
    if (!ok) return std::nullopt;
    return rank;
}

nlohmann::ordered_json RankBO::ToJsonObject() const {
    nlohmann::ordered_json json;
    json["u"] = u;
    json["r"] = r;
    json["s"] = s;
    json["a"] = a;
    return json;
}

std::string TournamentBO::URL() { return GameSettings::LevelContentHost() + "/zorvic/tournaments.json"; }

std::string TournamentBO::URL_OLDTOURNAMENT() {
    return GameSettings::LevelContentHost() + "/zorvic/tournament_{0}.json";
}

engine::Color TournamentBO::Color() const {
    engine::Color c;
    engine::ColorUtility::TryParseHtmlString(background_color, c);
    return c;
}

std::string TournamentBO::FreeAttemptKey() const { return PrefKey::FreeAttemptKey(tournament_id); }

bool TournamentBO::HasAttempt() const {
    auto& store = engine::PreferenceStore::Instance();
    const std::string key = FreeAttemptKey();
    // A missing key means no attempt has been used yet, because the counter is first written by
    // UseAttempt.
    return !store.HasKey(key) || store.GetInt(key) > 0;
}

int TournamentBO::AttemptLeft() const {
    auto& store = engine::PreferenceStore::Instance();
    const std::string key = FreeAttemptKey();
    return store.HasKey(key) ? store.GetInt(key) : free_try_count;
}

void TournamentBO::UseAttempt() const {
    // The first use creates the counter from free_try_count: 4 free tries store 3. Nothing stops
    // the count at zero, so callers check HasAttempt first.
    engine::PreferenceStore::Instance().SetInt(FreeAttemptKey(), AttemptLeft() - 1);
}

void TournamentBO::NewScore(int64_t score64) {
    // The clamp keeps a 64-bit time that does not fit from wrapping into a different, possibly
    // better, time when narrowed to the row's int.
    const int score = static_cast<int>(
        std::clamp<int64_t>(score64, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    const std::string name = PlayerBO::PlayerName();
    RankBO mine{name, 1, score, PlayerBO::AvatarID()};
    if (ranking.empty()) {
        ranking = {mine};
        return;
    }
    // The work is done on a copy, so the early return below leaves the ranking untouched and the
    // finished rows replace it in one step.
    std::vector<RankBO> rows = ranking;
    auto own = std::find_if(rows.begin(), rows.end(), [&](const RankBO& row) { return row.u == name; });
    if (own != rows.end()) {
        // A time no better than the one already ranked changes nothing.
        if (own->s <= score) return;
        // Take the old row out: the rows it was ahead of move up one, and
        // the new time is then ranked like a new row.
        const int oldTime = own->s;
        // Erasing invalidates own, which is why its time was copied first. With rows 40,000,
        // 45,000 (the player) and 50,000 ranked 1, 2 and 3, removal moves 50,000 up to rank 2.
        rows.erase(own);
        for (RankBO& row : rows)
            if (row.s > oldTime) row.r -= 1;
    }
    rows.push_back(mine);
    // The reference is taken after push_back and stays valid because nothing is added before the
    // sort. It is not used after that.
    RankBO& player = rows.back();
    // The bound leaves out the last row, the player's own. Continuing the example with a new time
    // of 38,000, both other rows are slower: 40,000 goes from 1 to 2, 50,000 from 2 to 3, and the
    // player stays at 1. With 42,000 instead, the 40,000 row stays at 1 and puts the player at 2.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        RankBO& row = rows[i];
        if (row.s > score) row.r += 1;
        else if (row.s < score) player.r = std::max(player.r, row.r + 1);
    }
    // The sort is by rank, not time. Being stable, it keeps rows of equal rank in their previous
    // order, with the player, added last, behind those it ties with.
    std::stable_sort(rows.begin(), rows.end(), [](const RankBO& a, const RankBO& b) { return a.r < b.r; });
    ranking = std::move(rows);
}

nlohmann::ordered_json TournamentBO::ToJsonObject() const {
    nlohmann::ordered_json json;
    json["tournament_id"] = tournament_id;
    json["start_date"] = start_date;
    json["end_date"] = end_date;
    json["closed"] = closed;
    json["background_color"] = background_color;
    json["coin_cost"] = coin_cost;
    json["free_try_count"] = free_try_count;
    json["answer_count"] = answer_count;
    json["bonus_tile_count"] = bonus_tile_count;
    json["fake_tile_count"] = fake_tile_count;
    json["lives_count"] = lives_count;
    if (list) {
        nlohmann::ordered_json l;
        l["answers"] = list->answers;
        l["id"] = list->id;
        l["language"] = list->language;
        l["title"] = list->title;
        l["titleShort"] = list->titleShort;
        json["list"] = std::move(l);
    } else {
        // A tournament without a word list gets an explicit null, so the member is present in each
        // written record.
        json["list"] = nullptr;
    }
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const RankBO& row : ranking) rows.push_back(row.ToJsonObject());
    json["ranking"] = std::move(rows);
    return json;
}

std::string TournamentBO::ListToJson(const std::vector<TournamentBO>& tournaments) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const TournamentBO& t : tournaments) array.push_back(t.ToJsonObject());
    return CompactJson(array);
}

std::optional<TournamentBO> TournamentBO::FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                                   std::string& error) {
    RecordReader reader(json, path, error);
    TournamentBO t;
    // These names have to match those in ToJsonObject, or a cached list would not read back the
    // same. Reading stops at the first failure.
    const bool ok = reader.Read("tournament_id", t.tournament_id) && reader.Read("start_date", t.start_date) &&
                    reader.Read("end_date", t.end_date) && reader.Read("closed", t.closed) &&
                    reader.Read("background_color", t.background_color) && reader.Read("coin_cost", t.coin_cost) &&
                    reader.Read("free_try_count", t.free_try_count) && reader.Read("answer_count", t.answer_count) &&
                    reader.Read("bonus_tile_count", t.bonus_tile_count) &&
                    reader.Read("fake_tile_count", t.fake_tile_count) && reader.Read("lives_count", t.lives_count) &&
                    reader.ReadRecord("list", t.list) && reader.ReadRecords("ranking", t.ranking);
    if (!ok) return std::nullopt;
    return t;
}

std::optional<std::vector<TournamentBO>> TournamentBO::ListFromJson(const std::string& text, std::string& error) {
    std::optional<std::vector<TournamentBO>> list = UtilsBO<std::vector<TournamentBO>>::Parse(text, error);
    // A parse that yields nothing without giving a reason still gets a message here, so a missing
    // result comes with an explanation.
    if (!list && error.empty()) error = "tournament list: empty";
    return list;
}

}  // namespace zorvic

namespace zorvic {

std::vector<std::string> TournamentBO::DropUnplayable(std::vector<TournamentBO>& tournaments) {
    std::vector<std::string> dropped;
    std::erase_if(tournaments, [&](const TournamentBO& t) {
        // Without a word list there are no answers to judge, so the tournament is kept.
        if (!t.list) return false;
        const std::optional<std::string> problem = CatalogueRules::FirstUnplayableAnswer(t.list->answers);
        // The message is built inside the predicate while the record is still intact. erase_if
        // tests each element once, so a removed tournament gives exactly one line.
        if (problem)
            dropped.push_back("tournament " + std::to_string(t.tournament_id) + " left out: its list " + t.list->id +
                              ": " + *problem);
        return problem.has_value();
    });
    return dropped;
}

}  // namespace zorvic
