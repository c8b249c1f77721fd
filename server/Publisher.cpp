#include "server/Publisher.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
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
    const fs::path temp = target.parent_path() /
                          ("." + target.filename().string() + "." + std::to_string(getpid()) + "." +
                           std::to_string(counter.fetch_add(1)) + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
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
    const uint64_t upTo = requested_.load();
    WriteTournaments();
    written_ = upTo;
}

void Publisher::WriteTournaments() {
    const int64_t now = service_.clock().Now();
    Json list = Json::array();
    for (const Tournament& t : service_.Tournaments()) {
        const bool listed = t.closed == 0 || t.endDate + options_.keepClosedSeconds >= now;
        if (t.closed != 0) {
            const std::string path = ContentFolder() + "/tournament_" + std::to_string(t.id) + ".json";
            // Final rankings never change once written.
            if (!fs::exists(path)) {
                Json rows = Json::array();
                for (const RankRow& row : service_.Ranking(t, std::numeric_limits<int32_t>::max()))
                    rows.push_back(Json{{"u", row.name}, {"r", row.rank}, {"s", row.score}, {"a", row.avatar}});
                WriteFileAtomic(path, rows.dump());
            }
        }
        if (listed) list.push_back(TournamentJson(t, service_.Ranking(t, options_.rankingRows)));
    }
    WriteFileAtomic(ContentFolder() + "/tournaments.json", list.dump());
}

}  // namespace zorvic::server
