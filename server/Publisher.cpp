/*
 * Turns the game's content and tournament standings into JSON files on disk, each replaced whole
 * so that a reader sees either the old text or the new one. Content texts wait in a map keyed by
 * file name, while tournament requests are only counted, so many requests can be met by one write.
 * A worker thread writes whatever is pending and retries with growing delays, and callers who need
 * the result at once can run the same write on their own thread. mutex_ guards the queue and
 * counters and is released during disk work; writeMutex_ keeps writers one at a time and is always
 * taken first.
 */
#include "server/Publisher.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <atomic>
#include <set>
#include <vector>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "server/Catalogue.h"
#include "server/GameService.h"

namespace zorvic::server {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Writes to a temporary file, then renames it over the target. On failure it removes the temporary
// file, leaves the old target in place and throws.
void WriteFileAtomic(const std::string& path, const std::string& text) {
    const fs::path target(path);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) throw std::runtime_error("cannot make the folder " + target.parent_path().string() + ": " + ec.message());
    // The process id and this counter keep two writers of one target apart: "a.json" in process 7
    // gives ".a.json.7.0.tmp", then ".a.json.7.1.tmp". The file sits in the target's own folder
    // because rename cannot cross file systems.
    static std::atomic<uint64_t> counter{0};
    std::string tempName = ".";
    tempName += target.filename().string() + "." + std::to_string(getpid()) + "." +
                std::to_string(counter.fetch_add(1)) + ".tmp";
    const std::string temp = (target.parent_path() / tempName).string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw std::runtime_error("cannot write " + temp + ": " + std::strerror(errno));
    // Every step is checked: a full disk may only show at close.
    const char* data = text.data();
    size_t left = text.size();
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        // A write that makes no progress sets no errno, so it is reported as a full disk instead
        // of looping forever.
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        throw std::runtime_error("cannot replace " + path + ": " + std::strerror(error));
    }
}

// The thread starts inside the initialiser list, so worker_ must be declared after every member
// that Loop uses.
Publisher::Publisher(GameService& service, std::string folder, Options options)
    : service_(service), folder_(std::move(folder)), options_(options), worker_([this] { Loop(); }) {}

Publisher::~Publisher() {
    {
        // Set under the lock, so the worker cannot miss the wake-up between testing stopping_ and
        // going to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

std::string Publisher::ContentFolder() const { return folder_ + "/zorvic"; }

// Reads and checks the defaults before touching the queue, so a throw leaves nothing half queued.
// requested_ is not raised: a non-empty content_ is enough to wake the worker.
void Publisher::PublishContent(const Catalogue& catalogue, const std::string& remoteDefaultsPath) {
    std::ifstream in(remoteDefaultsPath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the remote configuration defaults " + remoteDefaultsPath);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken JSON comes back as a discarded value, which the object test
    // below also rejects.
    const Json defaults = Json::parse(text.str(), nullptr, false);
    if (!defaults.is_object()) throw std::runtime_error(remoteDefaultsPath + " is not a JSON object");
    // Served as numbers: the values are decimal texts in the defaults file.
    Json live = Json::object();
    for (const auto& [name, value] : defaults.items()) {
        if (value.is_string()) {
            const std::string s = value.get<std::string>();
            char* end = nullptr;
            const double number = std::strtod(s.c_str(), &end);
            // The whole text must parse: "12.5" becomes 12.5, while "12a" stays a string. The
            // empty text needs its own test, since strtod stops at its end too and would make it
            // 0.
            if (!s.empty() && end && *end == '\0') {
                live[name] = number;
                continue;
            }
        }
        live[name] = value;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& code : catalogue.DownloadCodes())
            content_["1.2_levels_" + code + ".json"] = catalogue.Text();
        content_["remote_config.json"] = live.dump();
    }
    changed_.notify_all();
}

void Publisher::PublishTournaments() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++requested_;
    }
    changed_.notify_all();
}

// Writes on the caller's thread and lets failures throw. The request then stays counted as
// unwritten, so the worker still picks it up later.
void Publisher::PublishNow() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++requested_;
    }
    WritePending();
}

bool Publisher::PublishNowOrRetry() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++requested_;
    }
    if (TryWrite()) return true;
    changed_.notify_all();
    return false;
}

// Only waits; the worker or another caller does the writing. Tournament requests made after entry
// are not waited for, but content queued later is, because the whole map must be empty. Answers
// false on timeout.
bool Publisher::Flush(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    const uint64_t upTo = requested_;
    return changed_.wait_for(lock, timeout, [&] { return written_ >= upTo && content_.empty(); });
}

void Publisher::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    std::chrono::milliseconds delay = options_.firstRetry;
    for (;;) {
        const auto pending = [&] { return stopping_ || written_ < requested_ || !content_.empty(); };
        // Now and then unasked too, for changes this process did not make:
        // an admin command whose own write failed, another instance's posts.
        if (!changed_.wait_for(lock, options_.refresh, pending)) ++requested_;
        // Stopping comes before pending work: what is still queued at this point is not written.
        if (stopping_) return;
        // TryWrite locks mutex_ itself, and a std::mutex must not be locked twice by one thread.
        lock.unlock();
        const bool written = TryWrite();
        lock.lock();
        if (written) {
            delay = options_.firstRetry;
            continue;
        }
        // Requests arriving meanwhile wait for the retry: a full disk must not
        // turn every score post into another failing write.
        changed_.wait_for(lock, delay, [&] { return stopping_; });
        // Starting at 1 s with a longest retry of 5 s, the waits are 1, 2, 4, 5, 5; a success
        // resets them.
        delay = std::min(delay * 2, options_.longestRetry);
    }
}

bool Publisher::TryWrite() {
    try {
        WritePending();
    } catch (const std::exception& e) {
        bool first = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            first = !failing_;
            failing_ = true;
        }
        // Once per failing spell, not once per retry.
        if (first) std::fprintf(stderr, "error publish: %s (retrying until it succeeds)\n", e.what());
        return false;
    }
    bool recovered = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        recovered = failing_;
        failing_ = false;
    }
    if (recovered) std::fprintf(stderr, "publish: the content files are written again\n");
    return true;
}

// Throws on the first file that fails, leaving that entry and the later ones queued and written_
// unchanged. Must be called without mutex_ held.
void Publisher::WritePending() {
    std::lock_guard<std::mutex> writing(writeMutex_);
    std::map<std::string, std::string> content;
    uint64_t upTo = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        content = content_;
        // Taken before the tournaments are read, so a request that arrives during the write gets a
        // higher number and causes another one.
        upTo = requested_;
    }
    for (const auto& [name, text] : content) {
        WriteFileAtomic(ContentFolder() + "/" + name, text);
        std::lock_guard<std::mutex> lock(mutex_);
        // Unless a newer text came meanwhile.
        if (const auto it = content_.find(name); it != content_.end() && it->second == text) content_.erase(it);
    }
    bool due = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // False when an earlier writer already covered these requests: if two callers raise
        // requested_ to 2 and the first writes both, the second has nothing to do.
        due = written_ < upTo;
    }
    if (due) WriteTournaments();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        written_ = std::max(written_, upTo);
    }
    changed_.notify_all();
}

// Runs under writeMutex_, which also protects lastTournaments_.
void Publisher::WriteTournaments() {
    const int64_t now = service_.clock().Now();
    struct Entry {
        std::string text;
        bool closed;
        int64_t endDate;
    };
    std::vector<Entry> entries;
    // Two brackets, then each text plus a comma. Two texts of 10 bytes count as 24 for a real 23,
    // so the estimate never falls short.
    size_t total = 2;
    for (const Tournament& t : service_.Tournaments()) {
        // Done before the age test, so a tournament too old for the list can still get its final
        // file.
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
        // With a limit of 50, an open text of 20 and closed ones of 20 (older) and 15 total 60;
        // dropping the older leaves 39 and the loop stops.
        if (total <= options_.maxFileBytes) break;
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
    // Unchanged text is not written again, so the file keeps its date.
    const std::string path = ContentFolder() + "/tournaments.json";
    if (text == lastTournaments_ && fs::exists(path)) return;
    WriteFileAtomic(path, text);
    // Set only after the write succeeded, so a failed text is not taken for unchanged on the
    // retry.
    lastTournaments_ = text;
}

void Publisher::WriteFinalRanking(const Tournament& t) {
    const std::string path = ContentFolder() + "/tournament_" + std::to_string(t.id) + ".json";
    // Final rankings never change once written, and are written once complete.
    if (!t.resultsComplete || fs::exists(path)) return;
    std::string text = "[";
    for (const RankRow& row : service_.Ranking(t, std::numeric_limits<int32_t>::max())) {
        const std::string item = Json{{"u", row.name}, {"r", row.rank}, {"s", row.score}, {"a", row.avatar}}.dump();
        // The 2 covers the comma and the closing bracket: with a limit of 100 and 60 bytes so far,
        // a row of 38 fits and one of 39 ends the list.
        if (text.size() + item.size() + 2 > options_.maxFileBytes) break;
        if (text.size() > 1) text += ",";
        text += item;
    }
    text += "]";
    WriteFileAtomic(path, text);
}

}  // namespace zorvic::server
