// A preference store file of any content: opened (a damaged one is moved
// aside), every key read as both kinds, one write, closed.
// links: zorvic_engine SQLite::SQLite3
#include <filesystem>

#include "engine/platform/PreferenceStore.h"
#include "fuzz/Harness.h"

ZORVIC_FUZZ_HARNESS(PreferenceStoreFile, "preference-store") {
    namespace fs = std::filesystem;
    static const std::string dir = fuzz::ScratchDir() + "/prefs";
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir, ignored);
    const std::string path = dir + "/prefs.sqlite";
    fuzz::WriteBytes(path, fuzz::Text(data, size));

    engine::PreferenceStore::Open(path);
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    for (const std::string& key : store.Keys()) {
        (void)store.GetInt(key, -1);
        (void)store.GetString(key, "none");
        (void)store.HasKey(key);
    }
    store.SetInt("CurrentLevelIndex", 3);
    engine::PreferenceStore::Close();
}
