/*
 * Keeps one constant row per sound effect, holding its name and its recipe, and finds it by the
 * enum's integer value. Both lookups share one accessor, so they agree on the row. Different
 * effects may share a recipe, as Tile and Tile1 do.
 */
#include "game/presentation/SoundsEnum.h"

#include <array>

namespace zorvic {

namespace {

// The row position is the enum value; a table with too few rows would still compile and end in
// empty names.
struct SoundNames {
    std::string_view name;
    std::string_view recipe;
};

// In enum order.
constexpr std::array<SoundNames, kSoundsCount> kSounds{{
    {"Additional_Timer", "star"},
    {"Button", "tap"},
    {"Coins", "coins"},
    {"Correct_Answer", "correct_answer"},
    {"Correct_Tile", "correct_tile"},
    {"CountDown_Reward_tick", "countdown_tick"},
    {"Fake_Tile", "wrong"},
    {"GameOver", "lose"},
    {"Group_Completed", "fanfare"},
    {"HomeSwipe", "swipe"},
    {"Joker", "clue"},
    {"ListCompletedPopup", "win"},
    {"Popup", "pop"},
    {"Rack", "gift"},
    {"ShowTile", "shuffle"},
    {"Tile", "tile"},
    {"Tile1", "tile"},
    {"TileReturn", "tile_return"},
    {"TileReturn1", "trash"},
    {"TileTimeOutEnd", "countdown_end"},
    {"TimeOutTick", "countdown_tick"},
    {"TimerStep", "click"},
    {"Woosh", "whoosh"},
    {"WrongTile", "wrong"},
}};

const SoundNames& Entry(SoundsEnum sound) {
    const auto i = static_cast<size_t>(sound);
    // Out-of-range values take the Button row: 24 gives "Button" and "tap", and a negative value
    // wraps to a huge index with the same result.
    return i < kSounds.size() ? kSounds[i] : kSounds[static_cast<size_t>(SoundsEnum::Button)];
}

}  // namespace

std::string_view ToString(SoundsEnum sound) { return Entry(sound).name; }

std::string_view SoundBankRecipe(SoundsEnum sound) { return Entry(sound).recipe; }

}  // namespace zorvic
