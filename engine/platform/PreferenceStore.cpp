#include "engine/platform/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Storage.h"

namespace engine {
namespace {

constexpr const char* kInMemory = ":memory:";

enum class OpenFailure { None, Corrupt, Unavailable };

// What a failed SQLite call says about the file: only damage justifies moving
// it aside; a lock or a permission problem must leave the player's file alone.
OpenFailure Classify(int code) {
    switch (code & 0xff) {
        case SQLITE_OK: return OpenFailure::None;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // A table of another shape: not a store we can use.
            return OpenFailure::Corrupt;
        default: return OpenFailure::Unavailable;
    }
}

// Resets a prepared statement when the call that used it returns.
struct StatementUse {
    sqlite3_stmt* statement;
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// Keeps the damaged file (and its journal, which must not be replayed into
// the fresh store) under a new name; nothing is deleted.
std::optional<std::string> MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string stamp = std::to_string(Clock::UnixMs());
    std::string target = path + ".corrupt-" + stamp;
    std::error_code error;
    for (int n = 1; fs::exists(target, error); ++n) target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    fs::rename(path, target, error);
    if (error) return std::nullopt;
    for (const char* sidecar : {"-journal", "-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + sidecar, ignored)) fs::rename(path + sidecar, target + sidecar, ignored);
    }
    return target;
}

}  // namespace

struct PreferenceStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    OpenFailure failure = OpenFailure::None;
    std::string message;
    int transactionDepth = 0;

    ~Impl() {
        for (sqlite3_stmt* statement : {get, set, remove, clear}) sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    // Records the first failure and its reason; true while all is well.
    bool Check(int code) {
        if (failure != OpenFailure::None) return false;
        failure = Classify(code);
        if (failure != OpenFailure::None) message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        return failure == OpenFailure::None;
    }

    bool Prepare(const char* sql, sqlite3_stmt** statement) {
        return Check(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr));
    }

    // The quick check reads every page, so damage shows now rather than mid-game.
    bool VerifyIntegrity() {
        sqlite3_stmt* check = nullptr;
        if (!Prepare("PRAGMA quick_check", &check)) return false;
        const int step = sqlite3_step(check);
        const unsigned char* text = (step == SQLITE_ROW) ? sqlite3_column_text(check, 0) : nullptr;
        const std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
        sqlite3_finalize(check);
        if (step != SQLITE_ROW) return Check(step);
        if (verdict == "ok") return true;
        failure = OpenFailure::Corrupt;
        // The report lists every damaged page; its first lines tell enough.
        message = verdict.substr(0, 160);
        std::replace(message.begin(), message.end(), '\n', ' ');
        return false;
    }

    bool Setup() {
        return VerifyIntegrity() &&
               Check(sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) &&
               Check(sqlite3_exec(db,
                                  "CREATE TABLE IF NOT EXISTS prefs (name TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
                                  nullptr, nullptr, nullptr)) &&
               Prepare("SELECT value FROM prefs WHERE name = ?1", &get) &&
               Prepare("INSERT OR REPLACE INTO prefs (name, value) VALUES (?1, ?2)", &set) &&
               Prepare("DELETE FROM prefs WHERE name = ?1", &remove) && Prepare("DELETE FROM prefs", &clear);
    }

    // Runs a write statement; writes are autocommitted, hence durable on return.
    void Run(sqlite3_stmt* statement, const char* what) {
        StatementUse use{statement};
        const int step = sqlite3_step(statement);
        if (step != SQLITE_DONE) Log::Warning(std::string("PreferenceStore: ") + what + " failed: " + sqlite3_errmsg(db));
    }

    void BindKey(sqlite3_stmt* statement, const std::string& key) {
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }

    static std::unique_ptr<Impl> TryOpen(const std::string& path) {
        auto impl = std::make_unique<Impl>();
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
        if (impl->Check(sqlite3_open_v2(path.c_str(), &impl->db, flags, nullptr))) {
            sqlite3_busy_timeout(impl->db, 2000);
            impl->Setup();
        }
        return impl;
    }

    static std::unique_ptr<Impl> OpenOrRecover(const std::string& path) {
        auto impl = TryOpen(path.empty() ? kInMemory : path);
        if (impl->failure == OpenFailure::Corrupt) {
            const std::optional<std::string> movedTo = MoveAside(path);
            Log::Warning("PreferenceStore: " + path + " is damaged (" + impl->message + "); " +
                         (movedTo ? "moved aside to " + *movedTo + ", starting a fresh store"
                                  : "it could not be moved"));
            if (movedTo) impl = TryOpen(path);
        }
        if (impl->failure != OpenFailure::None) {
            Log::Error("PreferenceStore: cannot use " + path + " (" + impl->message +
                       "); preferences are kept in memory for this run");
            impl = TryOpen(kInMemory);
        }
        return impl;
    }
};

namespace {

std::unique_ptr<PreferenceStore>& Slot() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::Open(const std::string& path) {
    Slot().reset();
    Slot().reset(new PreferenceStore(Impl::OpenOrRecover(path)));
}

void PreferenceStore::Close() { Slot().reset(); }

PreferenceStore& PreferenceStore::Instance() {
    if (!Slot()) Open(Storage::DataDir() + "/prefs.sqlite");
    return *Slot();
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
    StatementUse use{impl_->get};
    impl_->BindKey(impl_->get, key);
    if (sqlite3_step(impl_->get) != SQLITE_ROW || sqlite3_column_type(impl_->get, 0) != SQLITE_INTEGER)
        return defaultValue;
    const sqlite3_int64 value = sqlite3_column_int64(impl_->get, 0);
    const bool fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(value) : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    StatementUse use{impl_->get};
    impl_->BindKey(impl_->get, key);
    if (sqlite3_step(impl_->get) != SQLITE_ROW || sqlite3_column_type(impl_->get, 0) != SQLITE_TEXT)
        return defaultValue;
    const auto* text = static_cast<const char*>(sqlite3_column_blob(impl_->get, 0));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(impl_->get, 0)));
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    impl_->BindKey(impl_->set, key);
    sqlite3_bind_int64(impl_->set, 2, value);
    impl_->Run(impl_->set, "SetInt");
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    impl_->BindKey(impl_->set, key);
    sqlite3_bind_text(impl_->set, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    impl_->Run(impl_->set, "SetString");
}

bool PreferenceStore::HasKey(const std::string& key) {
    StatementUse use{impl_->get};
    impl_->BindKey(impl_->get, key);
    return sqlite3_step(impl_->get) == SQLITE_ROW;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    impl_->BindKey(impl_->remove, key);
    impl_->Run(impl_->remove, "DeleteKey");
}

void PreferenceStore::DeleteAll() { impl_->Run(impl_->clear, "DeleteAll"); }

void PreferenceStore::Begin() {
    if (impl_->transactionDepth++ > 0) return;
    if (sqlite3_exec(impl_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::Warning(std::string("PreferenceStore: begin failed: ") + sqlite3_errmsg(impl_->db));
}

void PreferenceStore::End() {
    if (impl_->transactionDepth == 0 || --impl_->transactionDepth > 0) return;
    if (sqlite3_get_autocommit(impl_->db)) return;  // The begin failed: writes were autocommitted.
    if (sqlite3_exec(impl_->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Warning(std::string("PreferenceStore: commit failed: ") + sqlite3_errmsg(impl_->db));
        sqlite3_exec(impl_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

PreferenceStore::Transaction::Transaction() { Instance().Begin(); }

PreferenceStore::Transaction::~Transaction() {
    if (Slot()) Slot()->End();
}

}  // namespace engine
