/*
 * Keeps the rules shared by the ad managers in the preferences: whether ads were removed, and when
 * the last ad ended, which spaces out interstitials.
 */
#include "game/services/AdsManagerAbstract.h"

#include "engine/platform/Clock.h"
#include "game/shell/GameController.h"
#include "game/shell/PreferenceKeys.h"
#include "game/shell/RemoteConfigManager.h"

namespace zorvic {

bool AdsManagerAbstract::Adsremoved() const { return Prefs::GetBool(PrefKey::AdsRemoved); }
void AdsManagerAbstract::SetAdsremoved(bool value) { Prefs::SetBool(PrefKey::AdsRemoved, value); }

int64_t AdsManagerAbstract::LastTimePubOpen() { return Prefs::GetTicks(PrefKey::LastTimePubOpen).value_or(0); }

void AdsManagerAbstract::SetTimerPub() { Prefs::SetTicks(PrefKey::LastTimePubOpen, engine::Clock::LocalTicks()); }

bool AdsManagerAbstract::TimerIsDownInterstitial() const {
    GameController* gc = GameController::Instance();
    // With no remote settings to read an interval from, nothing holds the ad back.
    if (!gc || !gc->RemoteConfigManager()) return true;
    double interval = gc->RemoteConfigManager()->GetRemoteData(RemoteKEY::interval_between_ads);
    // Divided as doubles to keep fractions: with an interval of 60, 60.0 seconds is still too
    // early and 60.5 is enough.
    double elapsed = static_cast<double>(engine::Clock::LocalTicks() - LastTimePubOpen()) /
                     static_cast<double>(engine::Clock::kTicksPerSecond);
    return elapsed > interval;
}

}  // namespace zorvic
