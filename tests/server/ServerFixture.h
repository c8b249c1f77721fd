/*
 * Runs the whole server inside the test process on a loopback port, over a throwaway database and
 * folder, and helps tests to sign and send requests. A parameterised test gets its back-end in
 * SetUp, which opens and migrates the database; Start then builds the server over it, and the test
 * talks to that through the client here or a raw socket to port(). Files are published on another
 * thread, so after a change a test calls Published() before it looks at them. TearDown undoes the
 * layers from the top: server, database handle, database.
 */
#pragma once
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/Catalogue.h"
#include "server/Clock.h"
#include "server/Crypto.h"
#include "server/Database.h"
#include "server/GameService.h"
#include "server/HttpServer.h"
#include "server/Publisher.h"
#include "server/Settings.h"

namespace zorvic::server::test {

using Json = nlohmann::ordered_json;

constexpr int64_t kStart = 1'900'000'000;  // the test clock's first reading

// A missing file reads as "", which PostgresUrl relies on. Binary mode keeps every byte, so a file
// can be compared with a served body.
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh temporary folder, removed afterwards.
struct TempDir {
    std::string path;
    TempDir() {
        char pattern[] = "/tmp/zorvic-server-tests.XXXXXX";
        // mkdtemp writes the unique name over the X's, so the pattern must be a writable array and
        // not a pointer to a literal.
        path = mkdtemp(pattern);
    }
    ~TempDir() {
        // With an error_code remove_all reports a failed removal there instead of throwing, and an
        // exception leaving a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The address of the throwaway cluster started by scripts/test or by CTest;
// "" when none runs.
inline std::string PostgresUrl() {
    const char* exported = std::getenv("ZORVIC_TEST_POSTGRES_URL");
    // An exported but empty variable counts as unset, and the file is read instead. Its trailing
    // newline has to go, or it would become part of the address.
    std::string url = exported && *exported ? exported : ReadText(ZORVIC_PG_URL_FILE);
    while (!url.empty() && (url.back() == '\n' || url.back() == ' ')) url.pop_back();
    return url;
}

// A database of its own for one test: a new SQLite file, or a new database
// in the cluster, dropped afterwards.
class TestDatabase {
public:
    TestDatabase(const std::string& backend, const std::string& folder);
    ~TestDatabase();
    std::unique_ptr<Database> Open(int connections) const;
    // An empty where_ means there is no back-end to use; SetUp turns that into a skip instead of a
    // failure.
    bool Available() const { return !where_.empty(); }
    // The SQLite path or the PostgreSQL address.
    const std::string& Where() const { return where_; }

private:
    std::string backend_;
    std::string where_;
    std::string adminUrl_;
    std::string name_;
};

// Both the service and the signing helpers of LiveServer take their salts from here, so a
// signature made by a test matches what the server computes.
inline Settings TestSettings() {
    Settings s;
    s.playerSalt = "testPlayer#1";
    s.scoreSalt = "testScore&Salt16";
    s.claimSalt = "testClaim%12";
    return s;
}

// A small catalogue: two English lists, one French.
inline std::string WriteCatalogue(const std::string& folder) {
    const std::string path = folder + "/levels.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // Catalogue::Load opens it. pt-BR points at the French list: two languages share one list.
    std::ofstream(path) << R"({"levels":[{"levels":[{"index":0,"lists":{"en":"L1-en","fr":"L1-fr","pt-BR":"L1-fr"}}],
 "theme":{"backgroundColor":"#123456"}}],
 "lists":[{"answers":["RED","BLUE","GREEN"],"id":"L1-en","language":"en","title":"Colours","titleShort":"Colours"},
 {"answers":["ONE","TWO","THREE","FOUR"],"id":"L2-en","language":"en","title":"Numbers","titleShort":"Numbers"},
 {"answers":["ROUGE","BLEU"],"id":"L1-fr","language":"fr","title":"Couleurs","titleShort":"Couleurs"}]})";
    return path;
}

// The server in this process, on a free loopback port, with a hand-moved clock.
class LiveServer {
public:
    LiveServer(Database& db, const std::string& folder, HttpOptions http = {}, ServiceOptions so = {},
               Publisher::Options po = {})
        : clock_(kStart),
          catalogue_(Catalogue::Load(WriteCatalogue(folder))),
          service_(db, clock_, TestSettings(), so, &catalogue_),
          publisher_(service_, folder + "/public", po),
          folder_(folder) {
        // Set before the server runs, so that a tournament made later, by a request or by
        // NewTournament, reaches the public files.
        service_.SetOnPublicChange([this] { publisher_.PublishTournaments(); });
        // The cost is a string here but is published as a number: HttpLayerTest reads it back as
        // 40. The other entry is text that cannot become one.
        std::ofstream(folder + "/remote.json") << R"({"trash_joker_cost":"40","name":"not a number"})";
        publisher_.PublishContent(catalogue_, folder + "/remote.json");
        publisher_.PublishTournaments();
        // The first content files must be on disk before the server is built and can be asked for
        // them.
        Published();
        http.log = false;
        server_ = std::make_unique<HttpServer>(service_, publisher_, http);
        // Bind runs before the thread starts, so port_ is already known here and no other thread
        // touches it.
        port_ = server_->Bind();
        thread_ = std::thread([this] { server_->Run(); });
        // Returning earlier would let a test race the server's start. The deadline keeps a server
        // that never comes up from hanging the run; its requests then fail one by one.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!server_->Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    }

    // Stop makes Run return, without which join would wait forever. The join must come before the
    // members go, since Run uses server_ and a thread destroyed unjoined terminates the process.
    ~LiveServer() {
        server_->Stop();
        thread_.join();
    }

    ManualClock& clock() { return clock_; }
    Publisher& publisher() { return publisher_; }
    // Waits for the publishing thread to write every change made so far.
    void Published() { EXPECT_TRUE(publisher_.Flush(std::chrono::seconds(60))) << "the content files were not written"; }
    GameService& service() { return service_; }
    HttpServer& http() { return *server_; }
    int port() const { return port_; }
    std::string PublicFile(const std::string& name) const { return folder_ + "/public/zorvic/" + name; }

    struct Reply {
        int status = 0;
        std::string text;
        Json json;
    };

    Reply Post(const std::string& path, const std::string& body) {
        return ToReply(client_->Post(path.c_str(), body, "application/json; charset=utf-8"));
    }
    Reply Get(const std::string& path) { return ToReply(client_->Get(path.c_str())); }

    // Signed bodies as the game writes them.
    std::string PlayerBody(const std::string& name, int avatar) const {
        // The hashed text puts the salt before the name: avatar 1 of Ann signs "<>-", salt,
        // "-Ann-1". An empty name gets an empty signature.
        const std::string signature =
            name.empty() ? "" : Sha256Hex("<>-" + TestSettings().playerSalt + "-" + name + "-" + std::to_string(avatar));
        // Json is the ordered variant, so the keys go out in the order written here.
        return Json{{"username", name}, {"avatar_id", avatar}, {"signature", signature}}.dump();
    }
    // Score comes before tournament in the hashed text, the reverse of the parameters: score 30 in
    // tournament 7 signs uuid-30-7-salt-ts.
    static std::string ScoreSignature(const std::string& uuid, int64_t tournament, int64_t score, int64_t ts) {
        return Sha256Hex(uuid + "-" + std::to_string(score) + "-" + std::to_string(tournament) + "-" +
                         TestSettings().scoreSalt + "-" + std::to_string(ts));
    }
    static std::string ScoreBody(const std::string& uuid, int64_t tournament, int64_t score, int64_t ts) {
        return Json{{"user_uuid", uuid}, {"uuid", ""}, {"tournament_id", tournament}, {"score", score}, {"ts", ts},
                    {"signature", ScoreSignature(uuid, tournament, score, ts)}, {"rank", 0}, {"updated_at", 0},
                    {"error", ""}}
            .dump();
    }
    static std::string ClaimBody(const std::string& uuid, int64_t tournament) {
        return Json{{"user_uuid", uuid}, {"tournament_id", tournament}, {"error", ""}, {"signature", ""}}.dump();
    }
    // Covers an amount that ClaimBody does not send, so the test has to supply it. The salt stands
    // before the amount, not at the end.
    static std::string ClaimSignature(const std::string& uuid, int64_t tournament, int64_t amount) {
        return Sha256Hex(uuid + "-" + std::to_string(tournament) + "-" + TestSettings().claimSalt + "-" +
                         std::to_string(amount));
    }

    // A new account; answers its UUID.
    std::string NewPlayer(const std::string& name, int avatar = 1) {
        const Reply r = Post("/zorvic/user", PlayerBody(name, avatar));
        // EXPECT and not ASSERT, because ASSERT returns without a value and compiles only in void
        // functions.
        EXPECT_EQ(r.status, 200) << r.text;
        return r.json.value("uuid", "");
    }
    Reply PostScore(const std::string& uuid, int64_t tournament, int64_t score) {
        // Stamped with the server's own hand-moved clock, so moving it moves the score's time too.
        return Post("/zorvic/tournament/score", ScoreBody(uuid, tournament, score, clock_.Now()));
    }

    // A tournament of the first English list, `duration` seconds from now.
    int64_t NewTournament(int64_t duration = 3600, int64_t coinCost = 10, bool renew = false) {
        TournamentSpec spec;
        spec.language = "en";
        spec.list = *catalogue_.Find("L1-en");
        spec.duration = duration;
        spec.coinCost = coinCost;
        spec.answerCount = 3;
        spec.renew = renew;
        // Goes straight to the service, not over HTTP. The answer count of 3 above matches the
        // three answers of L1-en.
        return service_.CreateTournament(spec);
    }

private:
    static Reply ToReply(const httplib::Result& result) {
        Reply r;
        // No answer at all, such as a refused connection, leaves status at 0.
        if (!result) return r;
        r.status = result->status;
        r.text = result->body;
        // Without exceptions, a body that is not JSON gives a discarded value, and the test can
        // still look at status and text.
        r.json = Json::parse(r.text, nullptr, false);
        return r;
    }

    // Members are built in this order and destroyed in reverse: service_ keeps using clock_ and
    // catalogue_, and publisher_ is built on service_, so each must follow what it uses.
    ManualClock clock_;
    Catalogue catalogue_;
    GameService service_;
    Publisher publisher_;
    std::string folder_;
    std::unique_ptr<HttpServer> server_;
    int port_ = 0;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
};

// Runs each test on both back-ends; the PostgreSQL run skips, loudly, when
// the cluster is not running.
class ServerTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(GetParam(), dir_.path);
        if (!database_->Available()) {
            std::fprintf(stderr, "\n!!! PostgreSQL cluster not running: SKIPPING the PostgreSQL back-end !!!\n\n");
            // Returns from SetUp, so db_ stays null and the test body is not run. TearDown still
            // is, and resetting empty pointers does nothing.
            GTEST_SKIP() << "PostgreSQL cluster not running";
        }
        db_ = database_->Open(8);
        db_->Migrate();
    }
    void TearDown() override {
        server_.reset();
        db_.reset();
        database_.reset();
    }
    LiveServer& Start(HttpOptions http = {}, ServiceOptions so = {}, Publisher::Options po = {}) {
        // A second call builds the new server before the assignment destroys the old one, both
        // over the same folder and database. A test that starts several resets server_ in between;
        // references to the old one end there.
        server_ = std::make_unique<LiveServer>(*db_, dir_.path, http, so, po);
        return *server_;
    }

    // Declared first, so removed last, after everything that keeps files in it.
    TempDir dir_;
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<LiveServer> server_;
};

// Each value is both the back-end handed to TestDatabase and the test's name suffix, so it may
// hold only letters and digits.
#define ZORVIC_BOTH_BACKENDS(Suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::Values("SQLite", "PostgreSQL"),             \
                             [](const ::testing::TestParamInfo<std::string>& i) { return i.param; })

}  // namespace zorvic::server::test
