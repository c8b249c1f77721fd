/*
 * Writes the word, both colours and the tilt onto a label, replacing its whole local rotation.
 */
#include "game/gameplay/Superlatif.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace zorvic {

void Superlatif::ApplyTo(engine::Text& label) const {
    label.SetText(word);
    label.color = fill.WithAlpha(0);
    label.outlineColor = outline;
    label.transform().SetLocalEulerAngles({0, 0, angle});
}

}  // namespace zorvic
