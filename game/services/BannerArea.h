#pragma once
#include "engine/core/Component.h"

namespace engine {
class LayoutElement;
}

namespace zorvic {

// The block the screen layout keeps free for the bottom banner: its
// preferred height is the banner's, so the views above stop where it starts.
class BannerArea : public engine::Component {
public:
    void UpdatePlaceHolder(float heigth);
    float Heigth() const { return _heigth; }

    void Awake() override;

private:
    engine::LayoutElement* _layout = nullptr;
    float _heigth = 0;
};

}  // namespace zorvic
