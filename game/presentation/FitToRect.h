#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace zorvic {

// Keeps its rectangle over another object's, in another branch of the
// tree: an overlay view that should cover exactly what the views get (the
// safe area less the banner's placeholder) and still draw above popups' layer.
class FitToRect : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;

    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }
    void Fit();
};

}  // namespace zorvic
