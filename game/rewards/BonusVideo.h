#pragma once
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ListImage.h"
#include "game/rewards/Gift.h"
#include "game/rewards/RandomChoiceData.h"
#include "game/rewards/RewardBonusVideoChoices.h"

namespace zorvic {

class StoreManager;

class Vibrate;

// The gift a rewarded video pays: the box shakes, its lid is knocked off
// and a bundle of coins and jokers shows; Receive credits them one by one
// with flights to their counters, Close leaves with nothing.
class BonusVideo : public engine::Component {
public:
    // Run once each time the popup is hidden, whatever the reason, then cleared.
    engine::Action<> CloseAction;

    // Authored with the scene.
    RewardBonusVideoChoices _RewardBonusVideoChoices;
    ListImage _UsefulImageList;
    std::vector<Gift> _Gifts;
    engine::Text* _Title = nullptr;
    engine::Image* _Box = nullptr;
    engine::Image* _Lid = nullptr;
    engine::Rigidbody2D* _LidRb = nullptr;
    Vibrate* _Vibrate = nullptr;
    engine::CanvasGroup* _ContentView = nullptr;
    engine::GameObject* _Piece = nullptr;
    engine::GameObject* _Indice = nullptr;
    engine::GameObject* _Trash = nullptr;
    engine::GameObject* _Life = nullptr;
    engine::Text* _PieceCount = nullptr;
    engine::Text* _IndiceCount = nullptr;
    engine::Text* _TrashCount = nullptr;
    engine::Text* _LifeCount = nullptr;
    engine::CanvasGroup* _IndiceView = nullptr;
    engine::CanvasGroup* _TrashView = nullptr;
    engine::CanvasGroup* _LifeView = nullptr;
    engine::Button* _ReceiveButton = nullptr;
    engine::Button* _CloseButton = nullptr;
    // The push on the lid: a force (not an impulse) of _Force along _Direction.
    float _Force = 0;
    engine::Vec2 _Direction{0, 1};
    float _TimeFadeIN = 0.5f;
    float _ScaleTOHave = 0.2f;

    const RandomChoiceData& Data() const { return _data; }

    engine::Routine ReceiveRoutine();
    void CreditAll(StoreManager& store);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine AnimationRoutine();
    engine::Routine AnimationJokerRoutine(engine::Handle<engine::CanvasGroup> block,
                                          engine::Handle<engine::GameObject> target);
    void ShowBundle();
    void DressGift();

    RandomChoiceData _data;
};

}  // namespace zorvic
