#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace zorvic {

struct GameScene;

// Opens the screen asked for with --open once start-up has shown its own.
class ViewOpener : public engine::Component {
public:
    std::string _view;
    GameScene* _game = nullptr;

    // Name to opening; every name of LaunchOptions::OpenableViews is here.
    static const std::map<std::string, std::function<void(GameScene&)>>& Openings();

    void Update() override;

private:
    int _frames = 0;
};

}  // namespace zorvic
