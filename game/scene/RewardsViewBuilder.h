#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/rewards/RewardBonusVideoChoices.h"

namespace zorvic {

class CoundDownUI;
class PopupManager;

// The authored reward popups of the popup layer (the bonus-video gift, its
// introduction, the counters overlay) and the reward countdown of the win views.
class RewardsViewBuilder {
public:
    // Builds them into the popups' layer and wires the manager's slots.
    static void Build(PopupManager& popups, const nlohmann::json& settings);
    // A countdown pill that is also the bonus-video button, hidden at first.
    static CoundDownUI* BuildCountDown(engine::GameObject* parent, engine::Vec2 size, engine::Vec2 position);
    // The bundles of the "RewardBonusVideoChoices" asset; a negative or
    // unreadable amount counts as 0 (never as a spend).
    static RewardBonusVideoChoices ReadRewardBonusVideoChoices(const nlohmann::json& settings);
};

}  // namespace zorvic
