#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/rewards/Gift.h"

namespace zorvic {

// A gift box drawn with rounded shapes: a body with a ribbon and a lid
// with a bow. The lid's pivot sits at the box's centre, so putting it back
// is one position.
struct GiftBoxLook {
    engine::GameObject* root = nullptr;
    engine::GameObject* lid = nullptr;

    // The four box colours of the game.
    static std::vector<Gift> Looks();

    static GiftBoxLook Build(engine::GameObject* parent, const std::string& name, engine::Vec2 size,
                             engine::Vec2 position, const Gift& look);
};

}  // namespace zorvic
