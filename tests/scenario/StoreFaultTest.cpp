// The preference file as real phones fail it, tried on the real game program:
// held by another program at start or during play, damaged, replaced by a
// folder, on a full disk, in a folder that cannot be written. Each case checks
// what the player is told and that, once the fault is repaired, every value
// and the purchase paid before the fault are there, the purchase credited once.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Clock.h"
#include "harness/GameProcess.h"

namespace zorvic::test {
namespace {

namespace fs = std::filesystem;

// What the player owned before the fault, and the purchase they paid for.
const std::pair<const char*, long long> kOwned[] = {
    {"PIECE", 500}, {"CurrentLevelIndex", 5}, {"LIFE", 2}, {"INDICE", 4}, {"ZORVIC", 0}, {"TUTORIAL_WRONGTILE", 1}};
constexpr int kPackCoins = 300;  // zorvic.coins.small
constexpr const char* kTransaction = "desktop-1-1";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
}

// A second real connection to the file, holding it locked while it lives.
class Lock {
public:
    explicit Lock(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        // The game may be writing right now: the lock is taken once it is done.
        sqlite3_busy_timeout(db_, 30000);
        Exec(db_, "BEGIN EXCLUSIVE");
    }
    ~Lock() { Release(); }
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// A mount the test made (root only), undone when it ends.
class Mount {
public:
    ~Mount() { Undo(); }
    bool Tmpfs(const fs::path& at, const std::string& size) {
        fs::create_directories(at);
        at_ = at;
        return ::mount("tmpfs", at.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    }
    bool ReadOnlyBind(const fs::path& at) {
        at_ = at;
        if (::mount(at.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
        return ::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    void Undo() {
        if (!at_.empty()) ::umount2(at_.c_str(), MNT_DETACH);
        at_.clear();
    }

private:
    fs::path at_;
};

// Public: the fault table's entries work on it.
class StoreFaultTest : public ::testing::Test {
public:
    StoreFaultTest() {
        std::string tmpl = (fs::temp_directory_path() / "zorvic-store-fault-XXXXXX").string();
        root = mkdtemp(tmpl.data());
        data = root / "data";
        fs::create_directories(data);
    }
    ~StoreFaultTest() override {
        mount.Undo();
        std::error_code ec;
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    fs::path Store() const { return data / "prefs.sqlite"; }

    // The player's file as the game writes it, and a paid purchase the game
    // has not confirmed yet (a kill between paying and crediting).
    void MakeFolder() const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Store().c_str(), &db), SQLITE_OK);
        Exec(db, "CREATE TABLE prefs (name TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
        for (const auto& [key, value] : kOwned)
            Exec(db, "INSERT INTO prefs VALUES ('" + std::string(key) + "', " + std::to_string(value) + ")");
        // Today's gifts were taken, so no gift popup covers the notices.
        const std::string now = std::to_string(engine::Clock::LocalTicks());
        Exec(db, "INSERT INTO prefs VALUES ('USERNAME', 'Ana'), ('DAILYREWARD_TIME', '" + now +
                     "'), ('HOURREWARD_TIME', '" + now + "')");
        sqlite3_close(db);
        const nlohmann::json receipt{{"Store", "DesktopTestStore"}, {"TransactionID", kTransaction},
                                     {"Payload", "zorvic.coins.small"}};
        const nlohmann::json purchases{
            {"owned", nlohmann::json::array()},
            {"unconfirmed", {{{"transaction", kTransaction}, {"id", "zorvic.coins.small"}, {"receipt", receipt.dump()}}}},
            {"transactions", 1}};
        WriteText(data / "purchases.json", purchases.dump(2));
    }

    bool PurchasePending() const {
        const nlohmann::json purchases = nlohmann::json::parse(ReadText(data / "purchases.json"), nullptr, false);
        return purchases.is_object() && !purchases.value("unconfirmed", nlohmann::json::array()).empty();
    }

    std::vector<std::string> Args(std::vector<std::string> more) const {
        std::vector<std::string> args = {"--headless", "--lang",      "en", "--data-dir", data.string(), "--cache-dir",
                                         (root / "cache").string(), "--state-out", (root / "state.json").string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    nlohmann::json State() const {
        return nlohmann::json::parse(ReadText(root / "state.json"), nullptr, false);
    }

    // Runs the game to the end; its exit status.
    int Play(std::vector<std::string> more = {"--frames", "90"}) const {
        fs::remove(root / "state.json");
        GameProcess game(Args(std::move(more)));
        return game.Started() ? game.Wait() : -1;
    }

    // Waits until the game's log holds `text` (bounded, for a failure only).
    bool LogSays(const std::string& text) const {
        for (int i = 0; i < 1200; ++i) {
            if (ReadText(data / "zorvic.log").find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The repaired folder: one more run, then every value, and the purchase
    // credited exactly once, are in the file.
    void ExpectEverythingKept(bool valuesKept) const {
        ASSERT_EQ(Play(), 0);
        EXPECT_FALSE(PurchasePending());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Store().c_str(), &db), SQLITE_OK);
        std::map<std::string, std::string> stored;
        sqlite3_exec(
            db, "SELECT name, value FROM prefs",
            [](void* into, int, char** row, char**) {
                (*static_cast<std::map<std::string, std::string>*>(into))[row[0]] = row[1] ? row[1] : "";
                return 0;
            },
            &stored, nullptr);
        sqlite3_close(db);
        EXPECT_EQ(stored[std::string("PURCHASE_") + kTransaction], "1");
        if (!valuesKept) return;
        for (const auto& [key, value] : kOwned) {
            const long long expected = std::string(key) == "PIECE" ? value + kPackCoins : value;
            EXPECT_EQ(stored[key], std::to_string(expected)) << key;
        }
        EXPECT_EQ(stored["USERNAME"], "Ana");
    }

    fs::path root;
    fs::path data;
    Mount mount;
};

struct Fault {
    const char* name;
    // Breaks the folder made by MakeFolder; false: not possible on this machine.
    std::function<bool(StoreFaultTest&)> breakIt;
    std::function<void(StoreFaultTest&)> repair;
    // The notice the player gets during the faulty run; empty: none.
    std::vector<std::string> told;
    // The purchase stays pending through the faulty run: it was not credited to a file.
    bool purchaseWaits;
    // Every value of the file comes back (false where the damage took them).
    bool valuesKept;
};

void Overwrite(const fs::path& file, size_t at, size_t count) {
    std::string bytes = ReadText(file);
    for (size_t i = at; i < at + count && i < bytes.size(); ++i) bytes[i] = '\x5a';
    WriteText(file, bytes);
}

TEST_F(StoreFaultTest, EveryFaultIsToldAndLosesNothingOnceRepaired) {
    const Fault faults[] = {
        {"truncated to the schema and rows pages",
         [](StoreFaultTest& t) {
             fs::resize_file(t.Store(), 8192);
             return true;
         },
         {}, {}, false, true},
        {"40 bytes of the index page overwritten",
         [](StoreFaultTest& t) {
             Overwrite(t.Store(), 2 * 4096 + 8, 40);
             return true;
         },
         {}, {}, false, true},
        {"40 bytes of the header overwritten",
         [](StoreFaultTest& t) {
             Overwrite(t.Store(), 0, 40);
             return true;
         },
         {}, {"notices.store-recovered-partly"}, false, false},
        {"a folder in place of the file",
         [](StoreFaultTest& t) {
             fs::remove(t.Store());
             fs::create_directories(t.Store() / "inside");
             return true;
         },
         [](StoreFaultTest& t) { fs::remove_all(t.Store()); }, {"notices.cannot-save-now"}, true, false},
        {"a full disk",
         [](StoreFaultTest& t) {
             // A small tmpfs as the data folder, filled up (root only).
             const fs::path saved = t.root / "saved";
             fs::rename(t.data, saved);
             if (geteuid() != 0 || !t.mount.Tmpfs(t.data, "256k")) {
                 fs::rename(saved, t.data);
                 return false;
             }
             for (const auto& entry : fs::directory_iterator(saved)) fs::copy(entry.path(), t.data / entry.path().filename());
             std::ofstream filler(t.data / "filler", std::ios::binary);
             const std::string block(4096, 'f');
             while (filler.write(block.data(), block.size())) {
             }
             return true;
         },
         [](StoreFaultTest& t) { fs::remove(t.data / "filler"); }, {"notices.cannot-save"}, true, true},
        {"a folder that cannot be written",
         [](StoreFaultTest& t) {
             if (geteuid() == 0) return t.mount.ReadOnlyBind(t.data);
             fs::permissions(t.data, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
             return true;
         },
         [](StoreFaultTest& t) {
             t.mount.Undo();
             fs::permissions(t.data, fs::perms::owner_all, fs::perm_options::add);
         },
         {"notices.folder-read-only"}, true, true},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        mount.Undo();
        fs::remove_all(data);
        fs::create_directories(data);
        MakeFolder();
        if (!fault.breakIt(*this)) {
            std::printf("skipped \"%s\": needs root and tmpfs\n", fault.name);
            continue;
        }
        ASSERT_EQ(Play(), 0);
        const nlohmann::json state = State();
        ASSERT_TRUE(state.is_object());
        EXPECT_EQ(state.value("notices", std::vector<std::string>()), fault.told);
        EXPECT_EQ(PurchasePending(), fault.purchaseWaits);
        if (fault.valuesKept) {
            EXPECT_EQ(state.value("coins", 0), 500 + kPackCoins);
        }
        if (fault.repair) fault.repair(*this);
        ExpectEverythingKept(fault.valuesKept);
    }
}

// Held by another program at start, the file is never played over: the game
// shows that it is loading, credits and confirms nothing meanwhile, and
// carries on with the player's own values once the lock ends.
TEST_F(StoreFaultTest, HeldAtStartTheGameWaitsForThePlayersFile) {
    MakeFolder();
    {
        Lock lock(Store());
        GameProcess game(Args({"--frames", "90", "--store-wait", "600"}));
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(LogSays("is held by another program"));
        EXPECT_TRUE(PurchasePending());
        lock.Release();
        ASSERT_EQ(game.Wait(), 0);
    }
    EXPECT_EQ(State().value("coins", 0), 500 + kPackCoins);
    EXPECT_EQ(State().value("current_level_index", 0), 5);
    ExpectEverythingKept(true);
}

// Past its wait the game tells the player and starts nothing: no new install
// over the player's progress, no purchase credited or confirmed.
TEST_F(StoreFaultTest, HeldTooLongTheGameTellsAndStartsNothing) {
    MakeFolder();
    const std::string before = ReadText(Store());
    {
        Lock lock(Store());
        EXPECT_EQ(Play({"--frames", "90", "--store-wait", "0.3"}), 1);
    }
    EXPECT_TRUE(LogSays("gave up waiting"));
    EXPECT_TRUE(PurchasePending());
    EXPECT_EQ(ReadText(Store()), before);
    ExpectEverythingKept(true);
}

// Locked while the game plays: the frames go on, the writes wait and land in
// their order once the lock ends, and a short lock is not worth a notice.
TEST_F(StoreFaultTest, HeldDuringPlayTheWritesLandAfterwards) {
    MakeFolder();
    GameProcess game(Args({"--frames", "900", "--autoplay", "--seed", "3"}));
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(LogSays("ProcessPurchase success"));
    {
        Lock lock(Store());
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    ASSERT_EQ(game.Wait(), 0);
    const nlohmann::json state = State();
    EXPECT_EQ(state.value("notices", std::vector<std::string>()), std::vector<std::string>());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Store().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* coins = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE name = 'PIECE'", -1, &coins, nullptr);
    ASSERT_EQ(sqlite3_step(coins), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(coins, 0), state.value("coins", -1));
    sqlite3_finalize(coins);
    sqlite3_close(db);
    EXPECT_FALSE(PurchasePending());
}

// The rendered sounds go to the cache folder ($XDG_CACHE_HOME/zorvic), never
// the data folder; a cache folder that cannot be made or is nearly full gets
// no file, and the player's progress is saved all the same.
TEST_F(StoreFaultTest, CachesGoToTheCacheFolderAndNeverBlockProgress) {
    MakeFolder();
    const fs::path xdg = root / "xdg-cache";
    {
        GameProcess game({"--headless", "--lang", "en", "--data-dir", data.string(), "--frames", "30"},
                         {"XDG_CACHE_HOME=" + xdg.string()});
        ASSERT_TRUE(game.Started());
        ASSERT_EQ(game.Wait(), 0);
    }
    EXPECT_FALSE(fs::exists(data / "sounds"));
    EXPECT_TRUE(fs::exists(xdg / "zorvic/sounds"));
    EXPECT_FALSE(fs::is_empty(xdg / "zorvic/sounds"));

    // A file where the cache folder should be: no cache, progress saved.
    fs::remove_all(xdg);
    fs::create_directories(xdg);
    WriteText(xdg / "zorvic", "not a folder");
    {
        GameProcess game({"--headless", "--lang", "en", "--data-dir", data.string(), "--frames", "30"},
                         {"XDG_CACHE_HOME=" + xdg.string()});
        ASSERT_TRUE(game.Started());
        ASSERT_EQ(game.Wait(), 0);
    }
    EXPECT_FALSE(fs::exists(data / "sounds"));
    EXPECT_FALSE(PurchasePending());

    // A nearly full disk (root only): no cache file is written to it.
    const fs::path small = root / "small-cache";
    if (geteuid() != 0 || !mount.Tmpfs(small, "16m")) return;
    ASSERT_EQ(Play({"--frames", "30", "--cache-dir", small.string()}), 0);
    std::error_code ec;
    EXPECT_TRUE(!fs::exists(small / "sounds", ec) || fs::is_empty(small / "sounds", ec));
}

}  // namespace
}  // namespace zorvic::test
