#include "server/RankIndex.h"

#include <map>

namespace zorvic::server::rank_index {
namespace {

// Times are positive 32-bit milliseconds: the tree spans 1 .. 2^31.
constexpr int64_t kTop = int64_t{1} << 31;

}  // namespace

void Move(Transaction& tx, int64_t tournament, int64_t from, int64_t to) {
    if (from == to) return;
    // Both paths up the tree in one statement, summed per node and written
    // in node order, so concurrent posts on PostgreSQL lock the shared upper
    // nodes in the same order and never deadlock.
    tx.Execute(
        "WITH RECURSIVE"
        " added(node, delta) AS (SELECT CAST($2 AS BIGINT), 1 WHERE $2 > 0"
        "  UNION ALL SELECT node + (node & -node), delta FROM added WHERE node + (node & -node) <= $4),"
        " removed(node, delta) AS (SELECT CAST($3 AS BIGINT), -1 WHERE $3 > 0"
        "  UNION ALL SELECT node + (node & -node), delta FROM removed WHERE node + (node & -node) <= $4)"
        " INSERT INTO rank_counts (tournament_id, node, players)"
        " SELECT $1, node, SUM(delta) FROM (SELECT node, delta FROM added UNION ALL SELECT node, delta FROM removed) d"
        " GROUP BY node HAVING SUM(delta) <> 0 ORDER BY node"
        " ON CONFLICT (tournament_id, node) DO UPDATE SET players = rank_counts.players + excluded.players",
        {tournament, to, from, kTop});
}

std::string BetterSubquery(const std::string& tournamentColumn, const std::string& scoreColumn) {
    // The nodes whose ranges make up 1 .. score - 1, each read by its key: a
    // join would let PostgreSQL's planner scan every node of the tournament
    // (thousands of rows, growing with the players) to find at most 31.
    return "(WITH RECURSIVE below(node) AS (SELECT CAST(" + scoreColumn + " AS BIGINT) - 1"
           " UNION ALL SELECT node - (node & -node) FROM below WHERE node - (node & -node) > 0)"
           " SELECT COALESCE(SUM((SELECT c.players FROM rank_counts c WHERE c.tournament_id = " +
           tournamentColumn + " AND c.node = below.node)), 0) FROM below)";
}

int64_t Better(Transaction& tx, int64_t tournament, int64_t score) {
    return tx.Query("SELECT " + BetterSubquery("$1", "$2"), {tournament, score}).at(0).Int(0);
}

void Build(Transaction& tx, int64_t tournament) {
    std::map<int64_t, int64_t> nodes;
    for (const Row& r : tx.Query("SELECT score, COUNT(*) FROM scores WHERE tournament_id = $1 GROUP BY score",
                                 {tournament})) {
        for (int64_t node = r.Int(0); node > 0 && node <= kTop; node += node & -node) nodes[node] += r.Int(1);
    }
    tx.Execute("DELETE FROM rank_counts WHERE tournament_id = $1", {tournament});
    for (const auto& [node, players] : nodes)
        tx.Execute("INSERT INTO rank_counts (tournament_id, node, players) VALUES ($1, $2, $3)",
                   {tournament, node, players});
}

int64_t Forget(Transaction& tx, int64_t tournament, int64_t rows) {
    return tx.Execute("DELETE FROM rank_counts WHERE tournament_id = $1 AND node IN"
                      " (SELECT node FROM rank_counts WHERE tournament_id = $1 ORDER BY node LIMIT $2)",
                      {tournament, rows});
}

}  // namespace zorvic::server::rank_index
