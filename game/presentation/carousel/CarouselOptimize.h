#pragma once
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/input/PointerHandlers.h"
#include "game/presentation/carousel/AbstractCarouselElement.h"
#include "game/presentation/carousel/CarouselSetting.h"

namespace zorvic {

// A recycling carousel: a fixed pool of cards shows items 0 to maxElement - 1,
// in a row or a column. A drag moves the cards with the pointer; the release
// picks the next or previous card after a long enough swipe (or the card
// nearest the reference point) and, when snapping, centres it at once. Cards
// that fall too far behind one end are re-labelled and moved to the other
// end, so only the pool's cards ever exist.
//
// Card positions are local positions in _Container, whose origin is the
// centre the carousel snaps to.
class CarouselOptimize : public engine::Component, public engine::IDragHandler {
public:
    // Authored with the scene.
    CarouselSetting _Setting;
    engine::RectTransform* _Rect = nullptr;             // the viewport
    engine::GameObject* _RuntimeRefPosition = nullptr;  // optional reference point
    std::vector<AbstractCarouselElement*> _Elements;    // the pool, sorted by ID after recycling
    engine::GameObject* _Container = nullptr;
    // Drag responsiveness: the share of the pointer's movement applied in a
    // frame is frame duration x speed, at most 1. High enough by default that
    // a card stays under the finger at any frame rate.
    float speed = 1000;

    engine::Action<> OnAfterSelectAction;
    engine::Action<> OnSnappingAction;
    engine::Action<> EndInitialisationAction;
    engine::Action<> OnActivateAction;

    const CarouselSetting& Setting() const { return _Setting; }
    const std::vector<AbstractCarouselElement*>& Elements() const { return _Elements; }
    AbstractCarouselElement* CurrentElement() const { return _currentElement; }
    bool ScaleInProgress() const { return _scaleInProgress; }
    bool IsDragging() const { return _isDragging; }
    int MaxElement() const { return _maxElement; }

    // Lays the pool out around item target (negative counts as 0), selects
    // its card, and two frames later snaps and runs EndInitialisationAction.
    void Initialisation(int maxElement, int target);
    void UpdateCurrentElement();
    // Slides every card one step back and makes the next item current. With
    // no card showing the next item it ends at once and selects nothing new.
    engine::Routine SelectNextGroupRoutine();
    // Every card grows from nothing to the lower-bound scale, then the
    // current card to full size.
    engine::Routine ScaleInCardAnimation();

    void BeginDrag(const engine::PointerEvent& pointer);
    void Drag(const engine::PointerEvent& pointer);
    void EndDrag(const engine::PointerEvent& pointer);
    // A drag forwarder turns the carousel's own drag handling off while it
    // hands a drag to an outer scroll view.
    void SetDragEnabled(bool value);
    bool DragEnabled() const { return _dragEnabled; }

    // max(lower bound, 1 - distance / DistanceToScale).
    float Scale(engine::Vec3 position, engine::Vec3 positionRef) const;
    // The card whose world position is nearest the reference point; the
    // first in pool order on ties.
    AbstractCarouselElement* ElementNearestRef() const;
    // Recycling: keeps at most n / 2 items on each side of the current one.
    void Reorganize();

    void OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Vec3 Step(const AbstractCarouselElement& card) const;
    engine::Vec3 AlignedStartSlot() const;
    void Initiatilization(int target);
    engine::Routine InitializationRoutine();
    void SelectElt(AbstractCarouselElement* elt, bool move);
    bool ComparatorNextElt(const AbstractCarouselElement* elt) const;
    void Snapping();
    void ApplyMovement(engine::Vec3 movement);
    void ScaleElements();
    bool CanMove(engine::Vec3 direction);
    bool CanMoveVertical(engine::Vec3 direction);
    bool CanMoveHorizontal(engine::Vec3 direction);
    void SortPool();
    AbstractCarouselElement* CardShowing(int id) const;
    // The reference point in container coordinates; fallback when there is none.
    engine::Vec3 RefInContainer(engine::Vec3 fallback) const;
    // A pointer position (world units) in container coordinates.
    engine::Vec3 ToContainer(engine::Vec2 world) const;
    // Layout units to screen pixels, for the swipe limit.
    float PixelsPerUnit() const;

    int _maxElement = 20;
    AbstractCarouselElement* _currentElement = nullptr;
    engine::Vec3 _positionPrevious;
    engine::Vec3 _startPosition;
    bool _isDragging = false;
    bool _scaleInProgress = false;
    bool _dragEnabled = true;
};

}  // namespace zorvic
