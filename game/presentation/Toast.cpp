/*
 * Runs one fade-in, hold and fade-out at a time on a shared pill.
 */
#include "game/presentation/Toast.h"

#include "engine/core/GameObject.h"
#include "game/presentation/AnimationsManager.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {

void Toast::ShowKey(const std::string& path) {
    if (Toast* toast = Instance()) toast->Show(LocalizationManager::GetString(path));
}

void Toast::Show(const std::string& text) {
    if (!_Pill || !_Text) return;
    _Text->SetText(text);
    _Pill->SetActive(true);
    // Otherwise the older routine would fade out and hide the newer message early.
    if (_showing.IsValid()) StopRoutine(_showing);
    _showing = StartRoutine(ShowRoutine());
}

engine::Routine Toast::ShowRoutine() {
    engine::Handle<engine::CanvasGroup> group(_Group);
    // Starts from the current alpha, so a message replaced at 0.4 rises from there without a jump.
    co_await AnimationsManager::AlphaLerpeGroupRoutine(_FadeTime, group, _Group ? _Group->alpha : 1.0f, 1);
    co_await engine::WaitSeconds(_HoldTime);
    co_await AnimationsManager::AlphaLerpeGroupRoutine(_FadeTime, group, 1, 0);
    _Pill->SetActive(false);
}

}  // namespace zorvic
