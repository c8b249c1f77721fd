#include "engine/platform/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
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
    // One stored value as SQLite typed it; files from older builds or other
    // tools may hold REAL or TEXT where the game writes integers.
    struct Value {
        int type = SQLITE_NULL;
        sqlite3_int64 integer = 0;
        double real = 0;
        std::string text;
    };

    sqlite3* db = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    std::string path;  // empty: in memory
    OpenFailure failure = OpenFailure::None;
    std::string message;
    int transactionDepth = 0;
    bool cannotSave = false;
    // A write failed for a passing reason (disk full, file locked): the file
    // lags behind the values here until a later write rewrites them all.
    bool unsaved = false;
    // Every value, written through: reads never depend on a damaged file, and
    // a store that must be rebuilt is rebuilt from here.
    std::map<std::string, Value> values;

    ~Impl() {
        for (sqlite3_stmt* statement : {set, remove, clear}) sqlite3_finalize(statement);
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

    // The full check also compares every index with its table: a broken index
    // passes the quick check and then fails every write.
    bool VerifyIntegrity() {
        sqlite3_stmt* check = nullptr;
        if (!Prepare("PRAGMA integrity_check", &check)) return false;
        const int step = sqlite3_step(check);
        const unsigned char* text = (step == SQLITE_ROW) ? sqlite3_column_text(check, 0) : nullptr;
        const std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
        sqlite3_finalize(check);
        if (step != SQLITE_ROW) return Check(step);
        if (verdict == "ok") return true;
        failure = OpenFailure::Corrupt;
        // When only indexes are broken the rows are sound: a table scan keeps them.
        bool onlyIndexes = true;
        for (size_t start = 0; start < verdict.size();) {
            const size_t end = std::min(verdict.find('\n', start), verdict.size());
            onlyIndexes = onlyIndexes && verdict.substr(start, end - start).find(" index ") != std::string::npos;
            start = end + 1;
        }
        if (onlyIndexes) {
            failure = OpenFailure::None;
            LoadValues();
            failure = OpenFailure::Corrupt;
        }
        // The report lists every damaged page; its first lines tell enough.
        message = verdict.substr(0, 160);
        std::replace(message.begin(), message.end(), '\n', ' ');
        return false;
    }

    bool LoadValues() {
        sqlite3_stmt* all = nullptr;
        if (!Prepare("SELECT name, value FROM prefs", &all)) return false;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(all)) == SQLITE_ROW) {
            Value value;
            value.type = sqlite3_column_type(all, 1);
            value.integer = sqlite3_column_int64(all, 1);
            value.real = sqlite3_column_double(all, 1);
            if (const void* bytes = sqlite3_column_blob(all, 1))
                value.text.assign(static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(all, 1)));
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            values[name ? name : ""] = std::move(value);
        }
        sqlite3_finalize(all);
        return Check(step == SQLITE_DONE ? SQLITE_OK : step);
    }

    bool Setup() {
        return VerifyIntegrity() &&
               Check(sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) &&
               Check(sqlite3_exec(db,
                                  "CREATE TABLE IF NOT EXISTS prefs (name TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
                                  nullptr, nullptr, nullptr)) &&
               LoadValues() &&
               Prepare("INSERT OR REPLACE INTO prefs (name, value) VALUES (?1, ?2)", &set) &&
               Prepare("DELETE FROM prefs WHERE name = ?1", &remove) && Prepare("DELETE FROM prefs", &clear);
    }

    void BindKey(sqlite3_stmt* statement, const std::string& key) {
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }

    void BindValue(const Value& value) {
        switch (value.type) {
            case SQLITE_INTEGER: sqlite3_bind_int64(set, 2, value.integer); break;
            case SQLITE_FLOAT: sqlite3_bind_double(set, 2, value.real); break;
            case SQLITE_BLOB:
                sqlite3_bind_blob(set, 2, value.text.data(), static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_text(set, 2, value.text.data(), static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
        }
    }

    // Runs a prepared write; SQLITE_DONE when it landed (autocommitted, hence
    // durable on return, unless a transaction is open).
    int Run(sqlite3_stmt* statement) {
        StatementUse use{statement};
        return sqlite3_step(statement);
    }

    int Put(const std::string& key, const Value& value) {
        BindKey(set, key);
        BindValue(value);
        return Run(set);
    }

    // Makes the file hold exactly the values held in memory: in one
    // transaction of its own, or inside the one that is open.
    int WriteAll() {
        const bool own = sqlite3_get_autocommit(db) != 0;
        if (own) {
            const int begin = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            if (begin != SQLITE_OK) return begin;
        }
        int code = Run(clear);
        for (auto it = values.begin(); code == SQLITE_DONE && it != values.end(); ++it) code = Put(it->first, it->second);
        if (own) {
            if (code == SQLITE_DONE) code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            if (code != SQLITE_OK && code != SQLITE_DONE) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return code == SQLITE_OK ? SQLITE_DONE : code;
    }
    bool WroteAll() { return WriteAll() == SQLITE_DONE; }

    static std::unique_ptr<Impl> TryOpen(const std::string& path) {
        auto impl = std::make_unique<Impl>();
        impl->path = path;
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
        if (impl->Check(sqlite3_open_v2(path.empty() ? kInMemory : path.c_str(), &impl->db, flags, nullptr))) {
            sqlite3_busy_timeout(impl->db, 2000);
            impl->Setup();
        }
        return impl;
    }

    static std::unique_ptr<Impl> InMemory(std::map<std::string, Value> values) {
        auto impl = TryOpen("");
        impl->values = std::move(values);
        impl->WriteAll();
        impl->cannotSave = true;
        return impl;
    }

    static std::unique_ptr<Impl> OpenOrRecover(const std::string& path) {
        auto impl = TryOpen(path);
        if (impl->failure == OpenFailure::Corrupt) {
            const std::optional<std::string> movedTo = MoveAside(path);
            Log::Warning("PreferenceStore: " + path + " is damaged (" + impl->message + "); " +
                         (movedTo ? "moved aside to " + *movedTo + ", starting a fresh store"
                                  : "it could not be moved"));
            if (movedTo) {
                std::map<std::string, Value> salvaged = std::move(impl->values);
                impl = TryOpen(path);
                impl->values = std::move(salvaged);
                if (impl->failure == OpenFailure::None && !impl->values.empty() && !impl->WroteAll())
                    impl->failure = OpenFailure::Unavailable;
            }
        }
        if (impl->failure != OpenFailure::None) {
            Log::Error("PreferenceStore: cannot use " + path + " (" + impl->message +
                       "); preferences are kept in memory for this run");
            impl = InMemory({});
        }
        if (path.empty()) impl->cannotSave = false;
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

namespace {

// A stored number as an int: whole numbers saturate at the int range, REAL
// values are truncated, decimal TEXT is read too; none for anything else.
template <class Value>
std::optional<int> AsInt(const Value& value) {
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    const auto saturate = [&](double number) -> std::optional<int> {
        if (std::isnan(number)) return std::nullopt;
        return static_cast<int>(std::clamp(std::trunc(number), kMin, kMax));
    };
    switch (value.type) {
        case SQLITE_INTEGER:
            return static_cast<int>(std::clamp<sqlite3_int64>(value.integer, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
        case SQLITE_FLOAT: return saturate(value.real);
        case SQLITE_TEXT: {
            const std::string& text = value.text;
            const size_t begin = text.find_first_not_of(" \t");
            const size_t end = text.find_last_not_of(" \t");
            if (begin == std::string::npos) return std::nullopt;
            const std::string number = text.substr(begin, end - begin + 1);
            long long whole = 0;
            const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), whole);
            if (ptr == number.data() + number.size()) {
                if (ec == std::errc::result_out_of_range) return saturate(number[0] == '-' ? -1e300 : 1e300);
                if (ec == std::errc()) return saturate(static_cast<double>(whole));
            }
            double real = 0;
            const auto [end2, ec2] = std::from_chars(number.data(), number.data() + number.size(), real);
            if (ec2 == std::errc() && end2 == number.data() + number.size()) return saturate(real);
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}

bool NeedsNewFile(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_READONLY: return true;
        default: return false;
    }
}

}  // namespace

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
    const auto found = impl_->values.find(key);
    if (found == impl_->values.end()) return defaultValue;
    return AsInt(found->second).value_or(defaultValue);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    const auto found = impl_->values.find(key);
    if (found == impl_->values.end() || found->second.type != SQLITE_TEXT) return defaultValue;
    return found->second.text;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    Impl::Value stored;
    stored.type = SQLITE_INTEGER;
    stored.integer = value;
    impl_->values[key] = stored;
    Landed(impl_->unsaved ? impl_->WriteAll() : impl_->Put(key, stored), "SetInt");
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    Impl::Value stored;
    stored.type = SQLITE_TEXT;
    stored.text = value;
    impl_->values[key] = stored;
    Landed(impl_->unsaved ? impl_->WriteAll() : impl_->Put(key, stored), "SetString");
}

bool PreferenceStore::HasKey(const std::string& key) { return impl_->values.contains(key); }

std::vector<std::string> PreferenceStore::Keys() {
    std::vector<std::string> keys;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(impl_->db, "SELECT name FROM prefs ORDER BY name", -1, &list, nullptr) != SQLITE_OK) return keys;
    while (sqlite3_step(list) == SQLITE_ROW) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(list, 0));
        keys.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(list, 0)));
    }
    sqlite3_finalize(list);
    return keys;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    impl_->values.erase(key);
    if (impl_->unsaved) return Landed(impl_->WriteAll(), "DeleteKey");
    impl_->BindKey(impl_->remove, key);
    Landed(impl_->Run(impl_->remove), "DeleteKey");
}

void PreferenceStore::DeleteAll() {
    impl_->values.clear();
    Landed(impl_->Run(impl_->clear), "DeleteAll");
}

bool PreferenceStore::CannotSave() const { return impl_->cannotSave; }

void PreferenceStore::Landed(int code, const char* what) {
    if (code == SQLITE_DONE || code == SQLITE_OK) {
        if (impl_->unsaved) Log::Info("PreferenceStore: writes land again");
        if (impl_->unsaved) impl_->cannotSave = impl_->unsaved = false;
        return;
    }
    Log::Warning(std::string("PreferenceStore: ") + what + " failed: " + sqlite3_errstr(code));
    if (NeedsNewFile(code)) return Rebuild(sqlite3_errstr(code));
    impl_->cannotSave = impl_->unsaved = true;
}

// A file that fails writes as damaged or read-only is kept aside and a fresh
// one is written from the values held in memory; where no file can be
// written, the values stay in memory and the game is told.
void PreferenceStore::Rebuild(const std::string& reason) {
    std::map<std::string, Impl::Value> values = std::move(impl_->values);
    const std::string path = impl_->path;
    const int depth = impl_->transactionDepth;
    impl_.reset();  // closes the file so it can be moved
    std::unique_ptr<Impl> fresh;
    const std::optional<std::string> movedTo = path.empty() ? std::nullopt : MoveAside(path);
    if (movedTo) {
        fresh = Impl::TryOpen(path);
        fresh->values = values;
        if (fresh->failure != OpenFailure::None || !fresh->WroteAll()) fresh.reset();
    }
    if (fresh) {
        Log::Warning("PreferenceStore: " + path + " failed a write (" + reason + "); moved aside to " + *movedTo +
                     " and rewritten from memory");
    } else {
        Log::Error("PreferenceStore: " + path + " cannot be written (" + reason +
                   "); preferences are kept in memory for this run");
        fresh = Impl::InMemory(std::move(values));
    }
    impl_ = std::move(fresh);
    impl_->transactionDepth = depth;
    if (depth > 0) sqlite3_exec(impl_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
}

void PreferenceStore::Begin() {
    if (impl_->transactionDepth++ > 0) return;
    if (sqlite3_exec(impl_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::Warning(std::string("PreferenceStore: begin failed: ") + sqlite3_errmsg(impl_->db));
}

void PreferenceStore::End() {
    if (impl_->transactionDepth == 0 || --impl_->transactionDepth > 0) return;
    if (sqlite3_get_autocommit(impl_->db)) return;  // The begin failed: writes were autocommitted.
    const int code = sqlite3_exec(impl_->db, "COMMIT", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return;
    sqlite3_exec(impl_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    Landed(code, "commit");
}

PreferenceStore::Transaction::Transaction() { Instance().Begin(); }

PreferenceStore::Transaction::~Transaction() {
    if (Slot()) Slot()->End();
}

}  // namespace engine
