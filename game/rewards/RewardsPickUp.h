#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/rewards/BonusEnum.h"

namespace zorvic {

// One reward hidden in a gift box: an icon of its kind and its amount.
class RewardsPickUp : public engine::Component {
public:
    // Authored with the scene.
    engine::GameObject* _piece = nullptr;
    engine::GameObject* _trash = nullptr;
    engine::GameObject* _indice = nullptr;
    engine::GameObject* _life = nullptr;
    engine::Text* _quantityText = nullptr;

    int Count = 0;
    BonusEnum Bonus = BonusEnum::Piece;
    bool IsValidate = false;

    void ActivatePiece(int count) { Arm(BonusEnum::Piece, count); }
    void ActivateTrash(int count) { Arm(BonusEnum::Trash, count); }
    void ActivateIndice(int count) { Arm(BonusEnum::Indice, count); }
    void ActivateLife(int count) { Arm(BonusEnum::Life, count); }
    void Reset();
    // Marks it credited and puts it into the wallet.
    void Validate();

    engine::CanvasGroup* Group() {
        if (!_group) _group = gameObject()->GetComponent<engine::CanvasGroup>();
        return _group;
    }
    // The icon of its kind (the one shown once armed).
    engine::GameObject* Icon(BonusEnum bonus) const;
    // "+50" for coins and jokers, but "2" for lives.
    static std::string QuantityLabel(BonusEnum bonus, int count);

    void Awake() override;

private:
    void Arm(BonusEnum bonus, int count);

    engine::CanvasGroup* _group = nullptr;
};

}  // namespace zorvic
