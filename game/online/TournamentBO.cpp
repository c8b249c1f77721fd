#include "game/online/TournamentBO.h"

#include "engine/core/JsonText.h"
#include "engine/core/ColorUtility.h"
#include "game/content/RecordReader.h"
#include "game/shell/GameSettings.h"

namespace zorvic {

std::optional<RankBO> RankBO::FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                       std::string& error) {
    RecordReader reader(json, path, error);
    RankBO rank;
    const bool ok = reader.Read("u", rank.u) && reader.Read("r", rank.r) && reader.Read("s", rank.s) &&
                    reader.Read("a", rank.a);
    if (!ok) return std::nullopt;
    return rank;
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

std::optional<TournamentBO> TournamentBO::FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                                   std::string& error) {
    RecordReader reader(json, path, error);
    TournamentBO t;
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
    const std::optional<nlohmann::ordered_json> parsed = engine::ParseJson<nlohmann::ordered_json>(text);
    if (!parsed) {
        error = "tournament list: not JSON";
        return std::nullopt;
    }
    const nlohmann::ordered_json& document = *parsed;
    if (!document.is_array()) {
        error = "tournament list: expected an array";
        return std::nullopt;
    }
    std::vector<TournamentBO> tournaments;
    tournaments.reserve(document.size());
    for (size_t i = 0; i < document.size(); ++i) {
        std::optional<TournamentBO> t = FromJson(document[i], "[" + std::to_string(i) + "]", error);
        if (!t) return std::nullopt;
        tournaments.push_back(std::move(*t));
    }
    return tournaments;
}

}  // namespace zorvic
