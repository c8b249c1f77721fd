#include "game/content/CheckedCatalogues.h"

#include <algorithm>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/platform/Crypto.h"
#include "engine/platform/Storage.h"
#include "game/content/CatalogueRules.h"

namespace zorvic {
namespace {

// Workers read and write the list (the preload, a download's check).
std::mutex gCacheMutex;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

bool Holds(const std::optional<std::string>& text, const std::string& key) {
    if (!text) return false;
    const std::vector<std::string> lines = Lines(*text);
    return std::find(lines.begin(), lines.end(), key) != lines.end();
}

}  // namespace

std::string CheckedCatalogues::Key(std::string_view text) {
    return engine::Crypto::Sha256Hex(text) + " rules-" + std::to_string(CatalogueRules::kVersion);
}

std::string CheckedCatalogues::CachePath() { return engine::Storage::CacheDir() + "/checked-catalogues"; }

bool CheckedCatalogues::Known(const std::string& key) {
    if (Holds(engine::Storage::ReadResourceText(kStampName), key)) return true;
    std::lock_guard<std::mutex> lock(gCacheMutex);
    return Holds(engine::Storage::ReadFile(CachePath()), key);
}

void CheckedCatalogues::Remember(const std::string& key) {
    std::lock_guard<std::mutex> lock(gCacheMutex);
    const std::string path = CachePath();
    std::vector<std::string> keys = Lines(engine::Storage::ReadFile(path).value_or(""));
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
    keys.push_back(key);
    if (keys.size() > kCacheKeys) keys.erase(keys.begin(), keys.end() - kCacheKeys);
    std::string text;
    for (const std::string& k : keys) text += k + "\n";
    // Not synced: a list lost to a crash only costs a check, and the first
    // launch after an update waits on no disk for it.
    engine::Storage::WriteCacheFile(path, text);
}

}  // namespace zorvic
