/*
 * Draws one level row and makes it the level to play when its turn has come. Initialize stores the
 * level and finds its list, then UpdateIcone compares the level's index with the progress index to
 * choose the done, ready or locked look. A ready row selects itself, which hands its list, level
 * and index to LevelManager before listeners are told. The effect routines play these changes of
 * look as short fades and leave the selection alone.
 */
#include "game/home/ListGroupElement.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/content/LevelManager.h"
#include "game/home/HomeSoloManager.h"
#include "game/presentation/AnimationsManager.h"
#include "game/common/LocalizationManager.h"
#include "game/common/StringExtension.h"

namespace zorvic {

namespace {
constexpr float kEffectTime = 0.2f;

int CurrentIndex() { return HomeSoloManager::ProgressIndex(); }
}  // namespace

bool ListGroupElement::Initialize(const LevelBO& level) {
    _level = level;
    // Cleared first, so a row reused for a level without a list doesn't keep the previous one.
    _list.reset();
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return false;
    const LevelsBO& catalogue = lm->GetLevels();
    // Where the levels are played in English, the rows show the English lists.
    auto id = level.ListForLocalyzation(catalogue.FellBackToEnglish()
                                            ? catalogue.PlayLanguage()
                                            : LocalizationManager::GetSystemIsoLanguageWithoutCountry());
    const ListeLevelBO* list = id ? catalogue.GetListFromID(*id) : nullptr;
    if (!list) return false;
    _list = *list;
    if (_TextTitle) _TextTitle->SetText(StringExtension::ToUpper(list->titleShort));
    if (_TextNumber) _TextNumber->SetText(std::to_string(list->answers.size()));
    UpdateIcone();
    return true;
}

// With progress at 7, row 6 is done, row 7 ready and row 8 locked. Once every playable level is
// won, progress is one past the last, so no playable row is ready and none selects itself.
void ListGroupElement::UpdateIcone() {
    if (!_level) return;
    const int i = _level->index;
    const int c = CurrentIndex();
    SetShown(_IconeLock, i > c);
    SetShown(_IconeDone, i < c);
    // The effects fade these icons, and ReadyEffectRoutine leaves the lock at alpha 0. Without
    // this reset a row locked again would show no lock.
    if (_IconeLock) _IconeLock->color = _IconeLock->color.WithAlpha(1);
    if (_IconeDone) _IconeDone->color = _IconeDone->color.WithAlpha(1);
    SetTextColor(i == c ? kReadyColor : _IdleColor);
    if (i == c) Select();
}

void ListGroupElement::Select() {
    ShowReady();
    if (LevelManager* lm = LevelManager::Instance()) {
        lm->CurrentList = _list;
        lm->CurrentLevel = _level;
        if (_level) lm->SetCurrentLevelIndex(_level->index);
    }
    // Comes last, so listeners already find this row's list and level in LevelManager.
    OnSelectAction.Invoke();
}

void ListGroupElement::ShowReady() {
    SetShown(_IconeDone, false);
    SetTextColor(kReadyColor);
}

void ListGroupElement::UnSelect() {
    SetShown(_IconeDone, true);
    SetTextColor(_IdleColor);
}

// Read from the title's colour rather than from the progress, so it stays false while a fade is
// still short of white.
bool ListGroupElement::IsActif() const { return _TextTitle && _TextTitle->color == kReadyColor; }

bool ListGroupElement::IsCurrent() const { return _level && _level->index == CurrentIndex(); }

void ListGroupElement::SetTextColor(engine::Color color) {
    if (_TextTitle) _TextTitle->color = color;
    if (_TextNumber) _TextNumber->color = color;
}

void ListGroupElement::SetShown(engine::Graphic* g, bool shown) {
    if (g) g->gameObject()->SetActive(shown);
}

// [SECTION] Effects

engine::Routine ListGroupElement::DoneEffectRoutine() {
    SetShown(_IconeLock, false);
    SetShown(_IconeDone, true);
    co_await Effect(_IconeDone, 0, 1, kReadyColor, _IdleColor);
}

engine::Routine ListGroupElement::LockEffectRoutine() {
    SetShown(_IconeDone, false);
    SetShown(_IconeLock, true);
    co_await Effect(_IconeLock, 0, 1, kReadyColor, _IdleColor);
}

engine::Routine ListGroupElement::ReadyEffectRoutine() {
    SetShown(_IconeDone, false);
    // The lock stays shown, faded out.
    co_await Effect(_IconeLock, 1, 0, _IdleColor, kReadyColor);
}

engine::Routine ListGroupElement::Effect(engine::Graphic* icon, float iconFrom, float iconTo, engine::Color textFrom,
                                         engine::Color textTo) {
    // All three fades start before the first await, so they overlap and the whole effect takes
    // about 0.2 seconds rather than 0.6.
    engine::RoutineHandle a = StartRoutine(AnimationsManager::AlphaLerpeGraphicsRoutine(kEffectTime, icon, iconFrom, iconTo));
    engine::RoutineHandle b =
        StartRoutine(AnimationsManager::ColorLerpeGraphicsRoutine(kEffectTime, _TextTitle, textFrom, textTo));
    engine::RoutineHandle c =
        StartRoutine(AnimationsManager::ColorLerpeGraphicsRoutine(kEffectTime, _TextNumber, textFrom, textTo));
    co_await a;
    co_await b;
    co_await c;
}

}  // namespace zorvic
