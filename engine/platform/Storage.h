#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Files of the game: the persistent data folder (--data-dir, else
// $XDG_DATA_HOME/zorvic, else ~/.local/share/zorvic) and the read-only
// text resources of the assets folder (--assets, else $ZORVIC_ASSETS,
// else the build's asset folder).
class Storage {
public:
    // An empty folder name restores the default.
    static void SetDataDir(const std::string& dir);
    static void SetAssetsDir(const std::string& dir);
    static void SetCacheDir(const std::string& dir);
    // Created on first use.
    static const std::string& DataDir();
    // Files the game can make again (rendered sounds...): --cache-dir, else
    // $XDG_CACHE_HOME/zorvic, else ~/.cache/zorvic. Created on first use;
    // the player's progress never depends on it being writable.
    static const std::string& CacheDir();
    // Whether `bytes` more fit in the folder's volume and still leave it
    // room to spare: no cache is written to a nearly full disk, so the
    // player's progress keeps the space it needs.
    static bool RoomForCache(const std::string& folder, uint64_t bytes);
    static const std::string& AssetsDir();
    // A text resource by its name relative to the assets folder, with or
    // without extension ("levels" finds "levels.json"; "Translations/fr"
    // finds "Translations/fr.json"). None when absent. Names that would
    // leave the assets folder (absolute, or with "..") are refused.
    static std::optional<std::string> ReadResourceText(const std::string& name);
    // Resource names below a folder of the assets, relative to the assets
    // folder and without extension ("Translations/fr"), so each one can be
    // handed to ReadResourceText. Sorted; empty when the folder is absent.
    static std::vector<std::string> ListResources(const std::string& folder);
    static std::optional<std::string> ReadFile(const std::string& path);
    // Writes to a temporary file beside the target, then renames it over the
    // target, so a failed write never leaves a torn file. False on failure.
    static bool WriteFileAtomic(const std::string& path, const std::string& content);
    // A file of a cache (one the game can make again): written beside and
    // renamed into place, so a killed launch leaves the old file or the new
    // one, but not synced, since losing it only costs remaking it. Skipped
    // when the volume has no room to spare (RoomForCache). False when not written.
    static bool WriteCacheFile(const std::string& path, std::string_view content);
    static bool Exists(const std::string& path);
};

}  // namespace engine
