#pragma once
#include <cstdint>
#include <string>

#include "server/Database.h"

namespace zorvic::server {

// How many players of an open tournament have a better (lower) time, in
// logarithmic time on both back-ends: a Fenwick tree over the time in
// milliseconds, kept as rows (tournament_id, node, players) in rank_counts.
// A node is a row only once a time below it was posted, so a tournament
// holds a few rows per distinct time. The competition rank of a time is
// 1 + the players better than it (equal times share a rank: 1, 2, 2, 4).
namespace rank_index {

// A player's best time moved from `from` (0: no time yet) to `to`.
void Move(Transaction& tx, int64_t tournament, int64_t from, int64_t to);

// Players of `tournament` whose best time is below `score`.
int64_t Better(Transaction& tx, int64_t tournament, int64_t score);

// The same count as a scalar subquery over two columns of the outer query.
std::string BetterSubquery(const std::string& tournamentColumn, const std::string& scoreColumn);

// Builds the tree of a tournament from its scores (an older database).
void Build(Transaction& tx, int64_t tournament);

// Forgets up to `rows` rows of a closed tournament's tree; answers how many went.
int64_t Forget(Transaction& tx, int64_t tournament, int64_t rows);

}  // namespace rank_index
}  // namespace zorvic::server
