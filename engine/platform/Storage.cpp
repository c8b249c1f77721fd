/*
 * Settles where the game's data, cache and assets folders are, and reads and writes files. Folder
 * names live in one mutex-guarded state: a setter stores a name, and a getter fills in an empty
 * one from the environment or a default, creating the data and cache folders on the way. Resource
 * names are checked before they are joined to the assets folder. WriteFileAtomic syncs a temporary
 * file before renaming it, while WriteCacheFile skips the sync but first asks for free room.
 */
#include "engine/platform/Storage.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"
#if defined(__EMSCRIPTEN__)
#include "engine/platform/web/PersistentStorage.h"
#endif

namespace fs = std::filesystem;

namespace engine {
namespace {

#ifdef ZORVIC_DEFAULT_ASSETS
constexpr const char* kBuildAssets = ZORVIC_DEFAULT_ASSETS;
#else
constexpr const char* kBuildAssets = "assets";
#endif

// Background cache writers may reach DataDir while the main thread does.
// A folder of the game, named or by default, created on first use.
struct Folder {
    std::string path;
    // Stays false after a failed creation, so the next use tries again.
    bool created = false;
};

struct Folders {
    std::mutex mutex;
    Folder data;
    Folder cache;
    std::string assetsDir;
};

Folders& State() {
    static Folders folders;
    return folders;
}

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// $VAR/zorvic, else ~/<underHome>/zorvic; the XDG rules ignore a relative $VAR.
std::string XdgFolder(const char* var, const char* underHome, const char* fallback) {
    const std::string xdg = EnvOrEmpty(var);
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/zorvic";
    const std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return home + "/" + underHome + "/zorvic";
    return fallback;
}

std::string DefaultDataDir() { return XdgFolder("XDG_DATA_HOME", ".local/share", "zorvic-data"); }
std::string DefaultCacheDir() { return XdgFolder("XDG_CACHE_HOME", ".cache", "zorvic-cache"); }

// Resource names come partly from the locale, so they must stay inside the assets.
bool IsInsideName(const std::string& name) {
    const fs::path path(name);
    if (path.is_absolute()) return false;
    // Whole path parts are compared: "a..b/c" passes, while "fr/../x" is refused even though it
    // stays inside. An empty name passes, which lets ListResources walk the whole assets folder.
    return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

bool WriteAll(int fd, const std::string& content) {
    size_t written = 0;
    // write may take fewer bytes than offered: if it accepts 6 of 10, the next round sends the
    // remaining 4 from offset 6.
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable.
void SyncFolder(const std::string& filePath) {
    fs::path folder = fs::path(filePath).parent_path();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

namespace {

void SetFolder(Folder& folder, const std::string& dir) {
    std::lock_guard<std::mutex> lock(State().mutex);
    folder.path = dir;
    folder.created = false;
}

// The lock is held through creation and logging, so a second thread waits until the first has
// tried. The mutex is not recursive: nothing called from here, the log included, may come back for
// a folder name.
const std::string& MadeFolder(Folder& folder, std::string (*fallback)(), Log::Level failure, const char* what) {
    std::lock_guard<std::mutex> lock(State().mutex);
    if (folder.path.empty()) folder.path = fallback();
    if (!folder.created) {
        std::error_code error;
        fs::create_directories(folder.path, error);
        if (error) Log::Write(failure, std::string("Storage: cannot create ") + what + " " + folder.path + ": " + error.message());
        folder.created = !error;
    }
    return folder.path;
}

}  // namespace

void Storage::SetDataDir(const std::string& dir) { SetFolder(State().data, dir); }

void Storage::SetAssetsDir(const std::string& dir) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().assetsDir = dir;
}

const std::string& Storage::DataDir() { return MadeFolder(State().data, DefaultDataDir, Log::Level::Warning, "data folder"); }

void Storage::SetCacheDir(const std::string& dir) { SetFolder(State().cache, dir); }

const std::string& Storage::CacheDir() { return MadeFolder(State().cache, DefaultCacheDir, Log::Level::Info, "cache folder"); }

bool Storage::RoomForCache(const std::string& folder, uint64_t bytes) {
    struct statvfs volume {};
    if (::statvfs(folder.c_str(), &volume) != 0) return false;
    const uint64_t unit = volume.f_frsize ? volume.f_frsize : volume.f_bsize;
    const uint64_t free = static_cast<uint64_t>(volume.f_bavail) * unit;
    const uint64_t total = static_cast<uint64_t>(volume.f_blocks) * unit;
    // The larger of 16 MiB and a twentieth of the volume stays free.
    const uint64_t spare = std::max<uint64_t>(16ull << 20, total / 20);
    // A 100 MiB volume keeps 16 MiB free, since a twentieth is only 5; a 1000 MiB one keeps 50, so
    // writing 10 MiB there needs more than 60 MiB free.
    return free > bytes + spare;
}

const std::string& Storage::AssetsDir() {
    Folders& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.assetsDir.empty()) {
        const std::string fromEnv = EnvOrEmpty("ZORVIC_ASSETS");
        state.assetsDir = fromEnv.empty() ? kBuildAssets : fromEnv;
    }
    return state.assetsDir;
}

std::optional<std::string> Storage::ReadResourceText(const std::string& name) {
    if (name.empty() || !IsInsideName(name)) {
        Log::Warning("Storage: refused resource name \"" + name + "\"");
        return std::nullopt;
    }
    const std::string base = AssetsDir() + "/" + name;
    // The bare name goes first, so a name given with its extension matches as it stands. The first
    // regular file decides: if it cannot be read, the later endings are not tried.
    for (const char* extension : {"", ".json", ".txt"}) {
        std::error_code error;
        const std::string candidate = base + extension;
        if (fs::is_regular_file(candidate, error)) return ReadFile(candidate);
    }
    return std::nullopt;
}

std::vector<std::string> Storage::ListResources(const std::string& folder) {
    std::vector<std::string> names;
    if (!IsInsideName(folder)) return names;
    const fs::path root(AssetsDir());
    std::error_code error;
    // The error_code forms keep the walk from throwing: a missing folder ends it before the first
    // step, and an error midway returns the names found so far.
    for (fs::recursive_directory_iterator it(root / folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        names.push_back(it->path().lexically_relative(root).replace_extension().generic_string());
    }
    std::sort(names.begin(), names.end());
    // fr.json and fr.txt shorten to the same name; unique drops only neighbours, hence the sort
    // first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::optional<std::string> Storage::ReadFile(const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // For an empty file this sets the fail bit on text, not on in, so the result is an empty
    // string rather than none.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

bool Storage::WriteFileAtomic(const std::string& path, const std::string& content) {
    // mkostemp replaces the six X with a name not yet taken, so two writers of one path never
    // share a temporary. Staying in the target's folder keeps the rename within one file system.
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::Warning("Storage: cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    // The data has to be on disk before the rename, or a power cut could leave the new name on
    // incomplete content.
    bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    // Saved now because close and unlink may overwrite errno before it is logged.
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Warning("Storage: cannot write " + path + ": " + std::strerror(error));
        return false;
    }
    SyncFolder(path);
#if defined(__EMSCRIPTEN__)
    // This build's files live in the page's memory, so a true result does not mean the copy in
    // IndexedDB is finished.
    web::PersistentStorage::Flush();
#endif
    return true;
}

bool Storage::WriteCacheFile(const std::string& path, std::string_view content) {
    const fs::path file(path);
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error || !RoomForCache(file.parent_path().string(), content.size())) return false;
    const std::string temp = path + ".tmp";
    bool ok = false;
    {
        // The block closes the stream before the rename. A failed open or write leaves the stream
        // in a failed state, so the one test after flush covers them all.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        ok = static_cast<bool>(out.flush());
    }
    if (ok) fs::rename(temp, file, error);
    if (!ok || error) {
        fs::remove(temp, error);
        return false;
    }
    return true;
}

bool Storage::Exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

}  // namespace engine
