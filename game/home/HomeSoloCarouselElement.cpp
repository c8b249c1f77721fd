/*
 * Fills a card with one level group and keeps its highlight, scroll position and completed badge
 * in step with the player's progress. Initialisation fills the rows at once, then a routine waits
 * two frames before it scrolls and places the highlight. _CurrentElement ties the parts together:
 * the highlight follows it, the list centres on it and Select plays it. Progress comes from
 * HomeSoloManager, whose ChangeGroupe flag holds back selection and badge while a finished group
 * waits for its celebration. Rows are reused between groups, so loops over them skip the inactive
 * ones.
 */
#include "game/home/HomeSoloCarouselElement.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/content/LevelManager.h"
#include "game/home/HomeSoloManager.h"
#include "game/presentation/AnimationsManager.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {

namespace {
constexpr float kGlideTime = 0.3f;
constexpr float kHighlightFadeTime = 0.2f;
}  // namespace

// [SECTION] Filling

ListGroupElement* HomeSoloCarouselElement::RowAt(size_t position) {
    // Initialisation asks for positions in order from 0, so a missing row is the next one and
    // push_back puts it at the position asked for. Null means that no row can be made, and filling
    // stops there.
    if (position < _listGroupElements.size()) return _listGroupElements[position];
    if (!_RowTemplate || !_ContainerElement) return nullptr;
    ListGroupElement* row = _RowTemplate(_ContainerElement);
    // Rows are reused by every group the card shows: one subscription each.
    row->OnSelectAction += [this, row] { OnSelectElement(row); };
    _listGroupElements.push_back(row);
    return row;
}

bool HomeSoloCarouselElement::Initialisation(int id) {
    AbstractCarouselElement::Initialisation(id);
    // Rows are reused, so a pointer kept from the previous group would now stand for a level of
    // the new one.
    _CurrentElement = nullptr;
    gameObject()->SetActive(true);
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return false;
    const auto& groups = lm->GetLevels().levels();
    // Negative ids are refused before the cast to size_t, which would turn them into huge
    // positions.
    if (id < 0 || id >= static_cast<int>(groups.size())) return false;
    // The card holds its own copy of the group, and the rows, title and coins below are filled
    // from that copy.
    _groupe = groups[static_cast<size_t>(id)];

    const engine::Color theme = _groupe->theme ? _groupe->theme->Color() : engine::Color{1, 0.63f, 0, 1};
    if (_BackgroundSelect) _BackgroundSelect->color = theme;
    if (_Background) _Background->outlineColor = theme;
    ShowHighlight(false);
    if (_Title) {
        _Title->color = theme;
        // Where the levels are played in English, so are their names.
        const LevelsBO& catalogue = lm->GetLevels();
        const std::string code =
            catalogue.FellBackToEnglish() ? catalogue.PlayLanguage() : LocalizationManager::GetSystemIsoLanguage(false);
        _Title->SetText(_groupe->NameForLocalyzation(code).value_or(""));
    }
    if (_TextCoin) _TextCoin->SetText("+ " + std::to_string(_groupe->freeCoinCount));
    // The celebration fades the coins to 0, so a card filled again must restore them.
    if (_CoinGroup) _CoinGroup->alpha = 1;

    // Once every level is won this is one past the last index, so no row matches and
    // _CurrentElement stays null.
    const int current = HomeSoloManager::ProgressIndex();
    size_t p = 0;
    for (const LevelBO& level : _groupe->levels) {
        ListGroupElement* row = RowAt(p++);
        if (!row) break;
        if (row->Initialize(level)) {
            row->gameObject()->SetActive(true);
            if (level.index == current) _CurrentElement = row;
        } else {
            row->gameObject()->SetActive(false);
        }
    }
    // Rows left from a longer group are hidden, not destroyed: after 8 levels, a group of 5 hides
    // positions 5 to 7.
    for (; p < _listGroupElements.size(); ++p) _listGroupElements[p]->gameObject()->SetActive(false);
    UpdateCompleted();
    StartRoutine(InitializationRoutine());
    return true;
}

engine::Routine HomeSoloCarouselElement::InitializationRoutine() {
    ShowHighlight(false);
    co_await engine::NextFrame{};
    ScrollToTop();
    co_await engine::NextFrame{};
    if (_CurrentElement) {
        CenterScrollRect();
        PlaceHighlightAt(*_CurrentElement);
        // With a celebration pending, the highlight is placed but stays hidden and no level is
        // selected; HomeSoloManager's celebration takes over from there.
        if (!HomeSoloManager::ChangeGroupe()) {
            _CurrentElement->Select();
            ShowHighlight(true);
        }
    }
    UpdateScrolling();
}

void HomeSoloCarouselElement::UpdateScrolling() {
    if (!_Rect || !_Rect->content) return;
    const engine::RectTransform& view = _Rect->viewport ? *_Rect->viewport : _Rect->transform();
    // The bottom padding does not count as content. With a 600 high view and 40 of padding, 620 of
    // content leaves 580 and scrolling is off, while 650 leaves 610 and it is on. The forwarder
    // follows the same switch.
    const bool overflows = view.Size().y <= _Rect->content->Size().y - _BottomInset;
    _Rect->SetEnabled(overflows);
    if (_Forwarder) _Forwarder->SetEnabled(overflows);
}

bool HomeSoloCarouselElement::IsCompleted() const {
    // Levels without a list in the device language have no row and do not count.
    const int current = HomeSoloManager::ProgressIndex();
    // A card without a visible row is not complete, although no row speaks against it.
    bool any = false;
    for (const ListGroupElement* row : _listGroupElements) {
        if (!row->gameObject()->activeSelf() || !row->Level()) continue;
        // At progress 7, rows 4 to 6 are done and a row 7 is not. The last group can pass only
        // because ProgressIndex goes one past the last level once that is won.
        if (row->Level()->index >= current) return false;
        any = true;
    }
    return any;
}

void HomeSoloCarouselElement::UpdateCompleted() {
    // A group whose coins are still to be paid keeps showing them.
    const int won = HomeSoloManager::ProgressIndex() - 1;
    // The level won last tells which group is waiting for its coins: at progress 11 that is level
    // 10. Groups without that level can show their badge even while the flag is set.
    const bool unpaid = HomeSoloManager::ChangeGroupe() && _groupe &&
                        std::any_of(_groupe->levels.begin(), _groupe->levels.end(),
                                    [won](const LevelBO& l) { return l.index == won; });
    const bool done = IsCompleted() && !unpaid;
    if (_CompletedBadge) _CompletedBadge->SetActive(done);
    if (_CoinGroup && _CoinGroup->gameObject()) _CoinGroup->gameObject()->SetActive(!done);
}

// [SECTION] Selection

void HomeSoloCarouselElement::Select() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    // The group is set in either case; when no row is current, the list to play is cleared so that
    // none from another card stays behind.
    lm->CurrentGroupe = _groupe;
    // A finished group's last row may carry the highlight during its
    // celebration; it is never made the level to play, so progress never
    // goes back.
    if (_CurrentElement && _CurrentElement->IsCurrent())
        _CurrentElement->Select();
    else
        lm->CurrentList.reset();
}

void HomeSoloCarouselElement::OnSelectElement(ListGroupElement* element) {
    // The highlight jumps without a glide. This runs from the row's own OnSelectAction, so it must
    // not select the row again.
    MoveBackgroundSelect(element, false);
    if (LevelManager* lm = LevelManager::Instance()) lm->CurrentGroupe = _groupe;
}

void HomeSoloCarouselElement::SelectLastElement() {
    // The row looks ready for its done effect, but is not selected: that
    // would set the progress back to its level.
    ListGroupElement* last = nullptr;
    for (ListGroupElement* row : _listGroupElements)
        if (row->gameObject()->activeSelf()) last = row;
    if (!last) return;
    MoveBackgroundSelect(last, false);
    last->ShowReady();
    if (LevelManager* lm = LevelManager::Instance()) lm->CurrentGroupe = _groupe;
}

void HomeSoloCarouselElement::UpdateElement() {
    ListGroupElement* wasReady = nullptr;
    ListGroupElement* current = nullptr;
    for (ListGroupElement* row : _listGroupElements) {
        if (!row->gameObject()->activeSelf()) continue;
        // Rows still show their old look here, so the ready row and the current row can differ:
        // after level 4 is won, wasReady is row 4 and current is row 5.
        if (!wasReady && row->IsActif()) wasReady = row;
        if (!current && row->IsCurrent()) current = row;
    }
    // With one of the two missing there is nothing to glide between: the icons are refreshed, and
    // since _CurrentElement is null, centring only scrolls to the top.
    if (!wasReady || !current) {
        ShowHighlight(false);
        _CurrentElement = nullptr;
        for (ListGroupElement* row : _listGroupElements)
            if (row->gameObject()->activeSelf()) row->UpdateIcone();
        CenterScrollRect();
        UpdateCompleted();
        return;
    }
    if (wasReady != current) {
        MoveBackgroundSelect(current, true);
        StartRoutine(wasReady->DoneEffectRoutine());
        StartRoutine(current->ReadyEffectRoutine());
    }
    // MoveBackgroundSelect has already set _CurrentElement to the new row, so the list centres on
    // it while the highlight is still gliding.
    CenterScrollRect();
    UpdateCompleted();
}

// [SECTION] Highlight

void HomeSoloCarouselElement::ShowHighlight(bool shown) {
    if (!_BackgroundSelect) return;
    _BackgroundSelect->gameObject()->SetActive(shown);
    // Undoes the fade of UnActivateCurrentElementRoutine, which leaves the highlight at alpha 0.
    if (shown) _BackgroundSelect->color = _BackgroundSelect->color.WithAlpha(1);
}

void HomeSoloCarouselElement::PlaceHighlightAt(const ListGroupElement& row) {
    if (!_BackgroundSelect) return;
    engine::RectTransform& t = _BackgroundSelect->transform();
    t.SetPosition(row.Rect().Position());
}

void HomeSoloCarouselElement::MoveBackgroundSelect(ListGroupElement* element, bool asAnimation) {
    ShowHighlight(true);
    _CurrentElement = element;
    // A glide already under way picks up the new _CurrentElement by itself; a second one would
    // fight over the position.
    if (!element || _backgroundIsMoving) return;
    // The glide needs a running component; on an inactive card the highlight is put in place
    // directly.
    if (IsActiveAndEnabled() && asAnimation)
        StartRoutine(BackgroundSelectMovingRoutine(kGlideTime));
    else
        PlaceHighlightAt(*element);
}

engine::Routine HomeSoloCarouselElement::BackgroundSelectMovingRoutine(float time) {
    _backgroundIsMoving = true;
    engine::RectTransform& highlight = _BackgroundSelect->transform();
    const engine::Vec3 start = highlight.Position();
    const double startTime = engine::Time::Now();
    co_await engine::NextFrame{};
    float fraction = 0;
    while (fraction < 0.99f && _CurrentElement) {
        fraction = static_cast<float>((engine::Time::Now() - startTime) / time);
        // Read anew every frame, since the current row may change and scrolling may move it during
        // the glide.
        const engine::Vec3 target = _CurrentElement->Rect().Position();
        highlight.SetPosition(engine::Lerp(start, target, engine::Clamp01(fraction)));
        // At 0.99 the glide counts as finished and ends in the same frame: with 0.3 s that is the
        // first frame from 0.297 s on. The clamp keeps a late frame from overshooting the row.
        if (fraction < 0.99f) co_await engine::NextFrame{};
    }
    _backgroundIsMoving = false;
}

engine::Routine HomeSoloCarouselElement::UnActivateCurrentElementRoutine() {
    const bool highlighted = _BackgroundSelect && _BackgroundSelect->gameObject()->activeSelf();
    // The fade runs beside the row's done effect and only the effect is awaited, so a caller that
    // awaits this routine waits for the effect.
    if (highlighted)
        StartRoutine(AnimationsManager::AlphaLerpeGraphicsRoutine(kHighlightFadeTime, _BackgroundSelect, 1, 0));
    if (_CurrentElement) co_await _CurrentElement->DoneEffectRoutine();
    // Hidden once faded out, so the row's done look shows on the plain card.
    ShowHighlight(false);
    UpdateCompleted();
}

// [SECTION] Scrolling

void HomeSoloCarouselElement::ScrollToTop() { ScrollTo({0, 1}); }
void HomeSoloCarouselElement::ScrollToBot() { ScrollTo({0, 0}); }

void HomeSoloCarouselElement::ScrollTo(engine::Vec2 pos) {
    engine::Log::Info("ScrollTo " + std::to_string(pos.x) + ", " + std::to_string(pos.y));
    if (_Rect) _Rect->SetNormalizedPosition(pos);
}

void HomeSoloCarouselElement::CenterScrollRect() {
    ScrollToTop();
    if (!_CurrentElement || !_Rect || !_Rect->content) return;
    const float y = _CurrentElement->Rect().LocalPosition().y;
    engine::Log::Info("_CurrentElement.transform.localPosition.y ===> " + std::to_string(y));
    // The ready row in the middle of the viewport, as far as the ends allow.
    const engine::RectTransform& view = _Rect->viewport ? *_Rect->viewport : _Rect->transform();
    const float hidden = _Rect->content->Size().y - view.Size().y;
    // Row positions go negative downwards, so 0 or more needs no scrolling. Leaving when nothing
    // is hidden also keeps the clamp's bounds in order and avoids dividing by zero.
    if (hidden <= 0 || y >= 0) return;
    const float offset = std::clamp(-y - view.Size().y / 2, 0.0f, hidden);
    // Position 1 is the top and 0 the bottom. With 1000 of content in a 400 high view, 600 are
    // hidden: a row at -500 gives offset 300 and position 0.5, one at -100 stays at 1, and one at
    // -950 is clamped to 600 and gives 0.
    ScrollTo({0, 1 - offset / hidden});
}

}  // namespace zorvic
