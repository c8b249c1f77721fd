#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include <string>

namespace zorvic {

class ButtonSetting;

// The settings panel: sound, vibration and notification switches, and the
// rate, contact and privacy buttons.
class SettingsManagers : public engine::Component {
public:
    engine::GameObject* _View = nullptr;
    engine::GameObject* _DEBUG = nullptr;
    engine::GameObject* _RateButton = nullptr;
    engine::GameObject* _ContactButton = nullptr;
    engine::GameObject* _PrivacyButton = nullptr;
    engine::GameObject* _RestoreButton = nullptr;
    engine::GameObject* _CloseButton = nullptr;
    ButtonSetting* _SoundButton = nullptr;
    ButtonSetting* _vibrationButton = nullptr;
    ButtonSetting* _notificationButton = nullptr;
    // The debug area is shown only to developers (--debug or the debugMenu setting).
    bool _debugMenu = false;

    bool SoundAvailable() const;
    void SetSoundAvailable(bool value);
    bool VibrationAvailable() const;
    void SetVibrationAvailable(bool value);
    bool NotificationAvailable() const;
    void SetNotificationAvailable(bool value);

    void Activate();
    void Close();
    static std::string PrivacyAddress();

    void Awake() override;
};

}  // namespace zorvic
