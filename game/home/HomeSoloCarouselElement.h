#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/content/GroupeLevelsBO.h"
#include "game/home/ListGroupElement.h"
#include "game/presentation/carousel/AbstractCarouselElement.h"
#include "game/presentation/carousel/SecondScrollRectForOptimize.h"

namespace zorvic {

// A group card of the solo home: the group's name in its theme colour, its
// coin reward, and one row per level with a highlight behind the ready row.
class HomeSoloCarouselElement : public AbstractCarouselElement {
public:
    using RowTemplate = std::function<ListGroupElement*(engine::GameObject* parent)>;

    // Authored with the scene.
    engine::Text* _Title = nullptr;
    engine::Text* _TextCoin = nullptr;
    engine::CanvasGroup* _CoinGroup = nullptr;  // on the coin text's parent
    engine::Image* _Background = nullptr;       // the frame; its outline takes the theme colour
    engine::ScrollRect* _Rect = nullptr;        // the row list
    SecondScrollRectForOptimize* _Forwarder = nullptr;
    engine::GameObject* _ContainerElement = nullptr;  // holds the rows
    engine::Image* _BackgroundSelect = nullptr;       // the highlight
    RowTemplate _RowTemplate;
    float _BottomInset = 0;  // the row layout's bottom padding
    // Shown over the card when every level of the group is done.
    engine::GameObject* _CompletedBadge = nullptr;

    bool Initialisation(int id) override;
    void Select() override;
    void UpdateElement() override;

    void OnSelectElement(ListGroupElement* element);
    void SelectLastElement();
    engine::Routine UnActivateCurrentElementRoutine();
    engine::Routine BackgroundSelectMovingRoutine(float time);
    void ScrollToTop();
    void ScrollToBot();
    void ScrollTo(engine::Vec2 pos);

    engine::GameObject* CoinPosition() const { return _TextCoin ? _TextCoin->gameObject() : nullptr; }
    engine::CanvasGroup* CoinOpacity() const { return _CoinGroup; }
    const std::vector<ListGroupElement*>& ListGroupElements() const { return _listGroupElements; }
    ListGroupElement* CurrentElement() const { return _CurrentElement; }
    bool BackgroundIsMoving() const { return _backgroundIsMoving; }
    void SetBackgroundIsMoving(bool value) { _backgroundIsMoving = value; }
    const std::optional<GroupeLevelsBO>& Groupe() const { return _groupe; }
    // Every shown row is done.
    bool IsCompleted() const;

private:
    engine::Routine InitializationRoutine();
    void CenterScrollRect();
    void MoveBackgroundSelect(ListGroupElement* element, bool asAnimation);
    void ShowHighlight(bool shown);
    void PlaceHighlightAt(const ListGroupElement& row);
    void UpdateScrolling();
    void UpdateCompleted();
    ListGroupElement* RowAt(size_t position);

    std::optional<GroupeLevelsBO> _groupe;
    std::vector<ListGroupElement*> _listGroupElements;
    ListGroupElement* _CurrentElement = nullptr;
    bool _backgroundIsMoving = false;
};

}  // namespace zorvic
