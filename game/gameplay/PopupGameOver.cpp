#include "game/gameplay/PopupGameOver.h"

#include <string>

#include "game/presentation/AnimationsManager.h"
#include "game/presentation/SoundManagers.h"

namespace zorvic {

using engine::Handle;

namespace {

constexpr float kFadeTime = 0.2f;
// The badge counts 4, 3, 2, 1, 0: five seconds to take the video offer.
constexpr int kFirstCount = 4;
constexpr double kTickTime = 1.0;
constexpr float kBeatTime = 0.25f;
constexpr float kBeatGrowth = 0.2f;

engine::CanvasGroup* GroupOf(engine::GameObject* go) {
    return go ? go->GetComponent<engine::CanvasGroup>() : nullptr;
}

}  // namespace

void PopupGameOver::Awake() {
    _group = gameObject()->GetComponent<engine::CanvasGroup>();
    _coinGroup = GroupOf(_Coin);
    _pubGroup = GroupOf(_Pub);
}

engine::GameObject* PopupGameOver::CountDownBadge() const {
    return _TextCountdDown ? _TextCountdDown->gameObject()->Parent() : nullptr;
}

void PopupGameOver::Activate(int priceRetry) {
    SoundManagers::Play(SoundsEnum::GameOver);
    gameObject()->SetActive(true);
    if (_TextCostRetry) _TextCostRetry->SetText(std::to_string(priceRetry));
}

void PopupGameOver::UnActivate() { gameObject()->SetActive(false); }

void PopupGameOver::OnEnable() { StartRoutine(CountDownAnimation()); }

engine::Routine PopupGameOver::CountDownAnimation() {
    IsPub = true;
    // The video offer is in place before the popup fades in: its first frame
    // must not show the coin face an earlier opening ended with.
    engine::GameObject* badge = CountDownBadge();
    if (badge) {
        badge->SetActive(true);
        // A beat cut short by an earlier hiding must not leave it grown.
        badge->Transform().SetLocalScale({1, 1, 1});
    }
    if (_TextCountdDown) _TextCountdDown->SetText(std::to_string(kFirstCount));
    if (_Coin) _Coin->SetActive(true);
    if (_Pub) _Pub->SetActive(true);
    if (_coinGroup) _coinGroup->alpha = 0;
    if (_pubGroup) _pubGroup->alpha = 1;
    co_await AnimationsManager::AlphaLerpeGroupRoutine(kFadeTime, Handle<engine::CanvasGroup>(_group), 0, 1);

    for (int i = kFirstCount; i >= 0; --i) {
        SoundManagers::Play(SoundsEnum::CountDown_Reward_tick);
        if (_TextCountdDown) _TextCountdDown->SetText(std::to_string(i));
        StartRoutine(
            AnimationsManager::HeartBit2DRoutine(Handle<engine::GameObject>(badge), kBeatTime, kBeatGrowth, 1));
        co_await engine::WaitSeconds(kTickTime);
    }

    co_await engine::NextFrame{};
    StartRoutine(AnimationsManager::AlphaLerpeGroupRoutine(kFadeTime, Handle<engine::CanvasGroup>(_pubGroup), 1, 0));
    StartRoutine(AnimationsManager::AlphaLerpeGroupRoutine(kFadeTime, Handle<engine::CanvasGroup>(_coinGroup), 0, 1));
    if (badge) badge->SetActive(false);
    IsPub = false;
}

}  // namespace zorvic
