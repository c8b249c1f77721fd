#pragma once
#include "engine/ui/Text.h"
#include "game/shell/View.h"

namespace zorvic {

// Shown when a solo level is won: the reward and the way on.
class WinSoloView : public View {
public:
    engine::Text* _RewardText = nullptr;
    engine::Text* _TitleText = nullptr;
    engine::GameObject* _NextButton = nullptr;
    engine::GameObject* _HomeButton = nullptr;

    void Activate(int reward);
    void UnActivate();
    void Start() override;
    int Reward() const { return _reward; }

private:
    int _reward = 0;
};

}  // namespace zorvic
