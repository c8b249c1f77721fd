/*
 * Draws a random bundle of coins and jokers at each showing, plays the opening animation, and pays
 * the bundle when the player presses receive. The draw is kept in _data, which feeds both the
 * counts on screen and the credit, so the amounts paid are the amounts shown. Receiving credits
 * first, animates afterwards and then closes the popup. Hiding ends the running routines, so the
 * disable step puts the lid back, and the next showing resets alphas and scales that an animation
 * left changed.
 */
#include "game/rewards/BonusVideo.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/platform/PreferenceStore.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/PopupManager.h"
#include "game/presentation/PopupUtils.h"
#include "game/presentation/SoundManagers.h"
#include "game/presentation/Vibrate.h"
#include "game/rewards/BonusCredit.h"
#include "game/store/StoreManager.h"

namespace zorvic {
namespace {

using engine::CanvasGroup;
using engine::GameObject;
using engine::Handle;

constexpr float kLidFallFactor = 1.5f;
constexpr float kIconBeatTime = 0.5f;
constexpr float kJokerFlightTime = 0.2f;
constexpr float kJokerBeatScale = 0.2f;
constexpr double kCloseDelay = 0.1;

void ShowIf(GameObject* go, bool visible) {
    if (go) go->SetActive(visible);
}

void SetCount(engine::Text* text, int count) {
    if (text) text->SetText(std::to_string(count));
}

PopupUtils* Counters() {
    PopupManager* popups = PopupManager::Instance();
    return popups ? popups->PopupUtils() : nullptr;
}

}  // namespace

// [SECTION] Showing and hiding

void BonusVideo::Awake() {
    // Subscribed here because OnEnable runs at each showing and would add the handlers again.
    if (_ReceiveButton) _ReceiveButton->onClick += [this] { StartRoutine(ReceiveRoutine()); };
    if (_CloseButton)
        _CloseButton->onClick += [] {
            if (PopupManager* popups = PopupManager::Instance()) popups->Close();
        };
}

void BonusVideo::OnEnable() {
    if (_ReceiveButton) _ReceiveButton->interactable = true;
    if (_CloseButton) _CloseButton->interactable = true;
    _data = _RewardBonusVideoChoices.RandomChoiceData();
    ShowBundle();
    if (_Title) {
        _UsefulImageList.RandomSuperlatif().ApplyTo(*_Title);
        _Title->color.a = 1;
    }
    DressGift();
    if (_ContentView) _ContentView->alpha = 0;
    StartRoutine(AnimationRoutine());
}

void BonusVideo::ShowBundle() {
    SetCount(_PieceCount, _data.Piece());
    SetCount(_IndiceCount, _data.Indice());
    SetCount(_TrashCount, _data.Thrash());
    SetCount(_LifeCount, _data.Life());
    ShowIf(_Piece, _data.Piece() != 0);
    ShowIf(_Indice, _data.Indice() != 0);
    ShowIf(_Trash, _data.Thrash() != 0);
    ShowIf(_Life, _data.Life() != 0);
    // AnimationJokerRoutine leaves a flown block at alpha 0, so a reused popup would otherwise
    // show a gap there.
    for (CanvasGroup* block : {_IndiceView, _TrashView, _LifeView})
        if (block) block->alpha = 1;
    for (GameObject* icon : {_Piece, _Indice, _Trash, _Life})
        if (icon) icon->Transform().SetLocalScale(engine::Vec3::One());
}

void BonusVideo::DressGift() {
    if (_Gifts.empty()) return;
    // Body and lid colours come from the same entry. The result indexes the list directly: with
    // three gifts, Range(0, 3) must give 0, 1 or 2.
    const Gift& gift = _Gifts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_Gifts.size())))];
    if (_Box) _Box->color = gift.Body();
    if (_Lid) _Lid->color = gift.Lid();
}

void BonusVideo::OnDisable() {
    // Made static first, so that physics no longer moves the lid once it is placed.
    if (_LidRb) _LidRb->SetBodyType(engine::RigidbodyType2D::Static);
    if (_Lid && _Box) {
        // Back on the box, whatever the knock did to it.
        engine::RectTransform& lid = _Lid->transform();
        lid.SetPosition(_Box->transform().Position());
        // The parent's turn adds to the local one, so it is taken off: with the box at 30 degrees
        // and the parent at 10, the lid gets 20 and stands at 30 in the world.
        const float parentTurn = lid.ParentTransform() ? lid.ParentTransform()->WorldRotationZ() : 0.0f;
        lid.SetLocalEulerAngles({0, 0, _Box->transform().WorldRotationZ() - parentTurn});
    }
    if (PopupUtils* counters = Counters()) counters->Reset();
    // Cleared before running, so a handler may subscribe again for the next time.
    engine::Action<> handlers = CloseAction;
    CloseAction.Clear();
    handlers.Invoke();
}

// [SECTION] Opening animation

engine::Routine BonusVideo::AnimationRoutine() {
    // Plain pointers in the waits: both live beside this popup, whose hiding
    // ends the routine first (and g++ 12 mishandles closures with
    // non-trivial captures inside a co_await).
    Vibrate* shake = _Vibrate;
    if (shake) {
        // Nothing here switches the shake off, so the wait relies on the component disabling
        // itself when it is done.
        shake->SetEnabled(true);
        co_await engine::WaitUntil([shake] { return !shake->enabled(); });
    }
    SoundManagers::Play(SoundsEnum::Rack);
    engine::Rigidbody2D* lid = _LidRb;
    if (lid) {
        lid->SetBodyType(engine::RigidbodyType2D::Dynamic);
        lid->AddForce(_Direction * _Force, engine::ForceMode2D::Force);
    }
    co_await engine::NextFrame{};
    // A push upwards is waited out until the vertical speed turns negative, which is the start of
    // the fall. Without a lid the condition holds at once.
    co_await engine::WaitUntil([lid] { return !lid || lid->velocity().y < 0; });
    // The lid falls 1.5 times as heavily while the content fades in. The same factor is divided
    // out afterwards, so an opening that runs to its end leaves the scale as it was.
    if (lid) lid->SetGravityScale(lid->gravityScale() * kLidFallFactor);
    co_await AnimationsManager::AlphaLerpeGroupRoutine(_TimeFadeIN, _ContentView, 0, 1);
    if (lid) lid->SetGravityScale(lid->gravityScale() / kLidFallFactor);
    co_await engine::NextFrame{};
    for (GameObject* icon : {_Life, _Piece, _Trash, _Indice})
        StartRoutine(AnimationsManager::HeartBit2DRoutine(icon, kIconBeatTime, _ScaleTOHave, 1));
}

// [SECTION] Receiving

// Everything the video paid for lands in one transaction before any flight,
// so closing the popup or the game mid-way loses none of it.
void BonusVideo::CreditAll(StoreManager& store) {
    // Lives until the function returns, so the coins and the jokers below all fall within it.
    engine::PreferenceStore::Transaction together;
    if (_data.Piece() > 0) {
        const engine::Vec3 from = _PieceCount ? _PieceCount->transform().Position() : transform().Position();
        store.AddOrUsePiecesWithAnimation(_data.Piece(), from);
    }
    if (_data.Indice() > 0) CreditBonus(store, BonusEnum::Indice, _data.Indice());
    if (_data.Thrash() > 0) CreditBonus(store, BonusEnum::Trash, _data.Thrash());
    if (_data.Life() > 0) CreditBonus(store, BonusEnum::Life, _data.Life());
}

engine::Routine BonusVideo::ReceiveRoutine() {
    // Disabled before anything is credited, so a second press cannot start this routine again and
    // pay twice.
    if (_ReceiveButton) _ReceiveButton->interactable = false;
    if (_CloseButton) _CloseButton->interactable = false;
    PopupManager* popups = PopupManager::Instance();
    if (popups) popups->OpenPopupUtils();
    PopupUtils* counters = Counters();
    StoreManager* store = StoreManager::Instance();
    if (!store) co_return;
    CreditAll(*store);

    if (_data.Piece() > 0) {
        ShowIf(counters ? counters->Boutique() : nullptr, true);
        co_await engine::WaitSeconds(store->PiecesAnimationTime());
    }
    struct Joker {
        int count;
        GameObject* counter;
        CanvasGroup* block;
        BonusEnum bonus;
    };
    // The flights follow this order, one after the other. Without the counters overlay the targets
    // are null and AnimationJokerRoutine returns at once, the goods being credited already.
    const Joker jokers[] = {
        {_data.Indice(), counters ? counters->Indices() : nullptr, _IndiceView, BonusEnum::Indice},
        {_data.Thrash(), counters ? counters->Thrash() : nullptr, _TrashView, BonusEnum::Trash},
        {_data.Life(), counters ? counters->Life() : nullptr, _LifeView, BonusEnum::Life},
    };
    for (const Joker& joker : jokers) {
        if (joker.count <= 0) continue;
        ShowIf(joker.counter, true);
        co_await AnimationJokerRoutine(joker.block, joker.counter);
    }
    co_await engine::WaitSeconds(kCloseDelay);
    if (popups) popups->Close();
}

// Handles, because either object may go away during the waits; block is tested again before its
// last use.
engine::Routine BonusVideo::AnimationJokerRoutine(Handle<CanvasGroup> block, Handle<GameObject> target) {
    if (!block || !target) co_return;
    GameObject* moved = block->gameObject();
    // Read before the flight moves the block, and put back once the block has faded out.
    const engine::Vec3 home = moved->Transform().LocalPosition();
    const engine::RoutineHandle move = StartRoutine(
        AnimationsManager::GoToDestination(moved, kJokerFlightTime, target->Transform().Position(), false));
    const engine::RoutineHandle fade =
        StartRoutine(AnimationsManager::AlphaLerpeGroupRoutine(kJokerFlightTime, block, 1, 0));
    const engine::RoutineHandle beat =
        StartRoutine(AnimationsManager::HeartBit2DRoutine(target, kJokerFlightTime, kJokerBeatScale, 1));
    // All three were started before this first wait, so they run side by side and the joker is
    // done when the last one ends.
    co_await move;
    co_await fade;
    co_await beat;
    if (block) block->transform().SetLocalPosition(home);
}

}  // namespace zorvic
