/*
 * Picks one scale for both axes from the tighter one, so proportions are kept.
 */
#include "game/presentation/ShrinkToFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace zorvic {

void ShrinkToFit::Fit() {
    const engine::GameObject* parent = gameObject()->Parent();
    if (!parent) return;
    const engine::Vec2 room = parent->Transform().Size();
    const engine::Vec2 size = transform().Size();
    if (size.x <= 0 || size.y <= 0 || room.x <= 0 || room.y <= 0) return;
    // A panel 1200 wide in a parent 1000 wide with margin 50 gets 900 / 1200 = 0.75. The result
    // never drops below 0.1.
    const float s = std::clamp(std::min((room.x - 2 * margin) / size.x, (room.y - 2 * margin) / size.y), 0.1f, 1.0f);
    transform().SetLocalScale({s, s, 1});
}

}  // namespace zorvic
