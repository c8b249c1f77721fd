#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace zorvic::test {

// The real zorvic-server executable, started for one test on a free loopback
// port with a temporary data folder, and stopped (SIGTERM, then waited for)
// by the destructor.
//
//   ServerProcess server;                           // listening once constructed
//   settings: levelContentHost = gameApiHost = server.BaseUrl()
//   server.SetNow(1'900'000'000);                   // the server's clock, Unix seconds
//   int64_t id = server.CreateTournament("en", "L010-en", 3600);
//   ... the game creates an account, posts a time ...
//   server.CloseTournament(id);                     // final ranks and rewards now
//   server.Advance(7200); server.Get("/zorvic/tournaments.json"); // or: close by the clock
//
// On first start the server makes one open tournament per catalogue language
// (ids from 1, renewed as they close). It reads the salts of the shipped
// assets/settings.json, so a game with the shipped settings signs for it.
// Game API rate limits are off unless `extraArgs` set them.
class ServerProcess {
public:
    struct Options {
        std::string database;                // "" for SQLite in the data folder; or postgresql://...
        std::vector<std::string> extraArgs;  // more flags for the server
    };

    ServerProcess();
    explicit ServerProcess(Options options);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    const std::string& DataDir() const { return dir_; }
    // The level-content folder: tournaments.json, tournament_{id}.json...
    std::string PublicFile(const std::string& name) const;

    // The server's clock. Until the first call it runs on the system clock.
    void SetNow(int64_t unixSeconds);
    void Advance(int64_t seconds);
    int64_t Now() const;

    // `zorvic-server tournament ARGS...` on the same storage; answers the exit
    // status and puts the standard output in `out`.
    int Admin(const std::vector<std::string>& args, std::string* out = nullptr) const;
    // Answers the new tournament's id; throws when the command fails.
    int64_t CreateTournament(const std::string& language, const std::string& listId, int64_t durationSeconds,
                             const std::vector<std::string>& more = {}) const;
    // Closes now (final ranks, rewards, renewal); false when unknown or closed.
    bool CloseTournament(int64_t id) const;

    // A plain GET on loopback: answers the status and puts the body in `body`.
    // Any request also makes the server close the tournaments that ended by its clock.
    int Get(const std::string& path, std::string* body = nullptr) const;
    // Waits until the published `file` (the publisher writes on its own
    // thread, after the answers) satisfies `pred`; false when a generous
    // deadline passes first.
    bool WaitForPublished(const std::function<bool(const std::string& text)>& pred,
                          const std::string& file = "tournaments.json") const;
    // The server's log so far (one line per request).
    std::string Log() const;

    static std::string Binary();

private:
    std::vector<std::string> StorageArgs() const;

    Options options_;
    std::string dir_;
    std::string clockFile_;
    pid_t pid_ = -1;
    int port_ = 0;
    int64_t now_ = 0;
};

}  // namespace zorvic::test
