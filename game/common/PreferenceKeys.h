#pragma once
#include <optional>
#include <string>

namespace zorvic {

// Every value the game keeps between launches, with what an absent key
// reads as. Booleans are ints read as true exactly when 1; times are
// decimal strings of 100 ns local ticks since 0001-01-01.
namespace PrefKey {

struct IntKey {
    const char* name;
    int whenAbsent;
    // Progress and balances: a negative stored value (a damaged or edited
    // store) reads as 0, so no rule ever sees a negative count.
    bool neverNegative = false;
};
struct StringKey {
    const char* name;
    const char* whenAbsent;
};

inline constexpr IntKey CurrentLevelIndex{"CurrentLevelIndex", 0, true};
inline constexpr IntKey FirstTimeOpen{"ZORVIC", 1};
inline constexpr IntKey ReviewDone{"REVIEWDONE", 0};
inline constexpr IntKey Piece{"PIECE", 0, true};
inline constexpr IntKey Indice{"INDICE", 0, true};
inline constexpr IntKey Trash{"TRASH", 0, true};
inline constexpr IntKey Life{"LIFE", 0, true};
inline constexpr IntKey AdsRemoved{"ADSREMOVED", 0};
inline constexpr StringKey LastTimePubOpen{"LAST_TIME_PUB_OPEN", "0"};
// Absent: no store video watched yet.
inline constexpr StringKey StoreVideo{"STORE_VIDEO", ""};
inline constexpr IntKey SoundSettings{"SOUNDSETTINGS", 1};
inline constexpr IntKey VibrationSettings{"VIBRATIONSETTINGS", 1};
inline constexpr IntKey NotificationSettings{"NOTIFICATIONSETTINGS", 1};
// Absent: the daily gift is offered at once.
inline constexpr StringKey DailyRewardTime{"DAILYREWARD_TIME", ""};
// Read only once DAILYREWARD_TIME exists.
inline constexpr StringKey HourRewardTime{"HOURREWARD_TIME", ""};
inline constexpr IntKey SoloChangeGroupe{"SOLO_CHANGE_GROUPE", 0};
// The last playable level once it is won (the progress stays on it); -1: not won.
inline constexpr IntKey SoloFinishedLevel{"SOLO_FINISHED_LEVEL", -1};
inline constexpr StringKey UserName{"USERNAME", ""};
inline constexpr StringKey Uuid{"UUID", ""};
inline constexpr StringKey Signature{"SIGNATURE", ""};
inline constexpr IntKey AvatarId{"AVATAR_ID", 0};
inline constexpr StringKey ScoresNotSend{"SCORES_NOT_SEND", ""};
// Reward claims sent whose verified answer has not arrived: "{id},{coins};".
inline constexpr StringKey RewardClaimsPending{"REWARD_CLAIMS_PENDING", ""};
inline constexpr IntKey TutorialWrongTile{"TUTORIAL_WRONGTILE", 0};
inline constexpr IntKey TutorialNoMoreLife{"TUTORIAL_NOMORELIFE", 0};
inline constexpr IntKey TutorialTournamentEntry{"TUTORIAL_TOURNAMENTENTRY", 0};
inline constexpr IntKey TutorialBonusVideo{"TUTORIAL_BONUSVIDEO", 0};
inline constexpr IntKey TutorialFirstTimeTournament{"TUTORIAL_FIRSTTIMETOURNAMENT", 1};
inline constexpr IntKey TutorialCreateAccount{"TUTORIAL_CREATE_ACCOUNT", 0};
inline constexpr IntKey TutorialTrash{"TUTORIAL_TRASH", -1};

// Per tournament: "SCOREBO_<id>_UUID" and friends.
std::string ScoreBoKey(long long tournamentId, const char* suffix);
// Free attempts left; absent reads as the tournament's free attempt count.
std::string FreeAttemptKey(long long tournamentId);
// Set to 1, with the goods, when a store transaction has been credited: a
// purchase the store delivers again is never credited twice.
std::string PurchaseCreditedKey(const std::string& transactionId);
// 1 once a tournament's reward has been credited on this device.
std::string RewardCreditedKey(long long tournamentId);

}  // namespace PrefKey

// Typed access to the preference store through the key table.
class Prefs {
public:
    static int Get(const PrefKey::IntKey& key);
    static void Set(const PrefKey::IntKey& key, int value);
    static bool GetBool(const PrefKey::IntKey& key) { return Get(key) == 1; }
    static void SetBool(const PrefKey::IntKey& key, bool value) { Set(key, value ? 1 : 0); }
    static std::string Get(const PrefKey::StringKey& key);
    static void Set(const PrefKey::StringKey& key, const std::string& value);
    static bool Has(const char* name);
    // Ticks stored as decimal text; none when absent or unreadable.
    static std::optional<long long> GetTicks(const PrefKey::StringKey& key);
    static void SetTicks(const PrefKey::StringKey& key, long long ticks);
};

}  // namespace zorvic
