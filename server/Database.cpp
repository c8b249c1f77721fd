/*
 * Chooses the storage back-end, converts textual column values to integers and brings the tables
 * up to the schema the server expects. OpenDatabase picks the back-end from its location text;
 * Migrate then works through the same Transaction interface as other statements. The schema steps
 * and the recorded version share one transaction, so an upgrade that throws leaves the old tables
 * and the old version in place.
 */
#include "server/Database.h"

#include <charconv>

#include "server/RankIndex.h"

namespace zorvic::server {
namespace {

// Raising this number needs a matching step in Migrate; without one, databases would be recorded
// as upgraded while their tables stayed as they were.
constexpr int64_t kSchemaVersion = 2;

}  // namespace

// Takes the whole text or throws: "42" gives 42, while "42x", "" (so also SQL NULL) and a value
// beyond 64 bits raise DatabaseError.
int64_t Row::Int(size_t column) const {
    const std::string& text = values.at(column);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) throw DatabaseError("not an integer column");
    return value;
}

void Database::Migrate() {
    // The first schema, created as it always was; later versions change it
    // step by step, each step once, recorded in schema_version.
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
        "CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)",
    };
    Run([&](Transaction& tx) {
        // A non-empty share lock means PostgreSQL, where several servers may start at once. The
        // advisory lock makes their migrations take turns and ends with the transaction.
        if (!ShareLock().empty()) tx.Query("SELECT pg_advisory_xact_lock(82650391)");
        for (const std::string& statement : schema) tx.Execute(statement);
        const Row known = tx.Query("SELECT MAX(version) FROM schema_version").at(0);
        // MAX over an empty table still yields one row, holding NULL. That counts as version 1, so
        // a new database also goes through the step below.
        const int64_t version = known.Text(0).empty() ? 1 : known.Int(0);
        if (version < 2) {
            // Account ids are compared in one canonical lower-case form.
            for (const char* table : {"players", "scores", "score_nonces", "results"})
                tx.Execute(std::string("UPDATE ") + table + " SET uuid = LOWER(uuid) WHERE uuid <> LOWER(uuid)");
            // Ranks come from a counted tree instead of counting the players ahead.
            tx.Execute("CREATE TABLE rank_counts (tournament_id BIGINT NOT NULL, node BIGINT NOT NULL,"
                       " players BIGINT NOT NULL, PRIMARY KEY (tournament_id, node))");
            tx.Execute("DROP INDEX IF EXISTS scores_rank");
            tx.Execute("CREATE INDEX scores_order ON scores (tournament_id, score, updated_at, uuid)");
            // A closed tournament's results are written in steps; 0 until the last one.
            tx.Execute("ALTER TABLE tournaments ADD COLUMN results_complete INTEGER NOT NULL DEFAULT 1");
            // Closed tournaments rank from their results, so only open ones need a tree.
            for (const Row& r : tx.Query("SELECT tournament_id FROM tournaments WHERE closed = 0"))
                rank_index::Build(tx, r.Int(0));
        }
        if (version < kSchemaVersion) {
            // The table keeps a single row, and a version above kSchemaVersion is left alone.
            tx.Execute("DELETE FROM schema_version");
            tx.Execute("INSERT INTO schema_version (version) VALUES ($1)", {kSchemaVersion});
        }
    });
}

// The prefix test is case-sensitive, and `connections` has no effect for an SQLite path.
std::unique_ptr<Database> OpenDatabase(const std::string& where, int connections) {
    if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0)
        return OpenPostgres(where, connections);
    return OpenSqlite(where);
}

}  // namespace zorvic::server
