#pragma once
#include "game/shell/View.h"

namespace zorvic {

// The home screen: leads to the solo and tournament modes.
class HomeManager : public View {
public:
    engine::GameObject* _SoloButton = nullptr;
    engine::GameObject* _TournamentButton = nullptr;
    engine::GameObject* _SettingsButton = nullptr;
    engine::GameObject* _ShopButton = nullptr;

    void Start() override;
};

}  // namespace zorvic
