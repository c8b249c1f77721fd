/*
 * Keeps the advertising rules that do not depend on an ad SDK: the stored "ads removed" flag and
 * the minimum time between interstitials.
 */
#include "game/services/AdsManagerAbstract.h"

#include "engine/platform/Clock.h"
#include "game/common/GameRoot.h"
#include "game/common/PreferenceKeys.h"
#include "game/common/RemoteConfigManager.h"

namespace zorvic {

bool AdsManagerAbstract::Adsremoved() const { return Prefs::GetBool(PrefKey::AdsRemoved); }
void AdsManagerAbstract::SetAdsremoved(bool value) { Prefs::SetBool(PrefKey::AdsRemoved, value); }

// With nothing stored this gives 0, so the elapsed time counts from tick zero.
int64_t AdsManagerAbstract::LastTimePubOpen() { return Prefs::GetTicks(PrefKey::LastTimePubOpen).value_or(0); }

void AdsManagerAbstract::SetTimerPub() { Prefs::SetTicks(PrefKey::LastTimePubOpen, engine::Clock::LocalTicks()); }

bool AdsManagerAbstract::TimerIsDownInterstitial() const {
    GameRoot* gc = GameRoot::Instance();
    // Without a configuration there is no interval to respect, so the ad is allowed.
    if (!gc || !gc->RemoteConfigManager()) return true;
    double interval = gc->RemoteConfigManager()->GetRemoteData(RemoteKEY::interval_between_ads);
    double elapsed = static_cast<double>(engine::Clock::LocalTicks() - LastTimePubOpen()) /
                     static_cast<double>(engine::Clock::kTicksPerSecond);
    // Strictly greater: with an interval of 60, exactly 60 seconds is still too early.
    return elapsed > interval;
}

}  // namespace zorvic
