#include "game/services/BannerArea.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"

namespace zorvic {

void BannerArea::Awake() { _layout = gameObject()->GetComponent<engine::LayoutElement>(); }

void BannerArea::UpdatePlaceHolder(float heigth) {
    _heigth = heigth;
    if (_layout) _layout->preferredHeight = heigth;
    // Sized at once too, so the space is right before the next layout pass.
    auto& t = transform();
    t.SetSize({t.Size().x, heigth});
}

}  // namespace zorvic
