#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <atomic>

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
    };

    Publisher(GameService& service, std::string folder, Options options);

    // The catalogue copies and the remote configuration document.
    void PublishContent(const Catalogue& catalogue, const std::string& remoteDefaultsPath);
    // The tournament list and the rankings of closed tournaments. Calls that
    // arrive while another one writes are folded into one more run.
    void PublishTournaments();

    // "<folder>/zorvic"
    std::string ContentFolder() const;

private:
    void WriteTournaments();
    void WriteFinalRanking(const Tournament& t);

    GameService& service_;
    std::string folder_;
    Options options_;
    std::mutex mutex_;
    std::atomic<uint64_t> requested_{0};
    uint64_t written_ = 0;  // guarded by mutex_
};

// Writes `text` to `path` through a temporary file in the same folder and a
// rename, creating the folder when missing. Throws std::runtime_error.
void WriteFileAtomic(const std::string& path, const std::string& text);

}  // namespace zorvic::server
