/*
 * Converts remote keys to their service names and back through one table indexed by the enum's
 * value.
 */
#include "game/common/RemoteKEY.h"

#include <array>

namespace zorvic {
namespace {
// Order must follow RemoteKEY exactly: entry 13 is "first_ad_level" because first_ad_level is 13.
// Swapping two entries would silently read the wrong setting.
constexpr std::array<const char*, 21> kNames = {
    "tournament_unlocked_level", "gameover_tournament_continue_cost", "gameover_tournament_bonus_lives",
    "first_tournament_reward",   "max_base_timer_factor",             "min_base_timer_factor",
    "video_bonus_reward",        "base_timer_factor",                 "retry_cost_factor",
    "shuffle_joker_cost",        "trash_joker_cost",                  "bonus_tile_joker_cost",
    "reward_video_coin_count",   "first_ad_level",                    "first_level_completed_reward_level",
    "interval_between_ads",      "initial_coin_count",                "daily_coin_reward_b4",
    "daily_coin_reward_b3",      "daily_coin_reward_b2",              "daily_coin_reward_b1",
};
}  // namespace

const char* RemoteKEYName(RemoteKEY key) {
    // A negative value turns into a huge index here, so it also fails the bounds check and gives
    // the empty name.
    auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : "";
}

std::optional<RemoteKEY> RemoteKEYFromName(const std::string& name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<RemoteKEY>(i);
    return std::nullopt;
}

}  // namespace zorvic
