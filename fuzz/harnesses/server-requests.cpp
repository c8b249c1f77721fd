// Request bodies of the game API over an SQLite store with one open
// tournament. The first byte picks the endpoint. A "signature" of "*" is
// replaced by the right one, so inputs can get past the signature check and
// reach what lies behind it.
// links: zorvic_server_core zorvic_engine
#include <nlohmann/json.hpp>

#include "fuzz/Harness.h"
#include "server/Clock.h"
#include "server/Crypto.h"
#include "server/Database.h"
#include "server/GameService.h"
#include "server/Settings.h"

using namespace zorvic::server;

namespace {

constexpr int64_t kNow = 1'900'000'000;

struct World {
    ManualClock clock{kNow};
    std::unique_ptr<Database> db = OpenSqlite(":memory:");
    std::unique_ptr<GameService> service;
    int runs = 0;

    World() {
        db->Migrate();
        Settings settings;
        settings.playerSalt = "player-salt";
        settings.scoreSalt = "score-salt";
        settings.claimSalt = "claim-salt";
        service = std::make_unique<GameService>(*db, clock, settings);
        TournamentSpec spec;
        spec.language = "en";
        spec.list = {{"answers", {"ab", "cd"}}, {"id", "list-1"}, {"language", "en"}, {"title", "T"}, {"titleShort", "T"}};
        service->CreateTournament(spec);
    }
};

std::string Field(const nlohmann::json& o, const char* name) {
    const auto it = o.find(name);
    if (it == o.end()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

std::string Signed(std::string body, int endpoint) {
    nlohmann::json o = nlohmann::json::parse(body, nullptr, false);
    if (!o.is_object() || o.value("signature", nlohmann::json()) != "*") return body;
    if (endpoint == 0)
        o["signature"] = Sha256Hex("<>-player-salt-" + Field(o, "username") + "-" + Field(o, "avatar_id"));
    else if (endpoint == 1)
        o["signature"] = Sha256Hex(Field(o, "user_uuid") + "-" + Field(o, "score") + "-" + Field(o, "tournament_id") +
                                   "-score-salt-" + Field(o, "ts"));
    return o.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

ZORVIC_FUZZ_HARNESS(ServerRequests, "server-requests") {
    static std::unique_ptr<World> world;
    // A fresh store now and then, so accounts made by earlier inputs do not pile up.
    if (!world || ++world->runs > 2000) world = std::make_unique<World>();
    if (size == 0) return;
    const int endpoint = data[0] % 4;
    const std::string body = Signed(std::string(fuzz::Text(data + 1, size - 1)), endpoint);
    GameService& service = *world->service;
    switch (endpoint) {
        case 0: (void)service.CreatePlayer(body); break;
        case 1: (void)service.PostScore(body); break;
        case 2: (void)service.ClaimReward(body); break;
        default: (void)service.UserInfo(body); break;
    }
}
