#pragma once
#include <string_view>

namespace zorvic {

// The game's sound effects, played by name through SoundManagers::Launch.
enum class SoundsEnum {
    Additional_Timer = 0,
    Button = 1,
    Coins = 2,
    Correct_Answer = 3,
    Correct_Tile = 4,
    CountDown_Reward_tick = 5,
    Fake_Tile = 6,
    GameOver = 7,
    Group_Completed = 8,
    HomeSwipe = 9,
    Joker = 10,
    ListCompletedPopup = 11,
    Popup = 12,
    Rack = 13,
    ShowTile = 14,
    Tile = 15,
    Tile1 = 16,
    TileReturn = 17,
    TileReturn1 = 18,
    TileTimeOutEnd = 19,
    TimeOutTick = 20,
    TimerStep = 21,
    Woosh = 22,
    WrongTile = 23,
};

inline constexpr int kSoundsCount = 24;

std::string_view ToString(SoundsEnum sound);
// The engine's synthesised recipe that gives the effect its voice.
std::string_view SoundBankRecipe(SoundsEnum sound);

}  // namespace zorvic
