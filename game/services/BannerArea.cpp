#include "game/services/BannerArea.h"

#include "engine/ui/LayoutElement.h"

namespace zorvic {

void BannerArea::UpdatePlaceHolder(float heigth) {
    _heigth = heigth;
    if (auto* layout = gameObject()->GetComponent<engine::LayoutElement>()) layout->preferredHeight = heigth;
    auto& t = transform();
    t.SetSize({t.Size().x, heigth});
}

}  // namespace zorvic
