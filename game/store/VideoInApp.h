#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

namespace zorvic {

// The shop's free-coins offer: a rewarded video at most once per cooldown.
// Hidden while the cooldown runs; the store manager brings it back.
class VideoInApp : public engine::Component {
public:
    // Authored with the scene.
    engine::CanvasGroup* _group = nullptr;
    engine::GameObject* _CoinTransform = nullptr;
    engine::Button* _LaunchVideo = nullptr;
    int _CoinGain = 100;
    float _TimeBetweenVideo = 86400;

    static constexpr float kFadeSeconds = 0.4f;

    // True when no video was watched yet, or strictly more than the
    // cooldown has passed since the last one.
    bool CanBeActivate() const;
    // Whole seconds until the offer may come back; 0 when it may already.
    long long SecondsLeft() const;
    bool IsShown() const { return gameObject()->activeSelf(); }
    bool IsInteractable() const;

    void Activate();
    void UnActivate();
    void ActivateWithAnimation();
    void UnactivateWithAnimation();

    void OnEnable() override;
    void Start() override;

private:
    std::optional<int64_t> LastTimeVideo() const;
    void SetLastTimeVideo(int64_t ticks);
    void Launch();
    void Rewarded();
    engine::Routine FadeIn();
    engine::Routine FadeOut();
};

}  // namespace zorvic
