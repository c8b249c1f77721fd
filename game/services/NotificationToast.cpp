/*
 * Queues the notifications the service reports as undelivered and plays them one after another as
 * a fading toast. Update fills the queue each frame and starts a routine for the front item, and
 * _showing keeps the next item waiting until that routine has faded out.
 */
#include "game/services/NotificationToast.h"

#include "game/presentation/AnimationsManager.h"
#include "sdk/Services.h"

namespace zorvic {

void NotificationToast::Start() {
    if (_group) {
        _group->alpha = 0;
        _group->blocksRaycasts = false;
    }
}

void NotificationToast::Update() {
    sdk::INotificationService& service = sdk::Services::Notifications();
    service.Poll();
    for (const sdk::ScheduledNotification& n : service.TakeUndelivered()) _queue.push_back({n.title, n.text});
    if (_showing || _queue.empty()) return;
    Item next = _queue.front();
    _queue.pop_front();
    // The routine takes its strings by value because it runs on after this call has returned and
    // next is gone. With the default times it lasts 0.3 + 4 + 0.3 = 4.6 seconds.
    StartRoutine(ShowRoutine(next.title, next.text));
}

engine::Routine NotificationToast::ShowRoutine(std::string title, std::string text) {
    _showing = true;
    if (_title) _title->SetText(title);
    if (_text) _text->SetText(text);
    co_await AnimationsManager::AlphaLerpeGroupRoutine(_FadeTime, _group, 0, 1);
    co_await engine::WaitSeconds(_ShowTime);
    co_await AnimationsManager::AlphaLerpeGroupRoutine(_FadeTime, _group, 1, 0);
    _showing = false;
}

}  // namespace zorvic
