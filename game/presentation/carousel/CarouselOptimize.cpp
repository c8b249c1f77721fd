/*
 * Shows a long list of items through a small set of cards, reusing the cards as the list moves.
 * Initialisation gives the cards consecutive indices around a target. A drag shifts the cards, its
 * end picks one for SelectElt to snap to and publish, and Reorganize carries cards from one end to
 * the other to keep the current one near the middle. The cards move while the container stays put,
 * so a card's local position is its offset from the centre. _currentElement, the card indices and
 * the order of _Elements are shared state, and SortPool restores that order.
 */
#include "game/presentation/carousel/CarouselOptimize.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "game/presentation/AnimationsManager.h"

namespace zorvic {

using engine::Vec3;

namespace {

constexpr float kSlideTime = 0.4f;
constexpr float kScaleInTime = 0.4f;
constexpr float kGrowCurrentTime = 0.1f;
// Share of the screen a release must travel to count as a swipe.
constexpr float kSwipeShare = 0.1f;

float Axis(Vec3 v, bool vertical) { return vertical ? v.y : v.x; }

}  // namespace

// [SECTION] Geometry

Vec3 CarouselOptimize::Step(const AbstractCarouselElement& card) const {
    engine::Vec2 size = card.Rect().Size();
    return _Setting.IsVertical() ? Vec3(0, -size.y, 0) : Vec3(size.x, 0, 0);
}

// Puts the first card's edge on the view's edge instead of centring it. In a row with a view 1000
// wide and a card 300 wide, x is 150 - 500 = -350, so the card spans -500 to -200.
Vec3 CarouselOptimize::AlignedStartSlot() const {
    if (_Elements.empty() || !_Rect) return {};
    engine::Vec2 card = _Elements[0]->Rect().Size();
    engine::Vec2 view = _Rect->Size();
    if (_Setting.IsVertical()) return {0, view.y / 2 - card.y / 2, 0};
    return {card.x / 2 - view.x / 2, 0, 0};
}

Vec3 CarouselOptimize::ToContainer(engine::Vec2 world) const {
    const engine::RectTransform& space = _Container ? _Container->Transform() : transform();
    return space.InverseTransformPoint(Vec3(world));
}

Vec3 CarouselOptimize::RefInContainer(Vec3 fallback) const {
    if (!_RuntimeRefPosition) return fallback;
    return ToContainer(_RuntimeRefPosition->Transform().Position().xy());
}

float CarouselOptimize::PixelsPerUnit() const {
    engine::Scene* s = scene();
    float canvasWidth = s ? s->CanvasSize().x : 0;
    if (canvasWidth <= 0) return 1;
    return static_cast<float>(engine::Screen::Width()) / canvasWidth;
}

// Falls off linearly with distance, down to the floor _Setting.Scale(). With a floor of 0.7 and a
// DistanceToScale of 1000, a card 200 away gets 0.8 and one 400 away gets 0.7 rather than 0.6.
// DistanceToScale is a divisor and must not be zero.
float CarouselOptimize::Scale(Vec3 position, Vec3 positionRef) const {
    return std::max(_Setting.Scale(), 1 - engine::Distance(position, positionRef) / _Setting.DistanceToScale());
}

void CarouselOptimize::ScaleElements() {
    if (!_Setting.ScaleEffet()) return;
    // The container's origin is the centre cards are measured from.
    for (AbstractCarouselElement* card : _Elements) {
        float s = Scale(card->Rect().LocalPosition(), Vec3());
        card->Rect().SetLocalScale({s, s, 1});
    }
}

// Shifts the cards and not the container, because scaling and snapping both read a card's local
// position as its offset from the centre.
void CarouselOptimize::ApplyMovement(Vec3 movement) {
    for (AbstractCarouselElement* card : _Elements) card->Rect().SetLocalPosition(card->Rect().LocalPosition() + movement);
}

// Afterwards the two ends of _Elements hold the lowest and highest index, which Reorganize relies
// on. The order of _Elements changes, so a position in the list does not identify a card across
// this call.
void CarouselOptimize::SortPool() {
    std::stable_sort(_Elements.begin(), _Elements.end(),
                     [](const AbstractCarouselElement* a, const AbstractCarouselElement* b) { return a->ID() < b->ID(); });
}

// Hidden cards are searched too, since they keep an index.
AbstractCarouselElement* CarouselOptimize::CardShowing(int id) const {
    for (AbstractCarouselElement* card : _Elements)
        if (card->ID() == id) return card;
    return nullptr;
}

// Compares world positions, because the reference point need not share the cards' parent. Hidden
// cards are skipped, a tie goes to the earlier card in the list, and the result is null when no
// card is active.
AbstractCarouselElement* CarouselOptimize::ElementNearestRef() const {
    if (_Elements.empty()) return nullptr;
    Vec3 ref = _RuntimeRefPosition ? _RuntimeRefPosition->Transform().Position() : transform().Position();
    AbstractCarouselElement* best = nullptr;
    float bestDistance = 0;
    for (AbstractCarouselElement* card : _Elements) {
        if (!card->gameObject()->activeSelf()) continue;
        float d = engine::Distance(ref, card->Rect().Position());
        if (!best || d < bestDistance) {
            best = card;
            bestDistance = d;
        }
    }
    return best;
}

// [SECTION] Initialisation

void CarouselOptimize::Initialisation(int maxElement, int target) {
    _maxElement = maxElement;
    Initiatilization(std::max(target, 0));
    StartRoutine(InitializationRoutine());
    // Publishes the target's item without waiting for the routine, which selects it again on a
    // later frame.
    if (_currentElement) _currentElement->Select();
}

// Lays the cards out so that the target lands on the container's origin, except that target 0
// starts at the aligned edge. With 5 cards (half = 2), target 1 starts at index 0, one step before
// the origin; target 4 starts at index 2, two steps before it, so the third card shows 4 at the
// centre. A target at or past _maxElement matches no card and leaves _currentElement null.
void CarouselOptimize::Initiatilization(int t) {
    if (_Container) _Container->Transform().SetLocalPosition({});
    if (_Elements.empty()) return;
    const int n = static_cast<int>(_Elements.size());
    const int half = n / 2;
    const Vec3 step = Step(*_Elements[0]);
    int first = 0;
    Vec3 start;
    if (t == 0) {
        start = AlignedStartSlot();
    } else if (t <= half) {
        start = step * static_cast<float>(-t);
    } else {
        first = t - half;
        start = step * static_cast<float>(-half);
    }
    _currentElement = nullptr;
    for (int i = 0; i < n; ++i) {
        AbstractCarouselElement* card = _Elements[i];
        const int k = first + i;
        if (k < _maxElement) {
            card->gameObject()->SetActive(true);
            card->Rect().SetLocalPosition(start + step * static_cast<float>(i));
            card->Initialisation(k);
            if (k == t) _currentElement = card;
        } else {
            // The index is stored even past the last item, so indices stay consecutive and sorting
            // puts hidden cards after the filled ones.
            card->Initialisation(k);
            card->gameObject()->SetActive(false);
        }
    }
}

// Selects on one frame and aligns on the next, so EndInitialisationAction fires once the cards are
// in place. With snapping on, this also moves item 0 from its edge slot to the centre.
engine::Routine CarouselOptimize::InitializationRoutine() {
    co_await engine::NextFrame{};
    SelectElt(_currentElement, false);
    co_await engine::NextFrame{};
    Snapping();
    EndInitialisationAction.Invoke();
}

void CarouselOptimize::UpdateCurrentElement() {
    if (_currentElement) _currentElement->UpdateElement();
}

// [SECTION] Selection

void CarouselOptimize::SelectElt(AbstractCarouselElement* elt, bool move) {
    // A null card keeps the current one, which lets EndDrag pass null to return to where the swipe
    // began.
    if (elt) _currentElement = elt;
    if (move) Snapping();
    if (_currentElement) _currentElement->Select();
    OnAfterSelectAction.Invoke();
}

// Shifts all cards by the opposite of the current card's offset, which keeps their spacing: with
// the current card at x = -120, each one moves by +120. The offset is read before OnSnappingAction
// fires, so a handler's own moves are not counted.
void CarouselOptimize::Snapping() {
    if (!_Setting.Snapping() || !_currentElement) return;
    Vec3 p = _currentElement->Rect().LocalPosition();
    OnSnappingAction.Invoke();
    ApplyMovement(_Setting.IsVertical() ? Vec3(0, -p.y, 0) : Vec3(-p.x, 0, 0));
}

// Accepts a direct neighbour lying on the side the swipe uncovers. For a drag from 500 to 420, s
// is -80; with the current card at -80 and the next at 220, a is -300, and the matching signs
// accept the next card. The previous card gives a positive a and is refused.
bool CarouselOptimize::ComparatorNextElt(const AbstractCarouselElement* elt) const {
    if (!elt || !_currentElement || elt == _currentElement) return false;
    // A hidden card holds no item (past the last one): a swipe cannot land on it.
    if (!elt->gameObject()->activeSelf()) return false;
    if (std::abs(elt->ID() - _currentElement->ID()) != 1) return false;
    const bool vertical = _Setting.IsVertical();
    const float s = Axis(_positionPrevious - _startPosition, vertical);
    const float a = Axis(_currentElement->Rect().LocalPosition() - elt->Rect().LocalPosition(), vertical);
    return (a > 0 && s > 0) || (a < 0 && s < 0);
}

// [SECTION] Recycling

void CarouselOptimize::Reorganize() {
    if (_Elements.empty() || !_currentElement) return;
    const int n = static_cast<int>(_Elements.size());
    const double c = std::floor(n * 0.5);
    const int cur = _currentElement->ID();
    const Vec3 p = _currentElement->Rect().LocalPosition();
    SortPool();
    const Vec3 step = Step(*_Elements[0]);
    const int last = _Elements[n - 1]->ID();
    auto place = [&](AbstractCarouselElement* card, int k) {
        // An index already on a card is skipped so that no item appears twice, and a card that
        // reports nothing to show is neither activated nor moved.
        if (CardShowing(k) || !card->Initialisation(k)) return;
        card->gameObject()->SetActive(true);
        card->Rect().SetLocalPosition(p + step * static_cast<float>(k - cur));
    };
    for (int i = 0; i < n && cur - c > _Elements[i]->ID(); ++i) {
        const int k = last + i + 1;
        if (k >= _maxElement) break;
        place(_Elements[i], k);
    }
    const int first = _Elements[0]->ID();
    int handled = 0;
    for (int j = n - 1; j >= 0 && cur + c < _Elements[j]->ID(); --j) {
        const int k = first - 1 - handled++;
        if (k < 0) break;
        place(_Elements[j], k);
    }
    SortPool();
}

// [SECTION] Dragging

void CarouselOptimize::SetDragEnabled(bool value) {
    _dragEnabled = value;
    // Disabling in mid-drag drops the gesture without a snap or a selection, since EndDrag then
    // returns at once.
    if (!value) _isDragging = false;
}

void CarouselOptimize::OnBeginDrag(const engine::PointerEvent& e) { BeginDrag(e); }
void CarouselOptimize::OnDrag(const engine::PointerEvent& e) { Drag(e); }
void CarouselOptimize::OnEndDrag(const engine::PointerEvent& e) { EndDrag(e); }

void CarouselOptimize::BeginDrag(const engine::PointerEvent& pointer) {
    if (!_dragEnabled) return;
    // From the press, so the cards also catch up the distance the input
    // layer waits before it calls a press a drag.
    _startPosition = _positionPrevious = Vec3(pointer.pressPosition);
    _isDragging = true;
}

void CarouselOptimize::Drag(const engine::PointerEvent& pointer) {
    if (!_dragEnabled || !_isDragging) return;
    const Vec3 position(pointer.position);
    // The pointer's movement in the container's units, so a card stays
    // under the finger whatever the window size.
    const Vec3 d = ToContainer(pointer.position) - ToContainer(_positionPrevious.xy());
    if (!CanMove(d)) return;
    // The clamp keeps a slow frame from moving the cards further than the pointer: at a speed of
    // 20, a 0.1 s frame gives 2, cut to 1.
    const float f = std::clamp(engine::Time::deltaTime() * speed, 0.0f, 1.0f);
    ApplyMovement(_Setting.IsVertical() ? Vec3(0, d.y * f, 0) : Vec3(d.x * f, 0, 0));
    if (_Setting.ReorganizeRuntime()) {
        AbstractCarouselElement* nearest = ElementNearestRef();
        if (nearest && nearest != _currentElement) {
            // Must be set before Reorganize, which measures both ends from the current card.
            _currentElement = nearest;
            Reorganize();
        }
    }
    _positionPrevious = position;
}

void CarouselOptimize::EndDrag(const engine::PointerEvent& pointer) {
    if (!_dragEnabled || !_isDragging) return;
    _isDragging = false;
    const bool vertical = _Setting.IsVertical();
    // Brings the travel to screen pixels, the unit of the limit. On a 1080-unit canvas in a
    // 540-pixel window, 200 units become 100 pixels, past the horizontal limit of 54.
    const float travel = std::fabs(Axis(Vec3(pointer.position) - _startPosition, vertical)) * PixelsPerUnit();
    const float limit = kSwipeShare * static_cast<float>(vertical ? engine::Screen::Height() : engine::Screen::Width());
    AbstractCarouselElement* chosen = nullptr;
    // With a reference point the nearest card wins however short the drag was; the swipe threshold
    // applies only without one.
    if (_RuntimeRefPosition) {
        chosen = ElementNearestRef();
    } else if (travel > limit) {
        for (AbstractCarouselElement* card : _Elements)
            if (ComparatorNextElt(card)) {
                chosen = card;
                break;
            }
    }
    SelectElt(chosen, true);
    if (!_Setting.ReorganizeRuntime()) Reorganize();
    // Update stops rescaling once the drag is over, so the positions left by the snap and the
    // recycling need this last pass.
    ScaleElements();
}

// [SECTION] Free-drag end stops

bool CarouselOptimize::CanMove(Vec3 direction) {
    if (_Setting.Snapping()) return true;
    return _Setting.IsVertical() ? CanMoveVertical(direction) : CanMoveHorizontal(direction);
}

// A stop applies only while the first or last item is on a card; otherwise there is more to scroll
// to. With a view 1000 high and cards 200 high, the last card may rise while its y is below -400
// and the first may sink while its y is above 400, the slots where each touches the view's edge. A
// reference point replaces the last card's stop only.
bool CarouselOptimize::CanMoveVertical(Vec3 direction) {
    SortPool();
    AbstractCarouselElement* first = CardShowing(0);
    AbstractCarouselElement* last = CardShowing(_maxElement - 1);
    if (!first && !last) return true;
    const float viewH = _Rect ? _Rect->Size().y : 0;
    if (direction.y > 0 && last) {
        // Without a reference point the last card stops at its aligned bottom slot.
        const float stop = RefInContainer({0, -(viewH / 2 - last->Rect().Size().y / 2), 0}).y;
        return last->Rect().LocalPosition().y < stop;
    }
    if (direction.y < 0 && first)
        return first->Rect().LocalPosition().y > viewH / 2 - first->Rect().Size().y / 2;
    return true;
}

// The same stops along x, with the signs turned round because indices grow rightwards: with a view
// 1000 wide and cards 300 wide, the last card stops at 350 and the first at -350.
bool CarouselOptimize::CanMoveHorizontal(Vec3 direction) {
    SortPool();
    AbstractCarouselElement* first = CardShowing(0);
    AbstractCarouselElement* last = CardShowing(_maxElement - 1);
    if (!first && !last) return true;
    const float viewW = _Rect ? _Rect->Size().x : 0;
    if (direction.x < 0 && last) {
        const float stop = RefInContainer({viewW / 2 - last->Rect().Size().x / 2, 0, 0}).x;
        return last->Rect().LocalPosition().x > stop;
    }
    if (direction.x > 0 && first)
        return first->Rect().LocalPosition().x < first->Rect().Size().x / 2 - viewW / 2;
    return true;
}

// [SECTION] Routines

engine::Routine CarouselOptimize::SelectNextGroupRoutine() {
    if (!_currentElement) co_return;
    const int nextId = _currentElement->ID() + 1;
    AbstractCarouselElement* next = nullptr;
    for (AbstractCarouselElement* card : _Elements)
        if (card->ID() == nextId && card->gameObject()->activeSelf()) {
            next = card;
            break;
        }
    // The last item: nothing to slide to.
    if (!next) co_return;
    // Makes Update rescale the cards on each frame of the slide, as in a real drag.
    _isDragging = true;
    const Vec3 step = Step(*_currentElement);
    std::vector<engine::RoutineHandle> moves;
    for (AbstractCarouselElement* card : _Elements) {
        // One step back: a row moves left by a card, a column up by one.
        const Vec3 target = card->Rect().LocalPosition() - step;
        moves.push_back(StartRoutine(AnimationsManager::GoToDestination(card->gameObject(), kSlideTime, target, true)));
    }
    co_await engine::WaitSeconds(kSlideTime);
    // A move may take its last step a frame later: the cards must be in
    // place before they are recycled and rescaled.
    for (const engine::RoutineHandle& move : moves) co_await move;
    _currentElement = next;
    _currentElement->Select();
    // No snap is asked for here, since the slide has already moved the cards by one step.
    SelectElt(_currentElement, false);
    Reorganize();
    ScaleElements();
    _isDragging = false;
}

// Grows the cards from nothing to the resting scale m, then the current one from m to full size.
// The first card stands for the whole set, as they share one duration, and the empty test avoids
// reading a card that does not exist.
engine::Routine CarouselOptimize::ScaleInCardAnimation() {
    _scaleInProgress = true;
    const float m = _Setting.Scale();
    for (AbstractCarouselElement* card : _Elements)
        StartRoutine(AnimationsManager::ScaleRoutine(kScaleInTime, card->gameObject(), {0, 0, 1}, {m, m, 1}));
    // Only trivially destructible captures: g++ 12 destroys a co_await
    // operand's temporaries twice.
    co_await engine::WaitUntil([this, m] { return _Elements.empty() || _Elements[0]->Rect().LocalScale().x == m; });
    if (_currentElement)
        StartRoutine(AnimationsManager::ScaleRoutine(kGrowCurrentTime, _currentElement->gameObject(), {m, m, 1},
                                                     {1, 1, 1}));
    _scaleInProgress = false;
}

// [SECTION] Frame

void CarouselOptimize::OnEnable() { OnActivateAction.Invoke(); }

// Hiding stops the scale-in routine, so nothing is in progress any more.
void CarouselOptimize::OnDisable() { _scaleInProgress = false; }

void CarouselOptimize::Update() {
    // Scales are left alone at rest, so the scale-in animation is not overwritten.
    if (_isDragging) ScaleElements();
}

}  // namespace zorvic
