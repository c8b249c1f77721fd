/*
 * Builds the names of the per-tournament and per-purchase keys and reads and writes preferences
 * through typed keys. Both forms of Get supply the key's own absent value to the engine's store,
 * so callers need no defaults of their own. Ticks travel as text through the string overloads, and
 * are parsed strictly on the way back.
 */
#include "game/common/PreferenceKeys.h"

#include <algorithm>
#include <charconv>

#include "engine/platform/PreferenceStore.h"

namespace zorvic {

std::string PrefKey::ScoreBoKey(long long tournamentId, const char* suffix) {
    return std::string("SCOREBO") + "_" + std::to_string(tournamentId) + "_" + suffix;
}

std::string PrefKey::FreeAttemptKey(long long tournamentId) {
    return "FREEATTEMPTLEFT_TOURNAMENT_" + std::to_string(tournamentId);
}

std::string PrefKey::PurchaseCreditedKey(const std::string& transactionId) { return "PURCHASE_" + transactionId; }
std::string PrefKey::RewardCreditedKey(long long tournamentId) {
    return "REWARD_CREDITED_TOURNAMENT_" + std::to_string(tournamentId);
}

int Prefs::Get(const PrefKey::IntKey& key) {
    const int value = engine::PreferenceStore::Instance().GetInt(key.name, key.whenAbsent);
    // Clamping happens on the read alone. A stored -3 reads as 0 for Piece but stays -3 for
    // TutorialTrash, whose absent value of -1 has to survive.
    return key.neverNegative ? std::max(value, 0) : value;
}

void Prefs::Set(const PrefKey::IntKey& key, int value) { engine::PreferenceStore::Instance().SetInt(key.name, value); }

std::string Prefs::Get(const PrefKey::StringKey& key) {
    return engine::PreferenceStore::Instance().GetString(key.name, key.whenAbsent);
}

void Prefs::Set(const PrefKey::StringKey& key, const std::string& value) {
    engine::PreferenceStore::Instance().SetString(key.name, value);
}

bool Prefs::Has(const char* name) { return engine::PreferenceStore::Instance().HasKey(name); }

std::optional<long long> Prefs::GetTicks(const PrefKey::StringKey& key) {
    // Checked before Get because an absent key may have a readable default: LastTimePubOpen would
    // give "0" and pass for tick 0.
    if (!Has(key.name)) return std::nullopt;
    std::string text = Get(key);
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12a" stops before the end and an empty text has no
    // digits, so both give none.
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

void Prefs::SetTicks(const PrefKey::StringKey& key, long long ticks) { Set(key, std::to_string(ticks)); }

}  // namespace zorvic
