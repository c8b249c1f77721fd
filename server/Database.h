#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorvic::server {

// One result row; SQL NULL reads as "".
struct Row {
    std::vector<std::string> values;
    const std::string& Text(size_t column) const { return values.at(column); }
    int64_t Int(size_t column) const;
};

// A bound statement parameter: a text or an integer.
struct Param {
    Param(std::string value) : text(std::move(value)) {}
    Param(const char* value) : text(value) {}
    Param(int64_t value) : text(std::to_string(value)), isInt(true), number(value) {}
    Param(int value) : Param(static_cast<int64_t>(value)) {}
    std::string text;
    bool isInt = false;
    int64_t number = 0;
};
using Params = std::vector<Param>;

// Statements run inside one transaction. SQL is written once for both
// back-ends with numbered parameters ($1, $2...); every value is bound,
// never spliced into the text.
class Transaction {
public:
    virtual ~Transaction() = default;
    virtual std::vector<Row> Query(const std::string& sql, const Params& params = {}) = 0;
    // Runs a statement and answers the number of rows it changed.
    virtual int64_t Execute(const std::string& sql, const Params& params = {}) = 0;
};

// The storage back-end: SQLite (embedded) or PostgreSQL.
class Database {
public:
    virtual ~Database() = default;
    // Runs `body` in one transaction: committed when it returns, rolled back
    // when it throws (the exception goes on).
    // A failure of the connection before the commit (a PostgreSQL restart)
    // runs `body` once more on a fresh connection, so it must only write to
    // its own outputs after resetting them.
    virtual void Run(const std::function<void(Transaction&)>& body) = 0;
    // Runs a `body` that only reads. SQLite answers it from a reader
    // connection that neither waits for the writer nor holds it up.
    virtual void Read(const std::function<void(Transaction&)>& body) { Run(body); }
    // " FOR SHARE" / " FOR UPDATE" where the back-end locks rows read in a
    // transaction ("" for SQLite, whose write transactions already exclude
    // each other).
    virtual std::string ShareLock() const = 0;
    virtual std::string UpdateLock() const = 0;
    // Column definition of an auto-numbered integer key.
    virtual std::string SerialKey() const = 0;
    // Creates the tables if they are missing and brings an older schema up
    // to date.
    void Migrate();
    virtual std::string Name() const = 0;
    // Rows a long job (a tournament's close) writes per transaction: small
    // where one writer holds every other request up while it runs.
    virtual int64_t StepRows() const = 0;
};

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL (a pool of up to
// `connections`); anything else is taken as an SQLite file path.
std::unique_ptr<Database> OpenDatabase(const std::string& where, int connections);

std::unique_ptr<Database> OpenSqlite(const std::string& path);
std::unique_ptr<Database> OpenPostgres(const std::string& url, int connections);

}  // namespace zorvic::server
