#pragma once
#include "engine/core/Component.h"

namespace zorvic {

// Starts the social SDK and tells it of every app activation: at creation
// and each time the app comes back from a pause.
class SocialManager : public engine::Component {
public:
    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void ActivateOrInit();

    bool _subscribed = false;
    bool _hadFocus = true;
};

}  // namespace zorvic
