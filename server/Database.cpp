/*
 * Holds what both back-ends share: strict reading of integer columns, the schema, and the choice
 * of back-end from the address. Migrate creates the whole schema in one transaction and asks the
 * back-end, through SerialKey and ShareLock, for the parts that differ.
 */
#include "server/Database.h"

#include <charconv>

namespace zorvic::server {

int64_t Row::Int(size_t column) const {
    const std::string& text = values.at(column);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number, so "12x" throws, and so does SQL NULL, which reads as "".
    // Callers test Text first where a column may be NULL.
    if (ec != std::errc() || end != text.data() + text.size()) throw DatabaseError("not an integer column");
    return value;
}

void Database::Migrate() {
    // Each statement does nothing when its table or index exists, so this can run at every start;
    // a column added here does not reach a table already made. The unique keys carry rules of
    // GameService: one player per name_key, one score per player and tournament, one use of each
    // ts.
    const std::vector<std::string> schema = {
        "CREATE TABLE IF NOT EXISTS players ("
        " uuid TEXT PRIMARY KEY, username TEXT NOT NULL, name_key TEXT NOT NULL UNIQUE,"
        " avatar_id BIGINT NOT NULL, signature TEXT NOT NULL, created_at BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS tournaments ("
        " tournament_id " + SerialKey() + ", language TEXT NOT NULL, list_json TEXT NOT NULL,"
        " start_date BIGINT NOT NULL, end_date BIGINT NOT NULL, closed INTEGER NOT NULL DEFAULT 0,"
        " background_color TEXT NOT NULL, coin_cost BIGINT NOT NULL, free_try_count BIGINT NOT NULL,"
        " answer_count BIGINT NOT NULL, bonus_tile_count BIGINT NOT NULL, fake_tile_count BIGINT NOT NULL,"
        " lives_count BIGINT NOT NULL, renew INTEGER NOT NULL DEFAULT 0)",
        "CREATE INDEX IF NOT EXISTS tournaments_open ON tournaments (closed, end_date)",
        "CREATE TABLE IF NOT EXISTS scores ("
        " tournament_id BIGINT NOT NULL, uuid TEXT NOT NULL, score BIGINT NOT NULL, ts BIGINT NOT NULL,"
        " signature TEXT NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY (tournament_id, uuid))",
        "CREATE INDEX IF NOT EXISTS scores_rank ON scores (tournament_id, score)",
        "CREATE INDEX IF NOT EXISTS scores_player ON scores (uuid)",
        "CREATE TABLE IF NOT EXISTS score_nonces ("
        " uuid TEXT NOT NULL, tournament_id BIGINT NOT NULL, ts BIGINT NOT NULL, accepted_at BIGINT NOT NULL,"
        " PRIMARY KEY (uuid, tournament_id, ts))",
        "CREATE INDEX IF NOT EXISTS score_nonces_age ON score_nonces (accepted_at)",
        "CREATE TABLE IF NOT EXISTS results ("
        " tournament_id BIGINT NOT NULL, uuid TEXT NOT NULL, rank BIGINT NOT NULL, score BIGINT NOT NULL,"
        " reward BIGINT NOT NULL, claimed_at BIGINT NOT NULL DEFAULT 0, PRIMARY KEY (tournament_id, uuid))",
        "CREATE INDEX IF NOT EXISTS results_player ON results (uuid)",
        "CREATE INDEX IF NOT EXISTS results_rank ON results (tournament_id, rank)",
    };
    Run([&](Transaction& tx) {
        // A non-empty ShareLock marks PostgreSQL. The advisory lock makes servers that start
        // together migrate one after another, and it is released when the transaction ends.
        if (!ShareLock().empty()) tx.Query("SELECT pg_advisory_xact_lock(82650391)");
        for (const std::string& statement : schema) tx.Execute(statement);
    });
}

std::unique_ptr<Database> OpenDatabase(const std::string& where, int connections) {
    if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0)
        return OpenPostgres(where, connections);
    // SQLite takes no pool size, so `connections` has no effect here.
    return OpenSqlite(where);
}

}  // namespace zorvic::server
