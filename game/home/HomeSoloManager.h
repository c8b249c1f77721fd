#pragma once
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/View.h"

namespace zorvic {

// The solo home: the level groups and the way into the next level.
class HomeSoloManager : public View {
public:
    engine::Text* _GroupName = nullptr;
    engine::Text* _LevelLabel = nullptr;
    engine::Image* _GroupCard = nullptr;
    engine::GameObject* _PlayButton = nullptr;
    engine::GameObject* _BackButton = nullptr;

    void Activate();
    void UnActivate();
    void Start() override;

private:
    void Refresh();
};

}  // namespace zorvic
