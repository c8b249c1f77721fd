#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdsDesktopSettings.h"

namespace sdk {

// The desktop rewarded video: a full-screen sponsor card with a progress
// bar and a countdown. onFinished runs once when the countdown ends;
// onClosed when the player closes it before that.
class SponsorBreak : public engine::Component {
public:
    std::function<void()> onFinished;
    std::function<void()> onClosed;
    // The countdown holds while the app is paused.
    bool paused = false;

    // Builds the card on this object, counting down from seconds.
    void Build(double seconds, const AdTexts& texts);
    void Update() override;
    // The close button's tap.
    void Close();
    double Remaining() const;

private:
    void Refresh();

    AdTexts texts_;
    double duration_ = 0;
    double elapsed_ = 0;
    bool over_ = false;
    engine::Image* fill_ = nullptr;  // spans the track's first share
    engine::Text* countdown_ = nullptr;
};

}  // namespace sdk
