// The real zorvic-server executable with the shipped assets, on both back-ends.
#include <cstdio>
#include <set>

#include "ServerFixture.h"
#include "harness/ServerProcess.h"

namespace zorvic::server::test {
namespace {

using zorvic::test::ServerProcess;

// Runs the program through the shell, so args follow shell quoting, and 2>&1 puts its error
// messages into the returned text. If the pipe cannot be opened, *status keeps the value the
// caller gave it.
std::string RunBinary(const std::string& args, int* status) {
    std::string out;
    FILE* pipe = popen((ServerProcess::Binary() + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // Comes after reading to the end of the output, since a program with a full pipe would wait
    // for a reader and never exit. pclose then waits for the exit; a program ended by a signal
    // yields -1, which matches no expected exit code.
    const int rc = pclose(pipe);
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// A content file written by the publishing thread soon after the change
// that asked for it: polled until it is there; the deadline only bounds a failure.
int GetPublished(const ServerProcess& server, const std::string& path, std::string* body) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = server.Get(path, body);
    // Only 404 is retried, as it means the file is not there yet. Any other status is returned at
    // once, and when time runs out the caller gets the last 404.
    while (status == 404 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        status = server.Get(path, body);
    }
    return status;
}

using Executable = ServerTest;

TEST_P(Executable, PlaysATournamentWithTheShippedSettingsAndLogsNoSecrets) {
    ServerProcess::Options options;
    // Only the PostgreSQL run is handed a database; the other one leaves the option at its
    // default.
    if (GetParam() == "PostgreSQL") options.database = database_->Where();
    ServerProcess server(options);
    // Puts the server on a clock the test controls, so that ten minutes of play can pass at once
    // further down.
    server.SetNow(kStart);
    // Reads the same settings file as the server, because the signatures below must be made with
    // the salts the process really uses.
    const Settings shipped = Settings::Load(std::string(ZORVIC_SOURCE_DIR) + "/assets/settings.json");

    // A fresh database gets one open tournament per shipped language.
    std::string body;
    ASSERT_EQ(server.Get("/zorvic/tournaments.json", &body), 200);
    std::set<std::string> languages;
    for (const Json& t : Json::parse(body)) {
        EXPECT_EQ(t["closed"], 0);
        languages.insert(t["list"]["language"].get<std::string>());
    }
    EXPECT_EQ(languages, (std::set<std::string>{"de", "en", "es", "fr", "it", "pt"}));
    for (const char* path : {"/zorvic/1.2_levels_en.json", "/zorvic/1.2_levels_fr.json", "/zorvic/remote_config.json"})
        EXPECT_EQ(server.Get(path), 200) << path;

    // The duration of 600 matches the Advance(600) below, and the coin cost of 20 is what the
    // expected reward is worked out from.
    const int64_t id = server.CreateTournament("en", "L001-en", 600, {"--coin-cost", "20"});
    httplib::Client client("127.0.0.1", server.Port());
    const std::string name = "Zed";
    const std::string playerBody =
        Json{{"username", name}, {"avatar_id", 4},
             {"signature", Sha256Hex("<>-" + shipped.playerSalt + "-" + name + "-4")}}.dump();
    const auto created = client.Post("/zorvic/user", playerBody, "application/json; charset=utf-8");
    ASSERT_TRUE(created);
    ASSERT_EQ(created->status, 200) << created->body;
    const std::string uuid = Json::parse(created->body)["uuid"];
    // The timestamp comes from the server's clock, not the machine's; a real-time value would fall
    // outside the window for accepted scores.
    const int64_t ts = server.Now();
    // Besides the signed values the body carries members with blank values, such as "rank" and
    // "error", which the server has to tolerate. The signature covers account, score, tournament
    // id, salt and timestamp, in that order.
    const std::string score = Json{{"user_uuid", uuid}, {"uuid", ""}, {"tournament_id", id}, {"score", 4321},
                                   {"ts", ts},
                                   {"signature", Sha256Hex(uuid + "-4321-" + std::to_string(id) + "-" +
                                                           shipped.scoreSalt + "-" + std::to_string(ts))},
                                   {"rank", 0}, {"updated_at", 0}, {"error", ""}}
                                  .dump();
    const auto posted = client.Post("/zorvic/tournament/score", score, "application/json; charset=utf-8");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200) << posted->body;

    // Its clock passes the end date: the next request closes it.
    server.Advance(600);
    // No explicit close is sent. This request alone must find the tournament ended, close it and
    // list the reward in the same answer.
    ASSERT_EQ(server.Get("/zorvic/user/" + uuid + "/info", &body), 200);
    const Json info = Json::parse(body);
    ASSERT_EQ(info["rewards"].size(), 1u) << body;
    // First place again pays 6 times the cost: 6 times 20 is 120.
    EXPECT_EQ(info["rewards"][0]["reward"], 120);
    const auto claimed = client.Post("/zorvic/tournament/reward",
                                     Json{{"user_uuid", uuid}, {"tournament_id", id}, {"error", ""},
                                          {"signature", ""}}.dump(),
                                     "application/json; charset=utf-8");
    ASSERT_TRUE(claimed);
    // The last part of the signed text is the reward, so a server that paid another amount would
    // produce a different signature.
    EXPECT_EQ(Json::parse(claimed->body)["signature"],
              Sha256Hex(uuid + "-" + std::to_string(id) + "-" + shipped.claimSalt + "-120"));
    // Polled, because the claim can be answered before the publishing thread has written the final
    // ranking.
    EXPECT_EQ(GetPublished(server, "/zorvic/tournament_" + std::to_string(id) + ".json", &body), 200);
    EXPECT_EQ(Json::parse(body), Json::parse(R"([{"u":"Zed","r":1,"s":4321,"a":4}])"));

    // One line per request; never a salt, a signature or an account id.
    const std::string log = server.Log();
    EXPECT_NE(log.find("POST /zorvic/tournament/score 200 "), std::string::npos) << log;
    // The account id is in the path of this request, so the log line must show the placeholder
    // {uuid} in its place.
    EXPECT_NE(log.find("GET /zorvic/user/{uuid}/info 200 "), std::string::npos) << log;
    for (const std::string& secret : {shipped.playerSalt, shipped.scoreSalt, shipped.claimSalt, uuid})
        EXPECT_EQ(log.find(secret), std::string::npos) << "the log shows a secret";
}

// The tournament is stored whatever happens to the content files: a failed
// publish has its own message and the command still succeeds.
TEST_P(Executable, TournamentCreateSucceedsWhenTheContentFilesCannotBeWritten) {
    TempDir dir;
    const std::string notAFolder = dir.path + "/public";
    // A regular file at this path keeps the program from using it as a folder. The unnamed stream
    // is closed at the end of the statement, so the file is in place before the program starts.
    std::ofstream(notAFolder) << "a file where the content folder goes";
    // Both commands below get this same text, so the second one looks in the storage the first one
    // wrote to.
    std::string storage = " --data-dir " + dir.path + "/data --assets " + std::string(ZORVIC_SOURCE_DIR) + "/assets";
    // The single quotes keep the connection text together as one argument when the shell splits
    // the command line.
    if (GetParam() == "PostgreSQL") storage += " --database '" + database_->Where() + "'";
    int status = -1;
    const std::string out =
        RunBinary("tournament create --lang en --list L001-en --public-dir " + notAFolder + storage, &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("warning: the change is stored but the content files were not updated"), std::string::npos)
        << out;
    // Runs as a separate process, so the tournament can only be listed if the first command really
    // stored it before it ended.
    const std::string listed = RunBinary("tournament list" + storage, &status);
    EXPECT_EQ(status, 0) << listed;
    EXPECT_NE(listed.find("\"L001-en\""), std::string::npos) << listed;
}

ZORVIC_BOTH_BACKENDS(Executable);

TEST(ExecutableFlags, HelpNamesEveryFlagAndBadFlagsExitTwo) {
    int status = -1;
    const std::string help = RunBinary("--help", &status);
    EXPECT_EQ(status, 0);
    for (const char* flag : {"--data-dir", "--database", "--public-dir", "--assets", "--config", "--clock-file",
                             "--auto-duration", "--ranking-rows", "--keep-closed", "--port", "--host", "--port-file",
                             "--threads", "--max-body", "--rate-limit", "--rate-burst", "--sweep-seconds", "--quiet",
                             "--listen", "--queue", "--io-threads", "--max-connections", "--header-timeout",
                             "--body-timeout", "--idle-timeout", "--trusted-proxy", "--web-root",
                             "--lang", "--list", "--duration", "--coin-cost", "--attempts", "--answers",
                             "--fake-tiles", "--bonus-tiles", "--lives", "--color", "--renew", "--id"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    // Each entry is wrong in its own way: an unknown flag or command, a missing or malformed
    // value, a port above 65535, a prefix longer than the 32 bits of an IPv4 address, a host name
    // where an address is needed, a folder that does not exist, two flags that exclude each other,
    // or a server flag given to a tournament command.
    const char* bad[] = {"--no-such-flag", "--port", "--port 70000", "--threads x", "serve-twice",
                         "tournament create --lang en", "--trusted-proxy 10.0.0.0/33", "--trusted-proxy proxy.lan",
                         "--web-root /no/such/folder", "--host 127.0.0.1 --listen ::1", "--idle-timeout 0",
                         "tournament list --trusted-proxy 10.0.0.0/8"};
    for (const char* args : bad) {
        const std::string out = RunBinary(args, &status);
        // Exit code 2 is for a faulty command line; a server that was started correctly but cannot
        // listen exits with 1, as the busy port test expects.
        EXPECT_EQ(status, 2) << args << ": " << out;
        EXPECT_NE(out.find("zorvic-server: "), std::string::npos) << args;
    }
}

// A second server on a busy port must fail, not share the port and take
// part of the first one's requests.
TEST(ExecutableFlags, ABusyPortIsRefused) {
    // Holds the port until the end of the test, so it is sure to be taken while the second server
    // starts.
    ServerProcess first;
    TempDir dir;
    int status = -1;
    // The second server has its own data folder, which leaves the port as the only thing the two
    // compete for. RunBinary returns only when the program ends, so this call depends on the
    // refusal.
    const std::string out = RunBinary("--quiet --data-dir " + dir.path + " --assets " + std::string(ZORVIC_SOURCE_DIR) +
                                          "/assets --port " + std::to_string(first.Port()),
                                      &status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("cannot listen on 127.0.0.1:" + std::to_string(first.Port())), std::string::npos) << out;
}

}  // namespace
}  // namespace zorvic::server::test
