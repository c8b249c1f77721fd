#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zorvic {

// An avatar as the game draws it: its icon on a disc of its colour, as
// assets/avatars.json describes each one. Rankings, the account view and
// the player's row share it.
class AvatarPicture : public engine::Component {
public:
    struct Look {
        std::string name;  // "avatar-12": what an AvatarsSO holds
        std::string icon;  // icon-font name without the "fa-" prefix
        engine::Color background;
    };

    engine::Image* _Disc = nullptr;
    engine::Text* _Icon = nullptr;

    // Shows the avatar of that picture name; hides the picture and answers
    // false when no avatar has it.
    bool Show(const std::string& name);

    // The avatars of assets/avatars.json in file order, read once; empty
    // (and logged) when the file is missing or broken.
    static const std::vector<Look>& Looks();
    // Their picture names, in the same order.
    static std::vector<std::string> Names();
    // A disc of that diameter with its icon, under parent, showing nothing yet.
    static AvatarPicture* Build(engine::GameObject* parent, const std::string& name, float diameter);
};

}  // namespace zorvic
