#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include <sqlite3.h>

#include "server/Database.h"

namespace zorvic::server {
namespace {

// "$1" -> "?1": SQLite's own form of a numbered parameter.
std::string ToSqliteParams(const std::string& sql) {
    // Replaces every dollar sign, even inside a quoted literal, so the SQL passed in may use "$"
    // for parameters only.
    std::string out = sql;
    for (char& c : out)
        if (c == '$') c = '?';
    return out;
}

// A mutex that serves its waiters in arrival order. A plain mutex lets the
// thread that just released it take it again at once, so a long job run in
// short transactions (closing a big tournament) would still starve requests.
// The lock is handed to the first waiter directly, waking no other.
class FairMutex {
public:
    void lock() {
        std::unique_lock<std::mutex> guard(mutex_);
        if (!held_) {
            held_ = true;
            return;
        }
        Waiter me;
        queue_.push_back(&me);
        me.turn.wait(guard, [&] { return me.granted; });
    }
    void unlock() {
        std::lock_guard<std::mutex> guard(mutex_);
        if (queue_.empty()) {
            held_ = false;
            return;
        }
        Waiter* next = queue_.front();
        queue_.pop_front();
        next->granted = true;
        next->turn.notify_one();
    }

private:
    struct Waiter {
        std::condition_variable turn;
        bool granted = false;
    };
    std::mutex mutex_;
    std::deque<Waiter*> queue_;
    bool held_ = false;
};

// One SQLite connection and its prepared statements; used by one thread at a time.
class SqliteConnection final : public Transaction {
public:
    SqliteConnection(const std::string& path, bool reader) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw DatabaseError("cannot open SQLite database " + path + ": " + message);
        }
        sqlite3_busy_timeout(db_, 10000);
        if (!reader) {
            Plain("PRAGMA journal_mode=WAL");
            Plain("PRAGMA synchronous=NORMAL");
            // Checkpoints (which flush to disk) run on their own thread, never
            // inside a request's commit.
            Plain("PRAGMA wal_autocheckpoint=0");
            // 64 MiB of pages for the one writer: ranks, scores and results
            // stay in memory (readers keep SQLite's default).
            Plain("PRAGMA cache_size=-65536");
        }
        Plain("PRAGMA foreign_keys=ON");
    }

    // Copies committed pages from the log into the database file as far as
    // readers allow, beside the writer.
    void Checkpoint() { sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr); }

    ~SqliteConnection() override {
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    void In(const char* begin, const std::function<void(Transaction&)>& body) {
        Plain(begin);
        try {
            body(*this);
            Plain("COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::vector<Row> Query(const std::string& sql, const Params& params) override {
        sqlite3_stmt* statement = Prepare(sql, params);
        std::vector<Row> rows;
        for (;;) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) Fail(statement);
            Row row;
            const int columns = sqlite3_column_count(statement);
            row.values.reserve(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.values.emplace_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c)))
                                             : std::string());
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(statement);
        return rows;
    }

    // Steps through and drops any rows the statement returns, then gives the number of rows
    // changed by the latest INSERT, UPDATE or DELETE on the connection.
    int64_t Execute(const std::string& sql, const Params& params) override {
        sqlite3_stmt* statement = Prepare(sql, params);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) Fail(statement);
        sqlite3_reset(statement);
        return sqlite3_changes64(db_);
    }

private:
    sqlite3_stmt* Prepare(const std::string& sql, const Params& params) {
        // A reference into the map, so a successful compile fills the cache entry directly. A
        // failed one removes the entry again.
        sqlite3_stmt*& statement = statements_[sql];
        if (!statement) {
            if (sqlite3_prepare_v2(db_, ToSqliteParams(sql).c_str(), -1, &statement, nullptr) != SQLITE_OK) {
                statements_.erase(sql);
                throw DatabaseError(std::string("SQLite prepare: ") + sqlite3_errmsg(db_));
            }
        }
        sqlite3_reset(statement);
        // A reset alone keeps the old values. Clearing them makes a parameter that is not supplied
        // this time NULL instead of a leftover.
        sqlite3_clear_bindings(statement);
        // SQLite counts parameters from 1, so params[0] fills "$1". Text is bound as transient,
        // which makes SQLite copy it, so the caller's strings need not outlive this call.
        for (size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i + 1);
            if (params[i].isInt)
                sqlite3_bind_int64(statement, index, params[i].number);
            else
                sqlite3_bind_text(statement, index, params[i].text.data(), static_cast<int>(params[i].text.size()),
                                  SQLITE_TRANSIENT);
        }
        return statement;
    }

    [[noreturn]] void Fail(sqlite3_stmt* statement) {
        // Copied before the reset, since later calls on the connection may replace the message.
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        throw DatabaseError("SQLite: " + message);
    }

    void Plain(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw DatabaseError("SQLite: " + message);
        }
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

// One writer connection behind a fair mutex, and reader connections that WAL
// mode lets run beside it: reads never wait for a write, nor hold one up.
class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(std::string path)
        : path_(std::move(path)), writer_(path_, false), checkpointer_([this] { CheckpointLoop(); }) {}

    ~SqliteDatabase() override {
        {
            std::lock_guard<std::mutex> lock(checkpointMutex_);
            stopping_ = true;
        }
        checkpointDue_.notify_all();
        checkpointer_.join();
        // The last pages too, so the log does not outgrow the database between runs.
        writer_.Checkpoint();
    }

    void Run(const std::function<void(Transaction&)>& body) override {
        {
            std::lock_guard<FairMutex> lock(writerMutex_);
            // IMMEDIATE takes the write lock at once, so other processes on the
            // same file (the admin commands) wait instead of failing mid-way.
            writer_.In("BEGIN IMMEDIATE", body);
        }
        {
            std::lock_guard<std::mutex> lock(checkpointMutex_);
            ++commits_;
        }
        checkpointDue_.notify_one();
    }

    void Read(const std::function<void(Transaction&)>& body) override {
        // Each connection to ":memory:" is a database of its own: reads share the writer's.
        if (path_ == ":memory:") {
            Run(body);
            return;
        }
        std::unique_ptr<SqliteConnection> reader = TakeReader();
        try {
            // One read transaction: every statement sees the same snapshot.
            reader->In("BEGIN", body);
        } catch (...) {
            GiveBack(std::move(reader));
            throw;
        }
        GiveBack(std::move(reader));
    }

    std::string ShareLock() const override { return ""; }
    std::string UpdateLock() const override { return ""; }
    std::string SerialKey() const override { return "INTEGER PRIMARY KEY"; }
    std::string Name() const override { return "SQLite"; }
    // Each results row lands on random index pages: 25 keep a step near a
    // millisecond of the one writer.
    int64_t StepRows() const override { return 25; }

private:
    // A checkpoint at most every 100 ms while writes go on.
    void CheckpointLoop() {
        SqliteConnection connection(path_, true);
        std::unique_lock<std::mutex> lock(checkpointMutex_);
        uint64_t done = 0;
        while (!stopping_) {
            checkpointDue_.wait(lock, [&] { return stopping_ || commits_ != done; });
            if (stopping_) break;
            done = commits_;
            lock.unlock();
            connection.Checkpoint();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            lock.lock();
        }
    }

    std::unique_ptr<SqliteConnection> TakeReader() {
        {
            std::lock_guard<std::mutex> lock(readersMutex_);
            if (!readers_.empty()) {
                std::unique_ptr<SqliteConnection> reader = std::move(readers_.back());
                readers_.pop_back();
                return reader;
            }
        }
        return std::make_unique<SqliteConnection>(path_, true);
    }

    void GiveBack(std::unique_ptr<SqliteConnection> reader) {
        std::lock_guard<std::mutex> lock(readersMutex_);
        // As many stay open as ever ran at once (bounded by the request threads).
        readers_.push_back(std::move(reader));
    }

    std::string path_;
    FairMutex writerMutex_;
    SqliteConnection writer_;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> readers_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointDue_;
    uint64_t commits_ = 0;
    bool stopping_ = false;
    std::thread checkpointer_;  // last: starts once the rest is made
};

}  // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& path) { return std::make_unique<SqliteDatabase>(path); }

}  // namespace zorvic::server
