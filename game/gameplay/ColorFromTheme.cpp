/*
 * Awake settles which graphic to paint, keeping an authored one, and OnEnable recolours it, or
 * does nothing without a GameRoot or a graphic.
 */
#include "game/gameplay/ColorFromTheme.h"

#include "engine/core/GameObject.h"
#include "game/common/GameRoot.h"

namespace zorvic {

void ColorFromTheme::Awake() {
    if (!_graphic) _graphic = gameObject()->GetComponent<engine::Graphic>();
}

void ColorFromTheme::OnEnable() {
    if (const GameRoot* controller = GameRoot::Instance(); controller && _graphic)
        _graphic->color = controller->ColorTheme();
}

}  // namespace zorvic
