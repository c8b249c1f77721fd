/*
 * Connects the settings panel's buttons to their actions and keeps its three switches in the
 * preferences. Awake shows the stored values and adds the handlers; each handler flips the stored
 * value and then redraws its button from it, so the preferences stay the one source of truth.
 */
#include "game/root/SettingsManagers.h"

#include "engine/platform/Shell.h"
#include "engine/ui/Button.h"
#include "game/presentation/ButtonSetting.h"
#include "game/presentation/SoundManagers.h"
#include "game/root/GameController.h"
#include "game/common/GameSettings.h"
#include "game/common/PreferenceKeys.h"

namespace zorvic {
bool SettingsManagers::SoundAvailable() const { return Prefs::GetBool(PrefKey::SoundSettings); }
void SettingsManagers::SetSoundAvailable(bool v) { Prefs::SetBool(PrefKey::SoundSettings, v); }
bool SettingsManagers::VibrationAvailable() const { return Prefs::GetBool(PrefKey::VibrationSettings); }
void SettingsManagers::SetVibrationAvailable(bool v) { Prefs::SetBool(PrefKey::VibrationSettings, v); }
bool SettingsManagers::NotificationAvailable() const { return Prefs::GetBool(PrefKey::NotificationSettings); }
void SettingsManagers::SetNotificationAvailable(bool v) { Prefs::SetBool(PrefKey::NotificationSettings, v); }

std::string SettingsManagers::PrivacyAddress() { return GameSettings::PrivacyPage(); }

void SettingsManagers::Awake() {
    // This does something only once a review ticket has arrived, which is why Activate requests
    // one when the panel opens.
    engine::Button::OnTap(_RateButton, [] { GameController::Instance()->LaunchReviewFlow(); });
    engine::Button::OnTap(_ContactButton, [] { GameController::Instance()->SendMail(); });
    engine::Button::OnTap(_PrivacyButton, [] { engine::Shell::OpenUrl(PrivacyAddress()); });
    engine::Button::OnTap(_CloseButton, [this] { Close(); });
    // Mute is the inverse of the switch. Setting it here applies the stored choice before the
    // panel is ever opened.
    if (SoundManagers::Instance()) SoundManagers::Instance()->Mute = !SoundAvailable();
    if (_SoundButton) {
        _SoundButton->Activate(SoundAvailable());
        _SoundButton->Action += [this] {
            // With sound on, a tap stores false, then Mute becomes true and the button shows off.
            // The store must come first, as both later steps read it back.
            SetSoundAvailable(!SoundAvailable());
            if (SoundManagers::Instance()) SoundManagers::Instance()->Mute = !SoundAvailable();
            _SoundButton->Activate(SoundAvailable());
        };
    }
    if (_vibrationButton) {
        _vibrationButton->Activate(VibrationAvailable());
        _vibrationButton->Action += [this] {
            // Unlike sound, this tells no other manager; the change lives in the preference alone.
            // The notification switch works the same way.
            SetVibrationAvailable(!VibrationAvailable());
            _vibrationButton->Activate(VibrationAvailable());
        };
    }
    if (_notificationButton) {
        _notificationButton->Activate(NotificationAvailable());
        _notificationButton->Action += [this] {
            SetNotificationAvailable(!NotificationAvailable());
            _notificationButton->Activate(NotificationAvailable());
        };
    }
    if (_DEBUG) _DEBUG->SetActive(_debugMenu);
}

void SettingsManagers::Activate() {
    if (_View) _View->SetActive(true);
    GameController::Instance()->RequestReview();
}

void SettingsManagers::Close() {
    // Only the view is hidden, so the handlers added in Awake stay in place for the next opening.
    if (_View) _View->SetActive(false);
}

}  // namespace zorvic
