/*
 * Lists the remote tuning keys and declares their conversion to and from names. The numbers are
 * consecutive from 0 because they index the name table, so a new key needs the next number and a
 * matching table entry.
 */
#pragma once
#include <optional>
#include <string>

namespace zorvic {

// Remote tuning keys; the service knows each by the member's name.
enum class RemoteKEY {
    tournament_unlocked_level = 0,
    gameover_tournament_continue_cost = 1,
    gameover_tournament_bonus_lives = 2,
    first_tournament_reward = 3,
    max_base_timer_factor = 4,
    min_base_timer_factor = 5,
    video_bonus_reward = 6,
    base_timer_factor = 7,
    retry_cost_factor = 8,
    shuffle_joker_cost = 9,
    trash_joker_cost = 10,
    bonus_tile_joker_cost = 11,
    reward_video_coin_count = 12,
    first_ad_level = 13,
    first_level_completed_reward_level = 14,
    interval_between_ads = 15,
    initial_coin_count = 16,
    // The suffix falls as the value rises: b4 is 17 and b1 is 20.
    daily_coin_reward_b4 = 17,
    daily_coin_reward_b3 = 18,
    daily_coin_reward_b2 = 19,
    daily_coin_reward_b1 = 20,
};

const char* RemoteKEYName(RemoteKEY key);
std::optional<RemoteKEY> RemoteKEYFromName(const std::string& name);

}  // namespace zorvic
