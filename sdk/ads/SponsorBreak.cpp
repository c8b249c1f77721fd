/*
 * Runs a timed sponsor card that ends in exactly one of two ways: Update reaches the duration and
 * calls onFinished, or Close calls onClosed first. The shared over_ flag keeps the two apart.
 * Build must run before the first Update, because Refresh writes to the fill and countdown that
 * Build creates.
 */
#include "sdk/ads/SponsorBreak.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "sdk/overlay/OverlayKit.h"

namespace sdk {
namespace {

constexpr engine::Vec2 kTop{0.5f, 1.0f};
constexpr engine::Vec2 kCentre{0.5f, 0.5f};
constexpr engine::Vec2 kBottom{0.5f, 0.0f};

void AddEmblem(engine::GameObject* card) {
    using namespace OverlayTheme;
    engine::Image* halo = OverlayKit::Panel(card, "Emblem", {kCentre, {0, 110}, {360, 360}}, kSponsorDeep, 180);
    halo->shadow = false;
    engine::Image* coin = OverlayKit::Panel(halo->gameObject(), "Coin", {kCentre, {0, 0}, {250, 250}}, kGold, 125);
    OverlayKit::Label(coin->gameObject(), "Mark", {kCentre, {0, 6}, {250, 250}}, "Z", {170, true, kSponsorDeep});
}

}  // namespace

void SponsorBreak::Build(double seconds, const AdTexts& texts) {
    using namespace OverlayTheme;
    texts_ = texts;
    // A negative length counts as zero: the card then shows the earned text at once and finishes
    // on its first unpaused Update.
    duration_ = std::max(0.0, seconds);
    engine::GameObject* root = gameObject();
    OverlayKit::Backdrop(root);
    engine::GameObject* card = OverlayKit::Panel(root, "SponsorCard", {kCentre, {0, 40}, {900, 1240}}, kSponsor, 64)
                                   ->gameObject();
    engine::Image* tag = OverlayKit::Panel(card, "SponsorTag", {kTop, {0, -70}, {300, 72}}, kGold, 36);
    tag->shadow = false;
    OverlayKit::Label(tag->gameObject(), "Label", {kCentre, {0, 0}, {300, 72}}, texts.sponsorTag, {34, true, kInk});
    OverlayKit::Label(card, "Title", {kTop, {0, -180}, {800, 120}}, texts.sponsorTitle, {84, true, kWhite});
    AddEmblem(card);
    OverlayKit::Label(card, "Message", {kCentre, {0, -170}, {760, 150}},
                      texts.sponsorMessage, {46, false, kWhite});

    engine::Image* track = OverlayKit::Panel(card, "Progress", {kBottom, {0, 250}, {740, 40}}, kTrack, 20);
    track->shadow = false;
    engine::GameObject* fill = track->gameObject()->CreateChild("Fill");
    fill->Transform().Stretch();
    // Starts the fill at zero width; Refresh then moves this right anchor between 0 and 1.
    fill->Transform().anchorMax.x = 0;
    fill_ = fill->AddComponent<engine::Image>();
    fill_->color = kGold;
    // Half the track's height of 40, which gives the bar round ends.
    fill_->cornerRadius = 20;
    countdown_ = OverlayKit::Label(card, "Countdown", {kBottom, {0, 130}, {740, 90}}, "", {54, true, kWhite});

    OverlayKit::CloseButton(card, kCloseDisc, [this] { Close(); });
    Refresh();
}

void SponsorBreak::Update() {
    if (over_ || paused) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    Refresh();
    // A hair of slack so float frame times still land on the last frame.
    if (elapsed_ + 1e-6 < duration_) return;
    // Set before the callback, so a Close made from within it cannot report an early close as
    // well.
    over_ = true;
    if (onFinished) onFinished();
}

// Does not look at paused, so the player can still leave while the countdown is held.
void SponsorBreak::Close() {
    if (over_) return;
    over_ = true;
    if (onClosed) onClosed();
}

double SponsorBreak::Remaining() const { return std::max(0.0, duration_ - elapsed_); }

// With a duration of 5 and 1.2 elapsed, progress is 0.24 and the 3.8 seconds left round up to 4. A
// zero duration counts as full, which avoids dividing by zero.
void SponsorBreak::Refresh() {
    const float progress = duration_ > 0 ? static_cast<float>(std::min(1.0, elapsed_ / duration_)) : 1.0f;
    // The fill grows in width rather than being cut, so both ends stay round.
    fill_->transform().anchorMax.x = progress;
    // Without the subtraction, a remainder of 3.0000001 would show as 4 instead of 3.
    const int seconds = static_cast<int>(std::ceil(Remaining() - 1e-6));
    if (seconds <= 0) {
        countdown_->SetText(texts_.rewardEarned);
        return;
    }
    std::string text = texts_.rewardIn;
    const size_t at = text.find("{0}");
    // Only the first "{0}" is replaced; a text without one is shown as it is.
    if (at != std::string::npos) text.replace(at, 3, std::to_string(seconds));
    countdown_->SetText(text);
}

}  // namespace sdk
