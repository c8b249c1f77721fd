/*
 * Runs the tutorial steps, each an overlay with a text and often a copy of a real control. A step
 * calls Begin, shows its panel, fills the text, copies the control and then names in `_expected`
 * what the player should tap. The tap leads to UnActivate, which closes whichever step is open.
 * Copies made by MakeCopy are tracked beside their sources, so Update can move them after a screen
 * change and DestroyCopies can remove them. Real controls are held by handle because they may
 * vanish while a step is open.
 */
#include "game/tutorial/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/gameplay/Tuile.h"
#include "game/common/GameRoot.h"
#include "game/common/LocalizationManager.h"
#include "game/common/PreferenceKeys.h"
#include "game/store/StoreManager.h"

namespace zorvic {

using engine::GameObject;

namespace {

// Fills {0}, {1} and so on in turn: "{0} of {1}" with "2" and "5" gives "2 of 5". Marks without an
// argument stay. An inserted value is scanned again for later marks, so a {1} inside the first
// argument is replaced too.
std::string Format(std::string pattern, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes after the inserted value, so an argument that contains its own mark
        // cannot loop forever.
        for (size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at + args[i].size()))
            pattern.replace(at, mark.size(), args[i]);
    }
    return pattern;
}

std::string Tr(const std::string& key) { return LocalizationManager::GetString(key); }

std::string Sprite(const std::string& name) { return Format(TutorialManager::_spriteFormat, {name, "0"}); }

std::string Bolded(const std::string& key) {
    return Format(TutorialManager::_boldFormat, {LocalizationManager::GetStringInsideBracketValue(key)});
}

// Like Show below, accepts null, so a step still runs when its panel lacks a piece.
void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void Show(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Copies values relative to the parent, which suits children because their parent has been copied
// already. The top of a copy hangs under another parent and goes through PlaceCopy instead.
void CopyRect(const engine::RectTransform& from, engine::RectTransform& to) {
    to.anchorMin = from.anchorMin;
    to.anchorMax = from.anchorMax;
    to.pivot = from.pivot;
    to.anchoredPosition = from.anchoredPosition;
    to.sizeDelta = from.sizeDelta;
    to.SetLocalEulerAngles(from.LocalEulerAngles());
    to.SetLocalScale(from.LocalScale());
}

// Pictures, texts and opacity only: the copy must not act on its own.
void CopyLooks(const GameObject& from, GameObject& to) {
    // Other components, buttons among them, are left out, so a copied control has no click until
    // MakeCopy adds one.
    for (const auto& c : from.Components()) {
        if (const auto* image = dynamic_cast<const engine::Image*>(c.get())) {
            auto* copy = to.AddComponent<engine::Image>();
            copy->color = image->color;
            copy->raycastTarget = image->raycastTarget;
            copy->sprite = image->sprite;
            copy->preserveAspect = image->preserveAspect;
            copy->cornerRadius = image->cornerRadius;
            copy->outlineWidth = image->outlineWidth;
            copy->outlineColor = image->outlineColor;
            copy->shadow = image->shadow;
            copy->shadowOffset = image->shadowOffset;
            copy->shadowBlur = image->shadowBlur;
            copy->shadowColor = image->shadowColor;
            copy->fillAmount = image->fillAmount;
        } else if (const auto* text = dynamic_cast<const engine::Text*>(c.get())) {
            auto* copy = to.AddComponent<engine::Text>();
            copy->color = text->color;
            copy->SetText(text->text());
            copy->fontSize = text->fontSize;
            copy->bold = text->bold;
            copy->richText = text->richText;
            copy->uppercase = text->uppercase;
            copy->wrap = text->wrap;
            copy->alignment = text->alignment;
            copy->lineSpacing = text->lineSpacing;
            copy->autoSize = text->autoSize;
            copy->minFontSize = text->minFontSize;
            copy->outlineWidth = text->outlineWidth;
            copy->outlineColor = text->outlineColor;
            copy->padding = text->padding;
        } else if (const auto* group = dynamic_cast<const engine::CanvasGroup*>(c.get())) {
            auto* copy = to.AddComponent<engine::CanvasGroup>();
            // Only the opacity is taken; whether the source was interactable or blocked taps is
            // not carried over.
            copy->alpha = group->alpha;
        }
    }
    for (const GameObject* child : from.Children()) {
        GameObject* copy = to.CreateChild(child->name());
        CopyRect(child->Transform(), copy->Transform());
        // Hidden children are copied as hidden, so alternative states of a control do not all
        // appear at once.
        copy->SetActive(child->activeSelf());
        CopyLooks(*child, *copy);
    }
}

}  // namespace

// [SECTION] Stored flags

bool TutorialManager::HasAlreadyShowWrongTile() { return Prefs::GetBool(PrefKey::TutorialWrongTile); }
bool TutorialManager::HasAlreadyShowNoMoreLife() { return Prefs::GetBool(PrefKey::TutorialNoMoreLife); }
bool TutorialManager::HasAlreadyShowTournamentEntry() { return Prefs::GetBool(PrefKey::TutorialTournamentEntry); }
bool TutorialManager::HasAlreadyShowBonusVideo() { return Prefs::GetBool(PrefKey::TutorialBonusVideo); }
// Reads the other way round from the flags above: ActivateTournamentFirstGame sets it to false
// once the step has been shown.
bool TutorialManager::FirstTimePlayingTournament() { return Prefs::GetBool(PrefKey::TutorialFirstTimeTournament); }
bool TutorialManager::HasAlreadyPlayCreateAccountTuto() { return Prefs::GetBool(PrefKey::TutorialCreateAccount); }
int TutorialManager::FirstLevelToAppearTrash() { return Prefs::Get(PrefKey::TutorialTrash); }
void TutorialManager::SetFirstLevelToAppearTrash(int index) { Prefs::Set(PrefKey::TutorialTrash, index); }

// [SECTION] Helpers

std::string TutorialManager::HtmlColor(engine::Color color) {
    // Clamping keeps each channel within two hex digits, so "#" plus six digits and the terminator
    // exactly fill the 8 bytes. A channel of 0.5 gives 127.5, rounded to 128, or "80".
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", channel(color.r), channel(color.g), channel(color.b));
    return buffer;
}

// Makes the copy cover its source on screen although the two have different parents. Size, pivot
// and rotation are taken over, while the scale has to be worked out again for the new parent.
void TutorialManager::PlaceCopy(const GameObject& source, GameObject& copy) {
    engine::RectTransform& t = copy.Transform();
    const engine::RectTransform& s = source.Transform();
    // Both anchors sit on one point, so the copy's size does not stretch with its parent.
    t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.pivot = s.pivot;
    t.SetSize(s.Size());
    const engine::Vec3 lossy = s.LossyScale();
    const engine::Vec3 parentScale = copy.Parent() ? copy.Parent()->Transform().LossyScale() : engine::Vec3{1, 1, 1};
    // Dividing by the parent's scale cancels it: a source seen at 1.5 under a parent at 0.5 needs
    // a local 3. A parent scale of zero falls back to 1 to avoid the division.
    t.SetLocalScale({parentScale.x != 0 ? lossy.x / parentScale.x : 1, parentScale.y != 0 ? lossy.y / parentScale.y : 1,
                     1});
    t.SetLocalEulerAngles(s.LocalEulerAngles());
    // The position is set in world space and last, after the anchors and pivot it depends on.
    t.SetPosition(s.Position());
}

// Gives null without a source or a parent. The copy is not entered in `_copies`, so a direct
// caller has to destroy it, as the first tournament game does.
GameObject* TutorialManager::CopyControl(GameObject* source, GameObject* parent) {
    if (!source || !parent) return nullptr;
    GameObject* copy = parent->CreateChild(source->name() + "Copy");
    PlaceCopy(*source, *copy);
    CopyLooks(*source, *copy);
    // A copy of a half-faded control still shows fully.
    if (auto* group = copy->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
    return copy;
}

// Copies a control and tracks it for Update and DestroyCopies. Without `onTap` the copy is only a
// picture; without a parent it goes under `_root`.
GameObject* TutorialManager::MakeCopy(GameObject* source, GameObject* parent, std::function<void()> onTap) {
    GameObject* copy = CopyControl(source, parent ? parent : _root);
    if (!copy) return nullptr;
    // The two lists are paired by index and must grow and be cleared together.
    _copies.emplace_back(copy);
    _copySources.emplace_back(source);
    // Placed for this screen: only a later change moves it.
    _screenSize = {engine::Screen::Width(), engine::Screen::Height()};
    _replaceFrames = 0;
    if (onTap) {
        // The whole copy catches the tap, even between its pictures.
        if (!copy->GetComponent<engine::Image>()) copy->AddComponent<engine::Image>()->color = {0, 0, 0, 0};
        auto* button = copy->AddComponent<engine::Button>();
        button->onClick += std::move(onTap);
    }
    return copy;
}

void TutorialManager::DestroyCopies() {
    // Copies that are already gone give null from their handle and are skipped.
    for (auto& copy : _copies)
        if (GameObject* go = copy.Get()) go->Destroy();
    _copies.clear();
    _copySources.clear();
}

// A turned phone or a resized window moves the real controls: their copies go
// with them, once the layout has placed them at the new size (the frame after).
// Otherwise a copy stays where its control was when the step began.
void TutorialManager::Update() {
    const std::pair<int, int> screen{engine::Screen::Width(), engine::Screen::Height()};
    if (screen != _screenSize) {
        _screenSize = screen;
        // Two frames: this call places the copies and leaves 1, and the next frame places them
        // again and leaves 0. The second pass picks up the layout at its new size.
        _replaceFrames = 2;
    }
    if (_replaceFrames == 0) return;
    --_replaceFrames;
    for (size_t i = 0; i < _copies.size() && i < _copySources.size(); ++i) {
        GameObject* copy = _copies[i].Get();
        const GameObject* source = _copySources[i].Get();
        // An empty source handle leaves its copy where it is, which the end-of-group step relies
        // on.
        if (copy && source) PlaceCopy(*source, *copy);
    }
}

void TutorialManager::MoveArrowTo(TutorialPanel& panel, GameObject* target) {
    if (!panel.arrow || !target) return;
    // Only across: the arrow keeps its height above the bar.
    engine::Vec3 at = panel.arrow->Transform().Position();
    at.x = target->Transform().Position().x;
    panel.arrow->Transform().SetPosition(at);
}

// Showing and hiding both go through here, so they act on the same object whether or not a bubble
// surrounds the text.
GameObject* TutorialManager::FirstTileShown() const {
    if (_firstTileBubble) return _firstTileBubble;
    return _firstTileText ? _firstTileText->gameObject() : nullptr;
}

// Null means there is nothing to tap now: no step is open, the step has not named a control yet,
// or that control is hidden.
GameObject* TutorialManager::ExpectedTap() const {
    if (!_open) return nullptr;
    if (_expected && _expected->activeInHierarchy()) return _expected;
    return nullptr;
}

// [SECTION] Lifecycle

void TutorialManager::Init() {
    // Call this once: the handlers are added to the buttons, so a second call would run each of
    // them twice. The clue and shuffle panels get no handler here because those steps end with a
    // tap on the copied control.
    ActivateAction += [this] { Show(_root, true); };
    // The steps that use the general panel track no copies, so there is nothing to destroy here.
    if (_general.gotIt) _general.gotIt->onClick += [this] { UnActivate(); };
    if (_life.gotIt) _life.gotIt->onClick += [this] {
        DestroyCopies();
        UnActivate();
    };
    for (TutorialPanel* panel : {&_clueVideo, &_wrongTile, &_noMoreLife, &_endGroup})
        if (panel->gotIt) panel->gotIt->onClick += [this] {
            DestroyCopies();
            UnActivate();
        };
    // Turns the page instead of closing the step. The button hides itself, which leaves the copied
    // trash control as the way on.
    if (_trash.gotIt) _trash.gotIt->onClick += [this] {
        Show(_trash.page1, false);
        Show(_trash.gotIt->gameObject(), false);
        Show(_trash.page2, true);
        // The last copy is the trash control made by ActivateTrash; from here on it is the
        // expected tap.
        if (!_copies.empty()) _expected = _copies.back().Get();
    };
    if (_bonusVideo.gotIt) _bonusVideo.gotIt->onClick += [this] { EndBonusVideo(); };
    if (_tournamentEntry.gotIt) _tournamentEntry.gotIt->onClick += [this] { EnterTournaments(); };
    if (_createAccount.gotIt) _createAccount.gotIt->onClick += [this] { TakeAccountBonus(); };
}

// Has to come first in a step: it clears `_expected`, so a control named earlier would be lost.
// ActivateAction then shows the root through the listener added in Init.
void TutorialManager::Begin(const char* step) {
    // A trace to find a step in a long recorded run.
    engine::Log::Info(std::string("Tutorial: ") + step + " at frame " + std::to_string(engine::Time::frameCount()));
    _open = true;
    _expected = nullptr;
    ActivateAction.Invoke();
}

void TutorialManager::ShowPanel(TutorialPanel& panel) {
    Show(panel.root, true);
    // The button is shown again each time because the trash step hides its own when the page
    // turns.
    if (panel.gotIt) Show(panel.gotIt->gameObject(), true);
}

// Closes any step by hiding all the panels, so callers need not say which one was open. It does
// not remove tracked copies; handlers of steps that have them call DestroyCopies first.
void TutorialManager::UnActivate() {
    _open = false;
    _expected = nullptr;
    UnActivateAction.Invoke();
    for (TutorialPanel* panel : {&_general, &_life, &_clue, &_clueVideo, &_noMoreLife, &_trash, &_endGroup, &_wrongTile,
                                 &_shuffle, &_bonusVideo, &_tournamentEntry, &_tournamentFirstGame, &_createAccount})
        Show(panel->root, false);
    Show(FirstTileShown(), false);
    // A cleanup left by one step, run once and then dropped so that the next step does not repeat
    // it.
    if (TemporaryUnactivateAction) {
        TemporaryUnactivateAction();
        TemporaryUnactivateAction = nullptr;
    }
}

engine::Routine TutorialManager::AWaiter(float sec, std::function<void()> action) {
    co_await engine::WaitSeconds(sec);
    if (action) action();
}

// [SECTION] Steps

void TutorialManager::ActivateTouchFirstTileTutorial(Tuile* tuile, engine::Text* Title, engine::Color color) {
    if (!tuile) return;
    Begin("first tile");
    // The inner Format colours the tile's text, and the outer one places the result in the
    // translated sentence.
    SetText(_firstTileText, Format(Tr(_FormatTouchFirstTileAdresse), {Format(_colorFormat, {HtmlColor(color), tuile->Text()})}));
    Show(FirstTileShown(), true);
    if (Title) MakeCopy(Title->gameObject(), _root, {});
    StartRoutine(FirstTileCopyRoutine(engine::Handle<Tuile>(tuile)));
}

// The grid is still popping its tiles in: copy the tile once it has its size.
engine::Routine TutorialManager::FirstTileCopyRoutine(engine::Handle<Tuile> real) {
    // Bounds the wait, so a tile that never reaches its grid scale is still copied once the limit
    // has passed.
    const double until = engine::Time::Now() + kSettleLimit;
    // Pointers only in the predicate: g++ 12 may destroy a coroutine's
    // temporaries twice, which captured copies would not survive.
    const engine::Handle<Tuile>* watched = &real;
    const double* deadline = &until;
    co_await engine::WaitUntil([watched, deadline] {
        const Tuile* t = watched->Get();
        // The wait ends when the tile is gone, when time is up, or when both axes are within 0.01
        // of the grid scale: for a target of 0.8, 0.795 passes and 0.78 does not.
        if (!t || engine::Time::Now() >= *deadline) return true;
        const engine::Vec3 scale = t->Rect().LocalScale();
        return std::abs(scale.x - t->ScaleGrid.x) < 0.01f && std::abs(scale.y - t->ScaleGrid.y) < 0.01f;
    });
    Tuile* tuile = real.Get();
    // The tile may have been destroyed, or the step closed, during the wait; a copy made now would
    // have no step to remove it.
    if (!tuile || !_open) co_return;
    _expected = MakeCopy(tuile->gameObject(), _root, [this, real] {
        DestroyCopies();
        UnActivate();
        // The real tile acts after the step is closed. In the other order, a step opened by that
        // action would be closed at once by UnActivate.
        if (Tuile* t = real.Get()) t->ActionOnClick.Invoke();
    });
}

void TutorialManager::ActivateGameGoal(const std::string& answer, engine::Color color) {
    Begin("game goal");
    // The suffix is joined before formatting, so marks inside it are filled as well.
    const std::string pattern = Tr(_FormatGameGoalAdresse) + _gameGoalSuffix;
    SetText(_TextGeneral, Format(pattern, {Format(_colorFormat, {HtmlColor(color), answer})}));
    _gameGoalDone = true;
    ShowPanel(_general);
    _expected = _general.gotIt ? _general.gotIt->gameObject() : nullptr;
}

void TutorialManager::ActivateLifeCounter(GameObject* heart) {
    Begin("lives");
    ShowPanel(_life);
    SetText(_life.text, Format(_lifeCounterFormat, {Tr(_FormatLifecounterTitleAdresse), Tr(_FormatLifecounterMessageAdresse)}));
    // The heart is copied under the panel's root, so it shows with the panel. It has no tap of its
    // own: the step ends with the panel's button.
    MakeCopy(heart, _life.root, {});
    _expected = _life.gotIt ? _life.gotIt->gameObject() : nullptr;
}

void TutorialManager::ActivateClue(engine::Button* clue) {
    if (!clue) return;
    Begin("clue");
    ShowPanel(_clue);
    SetText(_clue.text, Format(Tr(_AdresseClueJokerMessage), {Sprite(_NameSpriteClue)}));
    engine::Handle<engine::Button> real(clue);
    // The copy passes the tap on to the real clue button, after the step has been taken down. The
    // handle is checked at that moment because the button may be gone by then.
    _expected = MakeCopy(clue->gameObject(), _clue.root, [this, real] {
        DestroyCopies();
        UnActivate();
        if (engine::Button* b = real.Get()) b->onClick.Invoke();
    });
}

// Unlike the plain clue step, this one can also be closed with the panel's own button, which
// leaves the real clue button unpressed.
void TutorialManager::ActivateClueVideo(engine::Button* clue) {
    if (!clue) return;
    Begin("video clue");
    ShowPanel(_clueVideo);
    SetText(_clueVideo.text, Format(Tr(_AdresseClueJokerMessageVideo), {Sprite(_NameSpriteClueVideo)}));
    engine::Handle<engine::Button> real(clue);
    _expected = MakeCopy(clue->gameObject(), _clueVideo.root, [this, real] {
        DestroyCopies();
        UnActivate();
        if (engine::Button* b = real.Get()) b->onClick.Invoke();
    });
}

void TutorialManager::ActivateWrongTile(Tuile* wrongtile) {
    Begin("wrong tile");
    ShowPanel(_wrongTile);
    SetText(_wrongTile.text, Format(_lifeCounterFormat, {Tr(_AdresseWrongTileTitle), Tr(_AdresseWrongTileMessage)}));
    if (wrongtile) MakeCopy(wrongtile->gameObject(), _root, {});
    // Stored as soon as the step is shown, not when it is dismissed. The method does not test the
    // flag itself, so callers ask HasAlreadyShowWrongTile first.
    Prefs::SetBool(PrefKey::TutorialWrongTile, true);
    _expected = _wrongTile.gotIt ? _wrongTile.gotIt->gameObject() : nullptr;
}

void TutorialManager::ActivateNoMoreLife(GameObject* heart) {
    Begin("last life");
    ShowPanel(_noMoreLife);
    SetText(_noMoreLife.text, Format(_lifeCounterFormat, {Tr(_AdresseNoMoreLifeTitle), Tr(_AdresseNoMoreLifeMessage)}));
    MakeCopy(heart, _noMoreLife.root, {});
    // As for the wrong tile, the flag is written on showing and left to the caller to check.
    Prefs::SetBool(PrefKey::TutorialNoMoreLife, true);
    _expected = _noMoreLife.gotIt ? _noMoreLife.gotIt->gameObject() : nullptr;
}

// Runs in two pages: the first ends with the panel's button, whose handler in Init shows the
// second, and the second ends with a tap on the copied control.
void TutorialManager::ActivateTrash(engine::Button* trash) {
    if (!trash) return;
    Begin("trash");
    ShowPanel(_trash);
    Show(_trash.page1, true);
    Show(_trash.page2, false);
    MoveArrowTo(_trash, trash->gameObject());
    SetText(_trash.text, Format(Tr(_AdresseTrashMessage1), {Bolded(_AdresseTrashMessage1)}));
    SetText(_trash.text2, Format(Tr(_AdresseTrashMessage2), {Sprite(_NameSpriteTrash)}));
    engine::Handle<engine::Button> real(trash);
    // Cleared for each run, so a wait left over from an earlier one cannot block the new copy's
    // tap.
    _trashWaiting = false;
    MakeCopy(trash->gameObject(), _trash.root, [this, real] {
        // One wait however often the copy is tapped.
        if (_trashWaiting) return;
        _trashWaiting = true;
        StartRoutine(AWaiter(kTrashWait, [this, real] {
            _trashWaiting = false;
            // The button is looked up again after the wait, since it may have been destroyed
            // meanwhile.
            if (engine::Button* b = real.Get()) b->onClick.Invoke();
            DestroyCopies();
            UnActivate();
        }));
    });
    // The copy exists already, but the first page asks for the panel's button; Init's handler
    // moves `_expected` to the copy later.
    _expected = _trash.gotIt ? _trash.gotIt->gameObject() : nullptr;
}

void TutorialManager::ActivateShuffle(engine::Button* shuffle) {
    if (!shuffle) return;
    Begin("magnifier");
    ShowPanel(_shuffle);
    MoveArrowTo(_shuffle, shuffle->gameObject());
    SetText(_shuffle.text, Format(Tr(_AdresseShuffleMessage), {Sprite(_NameSpriteShuffle)}));
    engine::Handle<engine::Button> real(shuffle);
    // The step ends through this copy, which closes it before pressing the real button.
    _expected = MakeCopy(shuffle->gameObject(), _shuffle.root, [this, real] {
        DestroyCopies();
        UnActivate();
        if (engine::Button* b = real.Get()) b->onClick.Invoke();
    });
}

void TutorialManager::ActivateEndGroup(GameObject* coin) {
    Begin("end of group");
    ShowPanel(_endGroup);
    SetText(_endGroup.text, Tr(_AdresseEndGroupMessage));
    if (GameObject* copy = MakeCopy(coin, _endGroup.slot ? _endGroup.slot : _endGroup.root, {})) {
        // Out of its card: centred in the panel's slot, its text white on the dark.
        if (_endGroup.slot) {
            copy->Transform().SetLocalPosition({0, 0, 0});
            // The entry is emptied rather than removed, which keeps both lists aligned while
            // Update skips the pair.
            _copySources.back() = nullptr;  // it stays in the slot
        }
        std::vector<engine::Text*> texts;
        copy->GetComponentsInChildren<engine::Text>(texts, true);
        for (engine::Text* text : texts) text->color = {1, 1, 1, 1};
    }
    _expected = _endGroup.gotIt ? _endGroup.gotIt->gameObject() : nullptr;
}

// Moves the real button into the panel instead of copying it, so its own click handlers keep
// working. The step can end in three ways: the panel's button, the moved button, or the watch
// seeing it fade or disappear. All three lead to EndBonusVideo.
void TutorialManager::ActivateBonusVideo(GameObject* button) {
    if (!button) return;
    Begin("bonus video");
    ShowPanel(_bonusVideo);
    SetText(_bonusVideo.text, Tr(_AdresseBonusVideoMessage));
    _movedButton = button;
    // Parent, order among siblings and local position are what EndBonusVideo needs to put the
    // button back.
    _movedParent = button->Parent();
    _movedSibling = button->SiblingIndex();
    _movedPosition = button->Transform().LocalPosition();
    button->SetParent(_bonusVideo.root, true);
    button->SetAsLastSibling();
    if (auto* group = button->GetComponent<engine::CanvasGroup>()) {
        // Full opacity is also what the watch compares against: a button still half faded would
        // end the step on the next frame.
        group->alpha = 1;
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    if (auto* real = button->GetComponent<engine::Button>()) {
        real->interactable = true;
        // The token lets EndBonusVideo take away just this handler and leave the button's others
        // in place.
        _movedTapToken = real->onClick.Add([this] { EndBonusVideo(); });
        _movedHasTap = true;
    }
    _watch = StartRoutine(BonusVideoWatch(button));
    Prefs::SetBool(PrefKey::TutorialBonusVideo, true);
    _expected = _bonusVideo.gotIt ? _bonusVideo.gotIt->gameObject() : nullptr;
}

engine::Routine TutorialManager::BonusVideoWatch(GameObject* button) {
    engine::Handle<GameObject> watched(button);
    for (;;) {
        co_await engine::NextFrame{};
        GameObject* go = watched.Get();
        if (!go) break;
        const auto* group = go->GetComponent<engine::CanvasGroup>();
        // The win view has started to hide it.
        if (group && group->alpha != 1) break;
    }
    // The handle is dropped first, so EndBonusVideo does not try to stop the routine that is
    // calling it.
    _watch = {};
    EndBonusVideo();
}

void TutorialManager::EndBonusVideo() {
    GameObject* button = _movedButton.Get();
    // Makes a repeated call harmless once the button has been returned. If the button was
    // destroyed, the remembered parent still lets the call through, so the step gets closed.
    if (!button && !_movedParent) return;
    // Not from inside the watch itself: it ends on its own.
    if (!_watch.IsDone()) StopRoutine(_watch);
    _watch = {};
    _movedButton.Reset();
    if (button) {
        if (auto* real = button->GetComponent<engine::Button>(); real && _movedHasTap) {
            // Not from inside its own click: the list is being walked.
            const size_t token = _movedTapToken;
            real->onClick.Remove(token);
        }
        if (_movedParent) {
            // The parent comes first, because the sibling index and the local position only have
            // meaning under it.
            button->SetParent(_movedParent, false);
            button->SetSiblingIndex(_movedSibling);
            button->Transform().SetLocalPosition(_movedPosition);
        }
    }
    _movedParent = nullptr;
    _movedHasTap = false;
    UnActivate();
}

void TutorialManager::ActivateTournamentEntry() {
    // Tests its own flag, so callers may ask for it every time.
    if (HasAlreadyShowTournamentEntry()) return;
    Begin("tournament entry");
    ShowPanel(_tournamentEntry);
    if (_tournamentEntrySuperlatif) {
        _UsefulImageList.RandomSuperlatif().ApplyTo(*_tournamentEntrySuperlatif);
        // Dressed transparent for a fade-in; here it shows at once.
        _tournamentEntrySuperlatif->color.a = 1;
    }
    SetText(_tournamentEntry.text, Format(Tr(_AdresseTournamentEntryMessage), {Bolded(_AdresseTournamentEntryMessage)}));
    Prefs::SetBool(PrefKey::TutorialTournamentEntry, true);
    _expected = _tournamentEntry.gotIt ? _tournamentEntry.gotIt->gameObject() : nullptr;
}

void TutorialManager::EnterTournaments() {
    // Closes this step before opening the tournaments, so a step started by that screen is not
    // shut by this call.
    UnActivate();
    if (GameRoot* controller = GameRoot::Instance()) controller->OpenTournamentHome();
}

// Shows two panels at once: the general one carries the text and the button, while the tournament
// one holds the copied timer.
void TutorialManager::ActivateTournamentFirstGame(engine::Text* chrono) {
    Begin("first tournament game");
    ShowPanel(_tournamentFirstGame);
    ShowPanel(_general);
    const bool french = LocalizationManager::GetSystemIsoLanguageWithoutCountry() == "fr";
    // These texts do not come from the translation table: French has its own, and every other
    // language gets the English one.
    SetText(_TextGeneral, french ? _chronoTextFR : _chronoTextEN);
    if (chrono) {
        // The badge that holds the text, so the copy reads as the real display.
        GameObject* display = chrono->gameObject()->Parent() ? chrono->gameObject()->Parent() : chrono->gameObject();
        GameObject* parent = _tournamentFirstGame.slot ? _tournamentFirstGame.slot : _tournamentFirstGame.root;
        engine::Handle<GameObject> copy(CopyControl(display, parent ? parent : _root));
        // The general panel's button does not call DestroyCopies, so the timer's copy is removed
        // by this one-time cleanup in UnActivate. Not being tracked, it is not moved by Update
        // either.
        TemporaryUnactivateAction = [copy] {
            if (GameObject* go = copy.Get()) go->Destroy();
        };
    }
    Prefs::SetBool(PrefKey::TutorialFirstTimeTournament, false);
    _expected = _general.gotIt ? _general.gotIt->gameObject() : nullptr;
}

void TutorialManager::ActivateCreationAccount() {
    // The welcome coins are paid once, whoever asks again.
    if (HasAlreadyPlayCreateAccountTuto()) return;
    Begin("account creation");
    ShowPanel(_createAccount);
    const std::string bonus = std::to_string(kCreateAccountBonus);
    SetText(_createAccount.text, Format(Tr(_AdressCreateAccount), {Bolded(_AdressCreateAccount), bonus}));
    SetText(_createAccountBonus, bonus);
    // Arms the button for this showing; TakeAccountBonus disarms it on the first tap.
    _accountBonusTaken = false;
    if (_createAccount.gotIt) _createAccount.gotIt->interactable = true;
    Prefs::SetBool(PrefKey::TutorialCreateAccount, true);
    _expected = _createAccount.gotIt ? _createAccount.gotIt->gameObject() : nullptr;
}

void TutorialManager::TakeAccountBonus() {
    // Disabling the button is not relied on alone: a second call returns here, before any coins
    // are added.
    if (_accountBonusTaken) return;
    _accountBonusTaken = true;
    if (_createAccount.gotIt) _createAccount.gotIt->interactable = false;
    // Nothing more to tap: the step ends with the coin flight.
    _expected = nullptr;
    StoreManager* store = StoreManager::Instance();
    // Without a store no coins can be given, and no flight would end the step, so it is closed
    // right away.
    if (!store) {
        UnActivate();
        return;
    }
    // The coins start from the bonus figure if there is one, else from the panel, else from the
    // origin.
    const GameObject* from = _createAccountBonus ? _createAccountBonus->gameObject() : _createAccount.root;
    const engine::Vec3 start = from ? from->Transform().Position() : engine::Vec3{0, 0, 0};
    // The flight runs on the store, which may outlast this object, so the end callback holds a
    // handle instead of `this`.
    engine::Handle<TutorialManager> self(this);
    store->AddOrUsePiecesWithAnimation(kCreateAccountBonus, start, [self] {
        if (TutorialManager* tuto = self.Get()) tuto->UnActivate();
    });
}

// Stores no flag, so it can be shown as often as it is asked for; `lvl` fills {0} in the message.
void TutorialManager::ActivateLockTournament(int lvl) {
    Begin("locked tournaments");
    ShowPanel(_general);
    SetText(_TextGeneral, Format(Tr(_AdressLockTournament), {std::to_string(lvl)}));
    _expected = _general.gotIt ? _general.gotIt->gameObject() : nullptr;
}

}  // namespace zorvic
