/*
 * Runs the form where a player types a name and picks an avatar, then asks PlayerManager to create
 * the account. Awake wires the controls and builds one toggle per picture; Activate shows the form
 * and gives the name field the focus once no popup is in the way. Select records the picture in
 * _currentSprite, which both Validate and the highlight frame in Update depend on. Validate starts
 * at most one request at a time, and its routine launches the game or shows an alert.
 */
#include "game/online/CreateAccountView.h"

#include "engine/core/Log.h"
#include "game/online/AvatarPicture.h"
#include "game/online/AvatarsSO.h"
#include "game/online/PlayerManager.h"
#include "game/online/TournamentManager.h"
#include "game/online/UserNameRule.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupManager.h"
#include "game/common/GameRoot.h"
#include "game/common/LocalizationManager.h"
#include "game/tutorial/TutorialManager.h"

namespace zorvic {
namespace {

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

PopupManager* Popups() { return PopupManager::Instance(); }

}  // namespace

// [SECTION] Creation

void CreateAccountView::Awake() {
    if (_validateButton) _validateButton->onClick += [this] { Validate(); };
    engine::Button::OnTap(_closeButton, [] {
        if (GameRoot* gc = GameRoot::Instance()) gc->OpenTournamentPreView();
    });
    if (_inputField) {
        _inputField->characterLimit = static_cast<int>(UserNameRule::kMaxLength);
        // Characters outside the name rule are not taken by the field.
        _inputField->onValueChanged += [this](const std::string& typed) {
            const std::string kept = UserNameRule::Filter(typed);
            // Written back only when the filter removed something, and without notifying, so the
            // handler does not trigger itself.
            if (kept != typed) _inputField->SetTextWithoutNotify(kept);
        };
    }
    BuildToggles();
}

void CreateAccountView::BuildToggles() {
    if (!_avatarsSO || _avatarsSO->Avatars().empty()) {
        engine::Log::Error("No Avatars");
        return;
    }
    if (!_toggleTemplate || !_toggleContainer) return;
    for (const std::string& sprite : _avatarsSO->Avatars()) {
        engine::Toggle* toggle = _toggleTemplate(_toggleContainer);
        if (!toggle) continue;
        engine::GameObject* go = toggle->gameObject();
        go->SetName(sprite);
        AvatarPicture::Build(go, "Picture", _avatarDiameter)->Show(sprite);
        // The handler outlives the loop, so it captures its own copy of the picture name.
        toggle->onValueChanged += [this, sprite](bool value) { Select(value, sprite); };
        toggle->SetGroup(_toggleGroup);
        go->SetActive(true);
    }
}

// [SECTION] Opening

void CreateAccountView::Activate() {
    Show();
    if (!TutorialManager::HasAlreadyPlayCreateAccountTuto()) {
        PopupManager* popups = Popups();
        if (TutorialManager* tutorial = popups ? popups->Tutorial() : nullptr) tutorial->ActivateCreationAccount();
    }
    StartRoutine(FocusRoutine());
}

void CreateAccountView::UnActivate() {
    if (_inputField) _inputField->DeactivateInputField();
    Hide();
}

// Waits a frame, then for as long as a popup is active, the tutorial's included. The view may have
// been closed meanwhile, hence the IsShown test before the field takes the focus.
engine::Routine CreateAccountView::FocusRoutine() {
    co_await engine::NextFrame{};
    co_await engine::WaitWhile([] {
        PopupManager* popups = Popups();
        return popups && popups->ISActif();
    });
    if (IsShown() && _inputField) _inputField->ActivateInputField();
}

// [SECTION] Highlight frame

void CreateAccountView::Update() {
    if (!IsShown() || !_highlightFrame) return;
    // The frame first appears when the name field gets the focus. When the focus leaves, it moves
    // to the avatar area if no picture is chosen yet, otherwise it goes away. _avatarFocus tells
    // which of the two places it surrounds, so it is moved only on a change and not every frame.
    if (_inputField && _inputField->isFocused()) {
        if (!_highlightFrame->activeSelf() || _avatarFocus) {
            _avatarFocus = false;
            MoveFrameOver(_inputField->gameObject());
        }
    } else if (_highlightFrame->activeSelf()) {
        if (_currentSprite) {
            _avatarFocus = false;
            _highlightFrame->SetActive(false);
        } else if (!_avatarFocus) {
            _avatarFocus = true;
            MoveFrameOver(_avatarArea);
        }
    }
}

void CreateAccountView::MoveFrameOver(engine::GameObject* target) {
    if (!target) return;
    engine::RectTransform& frame = _highlightFrame->Transform();
    const engine::Vec2 size = target->Transform().Size();
    // The margin counts on both sides: a 300 by 80 target with a margin of 16 gets a 332 by 112
    // frame.
    frame.SetSize({size.x + 2 * _frameMargin, size.y + 2 * _frameMargin});
    frame.SetPosition(target->Transform().Position());
    _highlightFrame->SetActive(true);
}

void CreateAccountView::Select(bool value, const std::string& sprite) {
    // A toggle going off is ignored, so _currentSprite keeps the last picture switched on. From
    // the first choice on, the group no longer allows having none selected.
    if (!value) return;
    if (_toggleGroup) _toggleGroup->allowSwitchOff = false;
    if (_highlightFrame && _highlightFrame->activeSelf()) _highlightFrame->SetActive(false);
    _currentSprite = sprite;
}

// [SECTION] Validation

void CreateAccountView::Validate() {
    if (_sending) return;
    const std::string name = _inputField ? _inputField->text() : std::string();
    const bool nameOk = !IsBlank(name);
    // Both labels are coloured before the method gives up, so a blank name and a missing avatar
    // are marked by the same tap.
    if (_nameLabel) _nameLabel->color = nameOk ? _labelColor : _missingColor;
    if (!_currentSprite) {
        if (_avatarLabel) _avatarLabel->color = _missingColor;
        return;
    }
    if (_avatarLabel) _avatarLabel->color = _labelColor;
    if (!nameOk) return;
    // Set before the routine starts, so a second tap finds it already on; ValidateRoutine clears
    // it when the answer arrives, success or not.
    _sending = true;
    StartRoutine(ValidateRoutine(name, AvatarsSO::IDAvatar(*_currentSprite)));
}

// An unavailable_username outcome gives "userprofile.error.unavailable"; outcomes without their
// own message end in "unknown".
std::string CreateAccountView::ErrorKey(ResponseBO outcome) {
    const char* tail = outcome == ResponseBO::invalid_username       ? _adressInvalide
                       : outcome == ResponseBO::unavailable_username ? _adressUnavailable
                                                                     : _adressUnknown;
    return std::string(_adresseError) + tail;
}

// The name is taken by value so that the coroutine still owns it after Validate has returned.
engine::Routine CreateAccountView::ValidateRoutine(std::string name, int avatarId) {
    auto outcome = co_await PlayerManager::CreatePLayer(name, avatarId);
    _sending = false;
    if (outcome == ResponseBO::success) {
        TournamentManager* tm = TournamentManager::Instance();
        if (tm && tm->CurrentTournament) tm->CurrentTournament->UseAttempt();
        if (GameRoot* gc = GameRoot::Instance()) gc->LaunchGame();
        co_return;
    }
    PopupManager* popups = Popups();
    if (AlertManager* alert = popups ? popups->Alert() : nullptr)
        alert->Alert(LocalizationManager::GetString(ErrorKey(outcome)), LocalizationManager::GetString("common.ok"));
}

}  // namespace zorvic
