#pragma once

namespace zorvic {

enum class GameModeEnum { Solo = 0, Tournament = 1 };

}  // namespace zorvic
