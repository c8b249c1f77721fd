#include "game/services/SocialManager.h"

#include "sdk/Services.h"

namespace zorvic {

void SocialManager::Awake() { ActivateOrInit(); }

void SocialManager::OnApplicationFocus(bool hasFocus) {
    // Only a return from a pause is an activation, not the loss of focus.
    if (hasFocus && !_hadFocus) ActivateOrInit();
    _hadFocus = hasFocus;
}

void SocialManager::ActivateOrInit() {
    sdk::ISocialService& social = sdk::Services::Social();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    if (!_subscribed) {
        _subscribed = true;
        social.Initialized += [] { sdk::Services::Social().ActivateApp(); };
    }
    social.Init();
}

}  // namespace zorvic
