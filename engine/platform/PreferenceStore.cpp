#include "engine/platform/PreferenceStore.h"

#include <sqlite3.h>
#include <sqlite3recover.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <limits>
#include <locale>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Storage.h"

// A build without threads commits on the calling thread.
#ifdef ZORVIC_NO_THREADS
#define ZORVIC_STORE_INLINE 1
#else
#include <thread>
#endif

// The recovery extension's page reader, built with it (ext/recover/dbdata.c).
extern "C" int sqlite3_dbdata_init(sqlite3*, char**, const sqlite3_api_routines*);

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock_ = std::chrono::steady_clock;

enum class OpenFailure { None, Corrupt, Locked, Unavailable };

// What a failed SQLite call says about the file: only damage justifies moving
// it aside; a lock or a permission problem must leave the player's file alone.
OpenFailure Classify(int code) {
    switch (code & 0xff) {
        case SQLITE_OK: return OpenFailure::None;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // A table of another shape: not a store we can use.
            return OpenFailure::Corrupt;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return OpenFailure::Locked;
        default: return OpenFailure::Unavailable;
    }
}

// Open waits this long for a lock before it reports the file as held; the
// writer this long per try, between which it looks whether it must stop.
constexpr int kOpenBusyMs = 200;
constexpr int kWriterBusyMs = 50;
// A lock shorter than this goes unnoticed by the player.
constexpr auto kQuietLock = std::chrono::seconds(10);
// At exit the writer tries this long more before it gives the rest up.
constexpr auto kExitPatience = std::chrono::seconds(5);

// One stored value as SQLite typed it; files from older builds or other tools
// may hold REAL or TEXT where the game writes integers.
struct Value {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string text;
};
using Values = std::map<std::string, Value>;

struct Op {
    enum class Kind { Put, Remove, Clear } kind = Kind::Put;
    std::string key;
    Value value;
};

// One transaction as the game made it, and what waits for it to be durable.
struct Batch {
    std::vector<Op> ops;
    std::vector<std::string> lines;
    std::vector<std::function<void()>> done;
};

void ApplyOps(Values& values, const std::vector<Op>& ops) {
    for (const Op& op : ops) {
        switch (op.kind) {
            case Op::Kind::Put: values[op.key] = op.value; break;
            case Op::Kind::Remove: values.erase(op.key); break;
            case Op::Kind::Clear: values.clear(); break;
        }
    }
}

std::function<void()>& CommitHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<void(std::function<void()>)>& DurableGate() {
    static std::function<void(std::function<void()>)> gate;
    return gate;
}

// Keeps the damaged file (and its journal, which must not be replayed into
// the fresh store) under a new name; nothing is deleted.
std::optional<std::string> MoveAside(const std::string& path) {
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

bool FolderWritable(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    return ::access(folder.c_str(), W_OK) == 0;
}

// Resets a prepared statement when the call that used it returns.
struct StatementUse {
    sqlite3_stmt* statement;
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

Value ColumnValue(sqlite3_stmt* statement, int column) {
    Value value;
    value.type = sqlite3_column_type(statement, column);
    value.integer = sqlite3_column_int64(statement, column);
    value.real = sqlite3_column_double(statement, column);
    if (const void* bytes = sqlite3_column_blob(statement, column))
        value.text.assign(static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    return value;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// Every row of `sql`'s (name, value) result; false when the query failed.
bool ReadRows(sqlite3* db, const char* sql, Values& into) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &rows, nullptr) != SQLITE_OK) return false;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(rows)) == SQLITE_ROW) {
        if (sqlite3_column_type(rows, 0) == SQLITE_NULL) continue;
        into.emplace(ColumnText(rows, 0), ColumnValue(rows, 1));
    }
    sqlite3_finalize(rows);
    return step == SQLITE_DONE;
}

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (name TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

// One connection to the store file.
struct File {
    sqlite3* db = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    OpenFailure failure = OpenFailure::None;
    int code = SQLITE_OK;
    std::string message;

    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() {
        for (sqlite3_stmt* statement : {set, remove, clear}) sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    // Records the first failure and its reason; true while all is well.
    bool Check(int result) {
        if (failure != OpenFailure::None) return false;
        failure = Classify(result);
        if (failure != OpenFailure::None) {
            code = result;
            message = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        }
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
        code = SQLITE_CORRUPT;
        // The report lists every damaged page; its first lines tell enough.
        message = verdict.substr(0, 160);
        std::replace(message.begin(), message.end(), '\n', ' ');
        return false;
    }

    bool LoadValues(Values& values) {
        sqlite3_stmt* all = nullptr;
        if (!Prepare("SELECT name, value FROM prefs", &all)) return false;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(all)) == SQLITE_ROW) values[ColumnText(all, 0)] = ColumnValue(all, 1);
        sqlite3_finalize(all);
        return Check(step == SQLITE_DONE ? SQLITE_OK : step);
    }

    // A file of no pages yet (a first launch): the table is made with the
    // first commit, in its transaction, so opening writes nothing and waits
    // on no disk for a file that holds nothing to protect.
    bool IsEmpty() {
        sqlite3_stmt* count = nullptr;
        if (!Prepare("PRAGMA page_count", &count)) return false;
        const int step = sqlite3_step(count);
        const bool empty = step == SQLITE_ROW && sqlite3_column_int64(count, 0) == 0;
        sqlite3_finalize(count);
        return empty && !sqlite3_db_readonly(db, "main");
    }

    // The statements that write the table; SQLITE_OK when ready.
    int PrepareWrites() {
        const std::pair<const char*, sqlite3_stmt**> statements[] = {
            {"INSERT OR REPLACE INTO prefs (name, value) VALUES (?1, ?2)", &set},
            {"DELETE FROM prefs WHERE name = ?1", &remove},
            {"DELETE FROM prefs", &clear}};
        int result = SQLITE_OK;
        for (const auto& [sql, statement] : statements)
            if (result == SQLITE_OK)
                result = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (result != SQLITE_OK) DropStatements();
        return result;
    }

    void DropStatements() {
        for (sqlite3_stmt** statement : {&set, &remove, &clear}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
    }

    bool Setup(Values& values) {
        if (!VerifyIntegrity() || !Check(sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)))
            return false;
        if (IsEmpty()) return true;
        return Check(sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) && LoadValues(values) &&
               Check(PrepareWrites());
    }

    static std::unique_ptr<File> Open(const std::string& path, Values& values, int busyMs) {
        auto file = std::make_unique<File>();
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
        if (file->Check(sqlite3_open_v2(path.c_str(), &file->db, flags, nullptr))) {
            sqlite3_busy_timeout(file->db, busyMs);
            file->Setup(values);
        }
        return file;
    }

    int Run(sqlite3_stmt* statement) {
        StatementUse use{statement};
        return sqlite3_step(statement);
    }

    int Put(const std::string& key, const Value& value) {
        sqlite3_bind_text(set, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        switch (value.type) {
            case SQLITE_INTEGER: sqlite3_bind_int64(set, 2, value.integer); break;
            case SQLITE_FLOAT: sqlite3_bind_double(set, 2, value.real); break;
            case SQLITE_BLOB:
                sqlite3_bind_blob(set, 2, value.text.data(), static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_text(set, 2, value.text.data(), static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
        }
        return Run(set);
    }

    int RunOp(const Op& op) {
        switch (op.kind) {
            case Op::Kind::Put: return Put(op.key, op.value);
            case Op::Kind::Remove:
                sqlite3_bind_text(remove, 1, op.key.data(), static_cast<int>(op.key.size()), SQLITE_TRANSIENT);
                return Run(remove);
            case Op::Kind::Clear: return Run(clear);
        }
        return SQLITE_MISUSE;
    }

    // The ops in one transaction (with the table, on a new file); SQLITE_OK once durable.
    int Commit(const std::vector<Op>& ops) {
        int result = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (result != SQLITE_OK) return result;
        const bool makesSchema = set == nullptr;
        if (makesSchema) {
            result = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
            if (result == SQLITE_OK) result = PrepareWrites();
        }
        if (result == SQLITE_OK) result = SQLITE_DONE;
        for (size_t i = 0; result == SQLITE_DONE && i < ops.size(); ++i) result = RunOp(ops[i]);
        if (result == SQLITE_DONE) result = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (result != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            // The table went with the transaction: the next try makes it again.
            if (makesSchema) DropStatements();
        }
        return result;
    }

    // Makes the file hold exactly these values.
    int WriteAll(const Values& values) {
        std::vector<Op> ops{{Op::Kind::Clear, {}, {}}};
        for (const auto& [key, value] : values) ops.push_back({Op::Kind::Put, key, value});
        return Commit(ops);
    }
};

// The rows the prefs table's b-tree of the damaged file says it holds,
// counted on its leaf pages; none when a page of the tree is missing or is
// no table page (some rows are then gone for sure).
std::optional<long long> RowsOfTableTree(const std::string& path) {
    sqlite3* db = nullptr;
    std::optional<long long> rows;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_dbdata_init(db, nullptr, nullptr) == SQLITE_OK &&
        // Lets a file shorter than its header says be read as far as it goes.
        sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr) == SQLITE_OK) {
        const char* sql =
            "WITH RECURSIVE tree(pgno) AS ("
            "  SELECT rootpage FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'"
            "  UNION SELECT child FROM sqlite_dbptr JOIN tree ON sqlite_dbptr.pgno = tree.pgno) "
            "SELECT tree.pgno, p.data FROM tree LEFT JOIN sqlite_dbpage p ON p.pgno = tree.pgno";
        sqlite3_stmt* pages = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &pages, nullptr) == SQLITE_OK) {
            long long cells = 0;
            bool whole = true;
            int step = SQLITE_ROW;
            while (whole && (step = sqlite3_step(pages)) == SQLITE_ROW) {
                const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(pages, 1));
                const int size = sqlite3_column_bytes(pages, 1);
                const int header = sqlite3_column_int(pages, 0) == 1 ? 100 : 0;
                whole = data && size > header + 8 && (data[header] == 13 || data[header] == 5);
                if (whole && data[header] == 13) cells += data[header + 3] * 256 + data[header + 4];
            }
            if (whole && step == SQLITE_DONE) rows = cells;
        }
        sqlite3_finalize(pages);
    }
    sqlite3_close(db);
    return rows;
}

// Every row of the damaged file that SQLite's recovery can read back; rows
// whose table could not be told (orphaned pages) are taken when they have
// the store's shape. `lost`: some rows may not have come back.
Values Recover(const std::string& path, bool& lost) {
    Values values;
    const std::string into = path + ".recovering";
    std::error_code ignored;
    fs::remove(into, ignored);
    sqlite3* damaged = nullptr;
    bool ran = false;
    if (sqlite3_open_v2(path.c_str(), &damaged, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_recover* recover = sqlite3_recover_init(damaged, "main", into.c_str());
        if (recover) {
            sqlite3_recover_config(recover, SQLITE_RECOVER_LOST_AND_FOUND, const_cast<char*>("lost_and_found"));
            sqlite3_recover_run(recover);
            ran = sqlite3_recover_finish(recover) == SQLITE_OK;
        }
    }
    sqlite3_close(damaged);
    sqlite3* recovered = nullptr;
    bool read = false;
    size_t inTable = 0;
    if (ran && sqlite3_open_v2(into.c_str(), &recovered, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        read = ReadRows(recovered, "SELECT name, value FROM prefs", values);
        inTable = values.size();
        ReadRows(recovered, "SELECT c0, c1 FROM lost_and_found WHERE nfield = 2 AND typeof(c0) = 'text'", values);
    }
    sqlite3_close(recovered);
    fs::remove(into, ignored);
    fs::remove(into + "-journal", ignored);
    const std::optional<long long> expected = RowsOfTableTree(path);
    lost = !read || !expected || static_cast<long long>(inTable) < *expected;
    return values;
}

// A read or write of the file refused this way wants a new file.
bool NeedsNewFile(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_READONLY: return true;
        default: return false;
    }
}

PreferenceStore::Problem ProblemOf(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return PreferenceStore::Problem::Locked;
        case SQLITE_FULL: return PreferenceStore::Problem::NoSpace;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN: return PreferenceStore::Problem::ReadOnly;
        default: return PreferenceStore::Problem::Unavailable;
    }
}

}  // namespace

// Lands the transactions in order, on its own thread (or inline), and keeps
// the values as the file holds them, to rebuild a damaged file from.
struct PreferenceStore::Writer {
    std::string path;                  // empty: a store kept in memory by choice
    std::unique_ptr<File> file;        // null with a path: the file cannot be written
    Values image;
    std::atomic<int> problem{static_cast<int>(Problem::None)};

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable drained;
    std::deque<Batch> queue;
    bool busy = false;
    bool stopping = false;
    int flushing = 0;
    Clock_::time_point stopAt{};
    // A transaction was given up: the file lags behind the image until the
    // next one that lands rewrites it whole.
    bool lagging = false;
#ifndef ZORVIC_STORE_INLINE
    std::thread thread;
#endif

    Writer(std::string p, std::unique_ptr<File> f, Values values, Problem initial)
        : path(std::move(p)), file(std::move(f)), image(std::move(values)), problem(static_cast<int>(initial)) {
#ifndef ZORVIC_STORE_INLINE
        if (file) thread = std::thread([this] { Loop(); });
#endif
    }

    ~Writer() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            stopAt = Clock_::now();
        }
        wake.notify_all();
#ifndef ZORVIC_STORE_INLINE
        if (thread.joinable()) thread.join();
#else
        Pump();
#endif
    }

    bool Threaded() const {
#ifdef ZORVIC_STORE_INLINE
        return false;
#else
        return thread.joinable();
#endif
    }

    void Push(Batch batch) {
        if (!Threaded()) {
            queue.push_back(std::move(batch));
            return Pump();
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(std::move(batch));
        }
        wake.notify_one();
    }

    // Waits for the queue; a transaction that cannot land for a while
    // (a full disk, a long lock) is given up rather than wait forever.
    void Flush() {
        if (!Threaded()) return Pump();
        std::unique_lock<std::mutex> lock(mutex);
        if (flushing++ == 0) stopAt = Clock_::now();
        drained.wait(lock, [this] { return queue.empty() && !busy; });
        --flushing;
    }

    // Inline: lands what it can now; a passing failure waits for the next write.
    void Pump() {
        while (!queue.empty() && TryLand(queue.front(), stopping)) queue.pop_front();
    }

#ifndef ZORVIC_STORE_INLINE
    void Loop() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (queue.empty()) break;
            Batch batch = std::move(queue.front());
            queue.pop_front();
            busy = true;
            lock.unlock();
            const Clock_::time_point first = Clock_::now();
            while (!TryLand(batch, GivingUp())) {
                if (Clock_::now() - first > kQuietLock && problem == static_cast<int>(Problem::None))
                    problem = static_cast<int>(Problem::Locked);
                std::this_thread::sleep_for(std::chrono::milliseconds(
                    problem == static_cast<int>(Problem::NoSpace) ? 250 : 10));
            }
            lock.lock();
            busy = false;
            if (queue.empty()) drained.notify_all();
        }
        busy = false;
        drained.notify_all();
    }
#endif

    bool GivingUp() {
        std::lock_guard<std::mutex> lock(mutex);
        return (stopping || flushing > 0) && Clock_::now() - stopAt > kExitPatience;
    }

    void Landed(Batch& batch) {
        ApplyOps(image, batch.ops);
        problem = static_cast<int>(Problem::None);
        for (const std::string& line : batch.lines) Log::Info(line);
        if (!batch.ops.empty() && CommitHook()) CommitHook()();
        for (auto& fn : batch.done) {
            if (!path.empty() && DurableGate()) DurableGate()(std::move(fn));
            else if (Threaded()) MainThread::Post(std::move(fn));
            else fn();
        }
    }

    // True when the batch is done with: landed, or dropped for good.
    bool TryLand(Batch& batch, bool giveUp) {
        if (path.empty()) {
            Landed(batch);
            return true;
        }
        if (!file) {
            for (const std::string& line : batch.lines) Log::Info(line + " (not saved)");
            return true;
        }
        if (batch.ops.empty()) {
            Landed(batch);
            return true;
        }
        int code = SQLITE_OK;
        if (lagging) {
            Values wanted = image;
            ApplyOps(wanted, batch.ops);
            code = file->WriteAll(wanted);
        } else {
            code = file->Commit(batch.ops);
        }
        if (code == SQLITE_OK) {
            lagging = false;
            Landed(batch);
            return true;
        }
        if (NeedsNewFile(code)) {
            Values wanted = image;
            ApplyOps(wanted, batch.ops);
            if (Rebuild(wanted, sqlite3_errstr(code))) {
                Landed(batch);
            } else {
                for (const std::string& line : batch.lines) Log::Info(line + " (not saved)");
            }
            return true;
        }
        const Problem now = ProblemOf(code);
        if (now != Problem::Locked) problem = static_cast<int>(now);
        if (giveUp) {
            Log::Error(std::string("PreferenceStore: a transaction could not be written in time: ") +
                       sqlite3_errstr(code));
            ApplyOps(image, batch.ops);
            lagging = true;
            return true;
        }
        return false;
    }

    // A file that fails writes as damaged or read-only is kept aside and a
    // fresh one is written from the values; where none can be written the
    // values stay in memory and the game is told.
    bool Rebuild(const Values& values, const std::string& reason) {
        file.reset();  // closes the file so it can be moved
        const std::optional<std::string> movedTo = MoveAside(path);
        if (movedTo) {
            Values ignored;
            auto fresh = File::Open(path, ignored, kWriterBusyMs);
            if (fresh->failure == OpenFailure::None && fresh->WriteAll(values) == SQLITE_OK) {
                Log::Warning("PreferenceStore: " + path + " failed a write (" + reason + "); moved aside to " +
                             *movedTo + " and rewritten from memory");
                file = std::move(fresh);
                image = values;
                return true;
            }
        }
        Log::Error("PreferenceStore: " + path + " cannot be written (" + reason +
                   "); preferences are kept in memory for this run");
        problem = static_cast<int>(FolderWritable(path) ? Problem::Unavailable : Problem::ReadOnly);
        return false;
    }
};

struct PreferenceStore::Impl {
    std::string path;
    Values values;  // every value, read and written on the main thread
    int depth = 0;
    std::optional<Batch> open;  // the transaction being made
    bool waiting = false;       // the file is held by another program
    std::vector<Batch> early;   // writes made while waiting for it
    bool lostInRecovery = false;
    std::unique_ptr<Writer> writer;

    void Push(Batch batch) {
        if (waiting) return early.push_back(std::move(batch));
        writer->Push(std::move(batch));
    }

    Batch& Current() {
        if (!open) open.emplace();
        return *open;
    }

    void Write(Op op) {
        ApplyOps(values, {op});
        if (depth > 0) return Current().ops.push_back(std::move(op));
        Batch batch;
        batch.ops.push_back(std::move(op));
        Push(std::move(batch));
    }

    // Tries the file; false while another program holds it.
    bool Attach() {
        Values loaded;
        auto file = File::Open(path, loaded, kOpenBusyMs);
        std::error_code error;
        const bool exists = fs::is_regular_file(path, error);
        if (file->failure == OpenFailure::Locked ||
            (file->failure == OpenFailure::Unavailable && exists && FolderWritable(path)))
            return Wait(file->message);
        Problem problem = Problem::None;
        if (file->failure == OpenFailure::Corrupt) {
            file.reset();
            bool lost = false;
            loaded = Recover(path, lost);
            const std::optional<std::string> movedTo = MoveAside(path);
            Log::Warning("PreferenceStore: " + path + " is damaged; " + std::to_string(loaded.size()) +
                         " value(s) recovered" + (lost ? ", some rows could not be read" : "") +
                         (movedTo ? "; moved aside to " + *movedTo : "; it could not be moved"));
            lostInRecovery = lost;
            Values ignored;
            if (movedTo) file = File::Open(path, ignored, kOpenBusyMs);
            if (file && (file->failure != OpenFailure::None || file->WriteAll(loaded) != SQLITE_OK)) file.reset();
            if (!file) problem = FolderWritable(path) ? Problem::Unavailable : Problem::ReadOnly;
        } else if (file->failure != OpenFailure::None) {
            Log::Error("PreferenceStore: cannot use " + path + " (" + file->message +
                       "); preferences are kept in memory for this run");
            problem = fs::is_directory(path, error) ? Problem::Unavailable
                      : FolderWritable(path)        ? ProblemOf(file->code)
                                                    : Problem::ReadOnly;
            file.reset();
        }
        waiting = false;
        values = loaded;
        writer = std::make_unique<Writer>(path, std::move(file), std::move(loaded), problem);
        // What was written meanwhile lands after what the file held.
        for (Batch& batch : early) {
            ApplyOps(values, batch.ops);
            writer->Push(std::move(batch));
        }
        early.clear();
        return true;
    }

    bool Wait(const std::string& reason) {
        if (!waiting) Log::Warning("PreferenceStore: " + path + " is held by another program (" + reason + "); waiting");
        waiting = true;
        return false;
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
    Close();
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    if (path.empty()) impl->writer = std::make_unique<Writer>("", nullptr, Values{}, Problem::None);
    else impl->Attach();
    Slot().reset(new PreferenceStore(std::move(impl)));
}

bool PreferenceStore::IsOpen(const std::string& path) { return Slot() && Slot()->impl_->path == path; }

void PreferenceStore::Close() {
    if (Slot() && Slot()->impl_->writer) Slot()->impl_->writer->Flush();
    Slot().reset();
}

PreferenceStore& PreferenceStore::Instance() {
    if (!Slot()) Open(Storage::DataDir() + "/prefs.sqlite");
    return *Slot();
}

void PreferenceStore::SetCommitHook(std::function<void()> hook) { CommitHook() = std::move(hook); }

void PreferenceStore::SetDurableGate(std::function<void(std::function<void()>)> gate) {
    DurableGate() = std::move(gate);
}

bool PreferenceStore::WaitingForFile() const { return impl_->waiting; }

bool PreferenceStore::TryOpenAgain() { return !impl_->waiting || impl_->Attach(); }

namespace {

// A stored number as an int: whole numbers saturate at the int range, REAL
// values are truncated, decimal TEXT is read too; none for anything else.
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
            // A stream in the classic locale: the browser's libc++ has no floating from_chars.
            std::istringstream in(number);
            in.imbue(std::locale::classic());
            double real = 0;
            if ((in >> real) && in.peek() == std::char_traits<char>::eof()) return saturate(real);
            return std::nullopt;
        }
        default: return std::nullopt;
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
    Value stored;
    stored.type = SQLITE_INTEGER;
    stored.integer = value;
    impl_->Write({Op::Kind::Put, key, stored});
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    Value stored;
    stored.type = SQLITE_TEXT;
    stored.text = value;
    impl_->Write({Op::Kind::Put, key, stored});
}

bool PreferenceStore::HasKey(const std::string& key) { return impl_->values.contains(key); }

std::vector<std::string> PreferenceStore::Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : impl_->values) keys.push_back(key);
    return keys;
}

void PreferenceStore::DeleteKey(const std::string& key) { impl_->Write({Op::Kind::Remove, key, {}}); }

void PreferenceStore::DeleteAll() { impl_->Write({Op::Kind::Clear, {}, {}}); }

PreferenceStore::Problem PreferenceStore::SaveProblem() const {
    if (impl_->waiting || !impl_->writer) return Problem::None;
    return static_cast<Problem>(impl_->writer->problem.load());
}

bool PreferenceStore::CannotSave() const { return SaveProblem() != Problem::None; }

bool PreferenceStore::LostInRecovery() const { return impl_->lostInRecovery; }

void PreferenceStore::WhenCommitted(std::function<void()> fn) {
    if (impl_->depth > 0) return impl_->Current().done.push_back(std::move(fn));
    Batch batch;
    batch.done.push_back(std::move(fn));
    impl_->Push(std::move(batch));
}

void PreferenceStore::LogWhenCommitted(std::string line) {
    if (impl_->depth > 0) return impl_->Current().lines.push_back(std::move(line));
    Batch batch;
    batch.lines.push_back(std::move(line));
    impl_->Push(std::move(batch));
}

void PreferenceStore::Flush() {
    if (impl_->writer) impl_->writer->Flush();
}

void PreferenceStore::Begin() { ++impl_->depth; }

void PreferenceStore::End() {
    if (impl_->depth == 0 || --impl_->depth > 0) return;
    if (!impl_->open) return;
    Batch batch = std::move(*impl_->open);
    impl_->open.reset();
    impl_->Push(std::move(batch));
}

PreferenceStore::Transaction::Transaction() { Instance().Begin(); }

PreferenceStore::Transaction::~Transaction() {
    if (Slot()) Slot()->End();
}

}  // namespace engine
