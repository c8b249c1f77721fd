/*
 * Fills in the two carousels that were not authored and takes the drag axis to hand over from the
 * enclosing one.
 */
#include "game/presentation/carousel/SecondCarouselOptimze.h"

#include "engine/core/GameObject.h"

namespace zorvic {

void SecondCarouselOptimze::Awake() {
    if (!_myScrollRect) _myScrollRect = gameObject()->GetComponent<CarouselOptimize>();
    // Starting at the parent keeps this object's own carousel out of the search.
    if (!Carousel && gameObject()->Parent()) Carousel = gameObject()->Parent()->GetComponentInParent<CarouselOptimize>();
    if (Carousel) scrollOtherHorizontally = !Carousel->Setting().IsVertical();
}

}  // namespace zorvic
