/*
 * Shows a countdown face while the video offer is hidden, rewriting its text only when the
 * remaining second changes.
 */
#include "game/store/VideoCooldown.h"

#include <cstdio>

#include "engine/ui/Text.h"
#include "game/common/LocalizationManager.h"
#include "game/store/VideoInApp.h"

namespace zorvic {

// Hours do not wrap into days: 3725 gives "1:02:05" and 86400 gives "24:00:00". A negative count
// reads as zero.
std::string VideoCooldown::Clock(long long seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

void VideoCooldown::Update() {
    const bool waiting = _Video && !_Video->IsShown();
    if (_Face && _Face->activeSelf() != waiting) _Face->SetActive(waiting);
    if (!waiting || !_Text) return;
    const long long left = _Video->SecondsLeft();
    if (left == shown_) return;
    shown_ = left;
    std::string text = LocalizationManager::GetString("shop.video-back-in");
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, Clock(left));
    _Text->SetText(text);
}

}  // namespace zorvic
