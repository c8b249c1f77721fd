#pragma once
#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"

namespace zorvic {

// A card of a CarouselOptimize: shows the item whose index the carousel gives it.
class AbstractCarouselElement : public engine::Component {
public:
    engine::RectTransform& Rect() const { return transform(); }
    int ID() const { return _id; }

    // Stores the index. Subclasses call this first and answer false when
    // they have nothing to show for it.
    virtual bool Initialisation(int id) {
        _id = id;
        return true;
    }
    // Publishes the card's item as the current one.
    virtual void Select() {}
    // Refreshes what the card shows.
    virtual void UpdateElement() {}

protected:
    int _id = 0;
};

}  // namespace zorvic
