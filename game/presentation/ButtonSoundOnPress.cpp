/*
 * Plays the sound held in _sound at each click of the button on the same object, if there is one.
 */
#include "game/presentation/ButtonSoundOnPress.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/presentation/SoundManagers.h"

namespace zorvic {

void ButtonSoundOnPress::Start() {
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (!button) return;
    button->onClick += [this] {
        SoundManagers::Play(_sound);
    };
}

}  // namespace zorvic
