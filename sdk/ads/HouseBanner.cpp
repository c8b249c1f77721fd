#include "sdk/ads/HouseBanner.h"

#include "engine/ui/Image.h"
#include "sdk/overlay/OverlayKit.h"

namespace sdk {

engine::GameObject* HouseBanner::Build(engine::GameObject* parent, float height, const AdTexts& texts) {
    using namespace OverlayTheme;
    engine::GameObject* strip = parent->CreateChild("Banner");
    engine::RectTransform& t = strip->Transform();
    t.SetAnchors({0, 0}, {1, 0});
    t.pivot = {0.5f, 0};
    t.anchoredPosition = {0, 0};
    t.sizeDelta = {0, height};
    auto* background = strip->AddComponent<engine::Image>();
    background->color = kSheet;
    background->shadow = true;
    background->shadowOffset = {0, 6};
    background->shadowBlur = 18;
    background->shadowColor = {0, 0, 0, 0.18f};

    // Wide enough for the longest tag ("ANÚNCIO", "ANZEIGE") with room at both ends.
    constexpr float kTagWidth = 184;
    engine::Image* tag = OverlayKit::Panel(strip, "AdTag", {{0, 0.5f}, {36, 0}, {kTagWidth, 56}}, kGold, 28);
    tag->shadow = false;
    OverlayKit::Label(tag->gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {kTagWidth, 56}}, texts.tag, {28, true, kInk});
    const float textHeight = height * 0.8f;
    // The promo line fills the strip right of the tag.
    OverlayKit::Label(strip, "Promo", {{0.5f, 0.5f}, {106, 0}, {796, textHeight}}, texts.banner, {42, true, kInk});
    return strip;
}

}  // namespace sdk
