#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace zorvic::server {

class Catalogue;
class GameService;
struct Tournament;

// Writes the level-content host's folder: the tournament list, the final
// ranking of each closed tournament, the level catalogue per language and the
// remote configuration. Each file is written beside its place and renamed
// over it, so any static web server or CDN can serve the folder as it changes.
class Publisher {
public:
    struct Options {
        int rankingRows = 50;            // rows of each tournament in the list
        int64_t keepClosedSeconds = 14 * 86400;  // closed tournaments stay listed this long
        // The game refuses content answers above 16 MiB: past this size the
        // list drops its oldest closed tournaments, and a final ranking keeps
        // its best rows.
        size_t maxFileBytes = 15u << 20;
        // A failed write (a full disk) is tried again after this delay,
        // doubled at each failure up to the longest.
        std::chrono::milliseconds firstRetry{100};
        std::chrono::milliseconds longestRetry{5000};
        // The list is rebuilt this often even when nobody asked, and written
        // when it changed.
        std::chrono::milliseconds refresh{30000};
    };

    // Starts the publishing thread; nothing is written until asked.
    Publisher(GameService& service, std::string folder, Options options);
    ~Publisher();
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;

    // The catalogue copies and the remote configuration document: read and
    // checked now (throws std::runtime_error on a defaults file it cannot
    // use), written by the publishing thread.
    void PublishContent(const Catalogue& catalogue, const std::string& remoteDefaultsPath);
    // Asks for the tournament list and the rankings of closed tournaments to
    // be written again, and returns at once: the publishing thread folds
    // requests that arrive while it writes into one more run, and retries a
    // failed write until it succeeds, so no answer waits for or fails on it.
    void PublishTournaments();
    // Writes everything asked for so far in the calling thread; throws
    // std::runtime_error when a write fails (the thread keeps retrying).
    void PublishNow();
    // The same at start-up, when a failure must not stop the server: logs
    // it and leaves the write to the thread's retries; false then.
    bool PublishNowOrRetry();
    // Waits until everything asked for before the call is written; false
    // when `timeout` passed first (writes keep failing).
    bool Flush(std::chrono::milliseconds timeout);

    // "<folder>/zorvic"
    std::string ContentFolder() const;

private:
    void Loop();
    // Writes what is pending; false (and logged) when a write fails.
    bool TryWrite();
    void WritePending();
    void WriteTournaments();
    void WriteFinalRanking(const Tournament& t);

    GameService& service_;
    std::string folder_;
    Options options_;
    std::mutex writeMutex_;  // one writer of the folder at a time
    std::string lastTournaments_;  // the list as last written; guarded by writeMutex_

    std::mutex mutex_;  // guards the state below
    std::condition_variable changed_;
    uint64_t requested_ = 0;  // tournament runs asked for
    uint64_t written_ = 0;    // of which written
    std::map<std::string, std::string> content_;  // file name -> text, until written
    bool failing_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

// Writes `text` to `path` through a temporary file in the same folder and a
// rename, creating the folder when missing. Throws std::runtime_error when
// any step fails (a full disk, a folder that cannot be made); the old file
// then stays as it was.
void WriteFileAtomic(const std::string& path, const std::string& text);

}  // namespace zorvic::server
