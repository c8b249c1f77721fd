#pragma once
#include <nlohmann/json.hpp>

#include "game/services/AttributionEvent.h"

namespace zorvic {

// The event tokens of every milestone the game reports.
struct AttributionSetting {
#define ZORVIC_ATTRIBUTION_EVENTS(X)                                                                            \
    X(boardGameHomeClick, BoardGameHomeClick) X(gameEndTimeout, GameEndTimeout)                                 \
    X(interstitialDisplayed, InterstitialDisplayed) X(jokerBonusTile, JokerBonusTile) X(jokerTrash, JokerTrash) \
    X(level01Completed, Level01Completed) X(level02Completed, Level02Completed)                                 \
    X(level03Completed, Level03Completed) X(level04Completed, Level04Completed)                                 \
    X(level05Completed, Level05Completed) X(level06Completed, Level06Completed)                                 \
    X(level07Completed, Level07Completed) X(level08Completed, Level08Completed)                                 \
    X(level09Completed, Level09Completed) X(level10Completed, Level10Completed)                                 \
    X(level11Completed, Level11Completed) X(level12Completed, Level12Completed)                                 \
    X(levelCompleted, LevelCompleted) X(levelGroup01Completed, LevelGroup01Completed)                           \
    X(levelGroup02Completed, LevelGroup02Completed) X(levelGroup03Completed, LevelGroup03Completed)             \
    X(levelGroup04Completed, LevelGroup04Completed) X(levelGroup05Completed, LevelGroup05Completed)             \
    X(levelGroup10Completed, LevelGroup10Completed) X(levelGroup20Completed, LevelGroup20Completed)             \
    X(levelGroupCompleted, LevelGroupCompleted) X(purchaseCompleted, PurchaseCompleted)                         \
    X(rewardedAd1Welcome, RewardedAd1Welcome) X(rewardedAd2Timeout, RewardedAd2Timeout)                         \
    X(rewardedAd3Level, RewardedAd3Level) X(rewardedAd4Store, RewardedAd4Store)                                 \
    X(rewardedAd5BonusTile, RewardedAd5BonusTile) X(rewardedAd6TournamentEntry, RewardedAd6TournamentEntry)     \
    X(rewardedAd7TournamentEnd, RewardedAd7TournamentEnd) X(rewardedAdCompleted, RewardedAdCompleted)           \
    X(rewardedAdStarted, RewardedAdStarted)

#define ZORVIC_ATTRIBUTION_FIELD(field, property) \
    AttributionEvent field;                       \
    const AttributionEvent& property() const { return field; }
    ZORVIC_ATTRIBUTION_EVENTS(ZORVIC_ATTRIBUTION_FIELD)
#undef ZORVIC_ATTRIBUTION_FIELD

    // levelCompleted, and for the first twelve levels (index from 0) their numbered event.
    void LevelComplete(int index) const;
    // levelGroupCompleted, and the numbered event of group positions 0-4, 9 and 19.
    void GroupComplete(int index) const;

    // The tokens of a settings object whose members are named like the
    // fields; a member missing or not a string leaves that token empty.
    static AttributionSetting FromJson(const nlohmann::json& tokens);
};

}  // namespace zorvic
