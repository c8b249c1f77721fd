#pragma once
#include <functional>

#include "engine/core/GameObject.h"

namespace zorvic {

class AbstractCarouselElement;

// How one carousel looks and moves, shared with the screen that owns it.
struct CarouselSetting {
    // Makes one card under the given parent. The screen's template: the
    // engine itself never reads it.
    using ElementTemplate = std::function<AbstractCarouselElement*(engine::GameObject* parent)>;

    ElementTemplate _Element;
    // Lower bound of the distance scale, and the size cards grow to in the scale-in.
    float _scale = 0.65f;
    // Distance from the centre over which the distance scale falls from 1 to its lower bound.
    float _distanceToScale = 1000;
    // False: a row, later items to the right. True: a column, later items below.
    bool _IsVertical = false;
    bool _ScaleEffet = true;
    // True: recycle during the drag, as the card nearest the reference point changes.
    bool _ReorganizeRuntime = false;
    // True: centre the selected card after each release; false: free dragging with end stops.
    bool _Snapping = true;
    int MaxElement = 0;

    const ElementTemplate& Element() const { return _Element; }
    void SetElement(ElementTemplate e) { _Element = std::move(e); }
    float Scale() const { return _scale; }
    float DistanceToScale() const { return _distanceToScale; }
    bool IsVertical() const { return _IsVertical; }
    bool ScaleEffet() const { return _ScaleEffet; }
    bool ReorganizeRuntime() const { return _ReorganizeRuntime; }
    bool Snapping() const { return _Snapping; }
};

}  // namespace zorvic
