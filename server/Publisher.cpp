/*
 * Writes the static files that clients download. PublishContent() copies the catalogue and
 * converts the remote configuration; PublishTournaments() reads tournaments and rankings from
 * GameService and may be called from several threads, which a counter and a mutex fold into fewer
 * runs. The files go through WriteFileAtomic(), so a reader sees either the old file or the new
 * one in full. Failed writes surface as exceptions.
 */
#include "server/Publisher.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <set>
#include <vector>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "server/Catalogue.h"
#include "server/GameService.h"

namespace zorvic::server {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

void WriteFileAtomic(const std::string& path, const std::string& text) {
    const fs::path target(path);
    fs::create_directories(target.parent_path());
    static std::atomic<uint64_t> counter{0};
    // Process id and counter keep concurrent writers apart, as in .tournaments.json.4120.7.tmp,
    // and sharing the target's folder lets the rename replace it in one step.
    std::string tempName = ".";
    tempName += target.filename().string() + "." + std::to_string(getpid()) + "." +
                std::to_string(counter.fetch_add(1)) + ".tmp";
    const fs::path temp = target.parent_path() / tempName;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered output may fail only when flushed, so the stream is tested after this; the
        // block then closes the file before the rename.
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw std::runtime_error("cannot replace " + path);
    }
}

Publisher::Publisher(GameService& service, std::string folder, Options options)
    : service_(service), folder_(std::move(folder)), options_(options) {}

std::string Publisher::ContentFolder() const { return folder_ + "/zorvic"; }

void Publisher::PublishContent(const Catalogue& catalogue, const std::string& remoteDefaultsPath) {
    for (const std::string& code : catalogue.DownloadCodes())
        WriteFileAtomic(ContentFolder() + "/1.2_levels_" + code + ".json", catalogue.Text());

    std::ifstream in(remoteDefaultsPath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the remote configuration defaults " + remoteDefaultsPath);
    std::stringstream text;
    text << in.rdbuf();
    const Json defaults = Json::parse(text.str(), nullptr, false);
    if (!defaults.is_object()) throw std::runtime_error(remoteDefaultsPath + " is not a JSON object");
    // Served as numbers: the values are decimal texts in the defaults file.
    Json live = Json::object();
    for (const auto& [name, value] : defaults.items()) {
        if (value.is_string()) {
            const std::string s = value.get<std::string>();
            char* end = nullptr;
            const double number = std::strtod(s.c_str(), &end);
            // The whole text must be consumed: "2.50" becomes 2.5, while "3 days" stays text. An
            // empty text would also end at the terminator, hence the separate test.
            if (!s.empty() && end && *end == '\0') {
                live[name] = number;
                continue;
            }
        }
        live[name] = value;
    }
    WriteFileAtomic(ContentFolder() + "/remote_config.json", live.dump());
}

void Publisher::PublishTournaments() {
    const uint64_t mine = requested_.fetch_add(1) + 1;
    std::lock_guard<std::mutex> lock(mutex_);
    // A run that started after this request already holds its change.
    if (written_ >= mine) return;
    // Read before the tournaments are, so a request that arrives during the run is not counted as
    // served. Example: calls 2 and 3 arrive while 1 writes; if 2 gets the lock first, it takes
    // upTo = 3 and writes, and 3 returns at once. If writing throws, written_ stays behind and the
    // next caller tries again.
    const uint64_t upTo = requested_.load();
    WriteTournaments();
    written_ = upTo;
}

void Publisher::WriteTournaments() {
    const int64_t now = service_.clock().Now();
    struct Entry {
        std::string text;
        bool closed;
        int64_t endDate;
    };
    std::vector<Entry> entries;
    // Starts with the two brackets; each entry then adds its text and a comma, one byte more in
    // the end than the file needs. Texts of 10 and 20 bytes count as 34 and write 33.
    size_t total = 2;
    for (const Tournament& t : service_.Tournaments()) {
        // Done for closed tournaments of any age, so a ranking file missing from the folder is
        // written again even after its tournament has left the list.
        if (t.closed != 0) WriteFinalRanking(t);
        if (t.closed == 0 || t.endDate + options_.keepClosedSeconds >= now) {
            entries.push_back({TournamentJson(t, service_.Ranking(t, options_.rankingRows)).dump(), t.closed != 0,
                               t.endDate});
            total += entries.back().text.size() + 1;
        }
    }
    // Too big for the game: the closed tournaments that ended first go.
    std::vector<size_t> closedOldestFirst;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].closed) closedOldestFirst.push_back(i);
    std::stable_sort(closedOldestFirst.begin(), closedOldestFirst.end(),
                     [&](size_t a, size_t b) { return entries[a].endDate < entries[b].endDate; });
    std::vector<bool> dropped(entries.size(), false);
    for (size_t i : closedOldestFirst) {
        if (total <= options_.maxFileBytes) break;
        // Marked rather than erased, so the sorted indexes stay valid and the file keeps the order
        // of Tournaments().
        dropped[i] = true;
        total -= entries[i].text.size() + 1;
    }
    if (total > options_.maxFileBytes)
        std::fprintf(stderr, "warning: tournaments.json is %zu bytes with only open tournaments left\n", total);
    std::string text = "[";
    for (size_t i = 0; i < entries.size(); ++i) {
        if (dropped[i]) continue;
        if (text.size() > 1) text += ",";
        text += entries[i].text;
    }
    text += "]";
    WriteFileAtomic(ContentFolder() + "/tournaments.json", text);
}

void Publisher::WriteFinalRanking(const Tournament& t) {
    const std::string path = ContentFolder() + "/tournament_" + std::to_string(t.id) + ".json";
    // Final rankings never change once written.
    if (fs::exists(path)) return;
    std::string text = "[";
    for (const RankRow& row : service_.Ranking(t, std::numeric_limits<int32_t>::max())) {
        const std::string item = Json{{"u", row.name}, {"r", row.rank}, {"s", row.score}, {"a", row.avatar}}.dump();
        // The 2 covers a comma and the closing bracket. Stopping at the first row that does not
        // fit, instead of skipping it, leaves no gap in the ranking.
        if (text.size() + item.size() + 2 > options_.maxFileBytes) break;
        if (text.size() > 1) text += ",";
        text += item;
    }
    text += "]";
    WriteFileAtomic(path, text);
}

}  // namespace zorvic::server
