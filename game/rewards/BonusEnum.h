#pragma once

namespace zorvic {

// The four goods a gift or a bonus video can give: clue, trash, extra life, coins.
enum class BonusEnum { Indice = 0, Trash = 1, Life = 2, Piece = 3 };

}  // namespace zorvic
