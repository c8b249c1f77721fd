#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace zorvic {

// The block the screen layout keeps free for the bottom banner.
class BannerArea : public engine::Component {
public:
    void UpdatePlaceHolder(float heigth);
    float Heigth() const { return _heigth; }

private:
    float _heigth = 0;
};

}  // namespace zorvic
