#pragma once
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/online/TournamentBO.h"
#include "game/common/View.h"

namespace zorvic {

// The entry view of one tournament: its list, its conditions, what each
// final rank pays, and the ways in (a free attempt, coins, or a video).
class TournamentPreviewManager : public View {
public:
    // Authored with the scene.
    engine::Text* _title = nullptr;
    engine::GameObject* _returnButton = nullptr;
    engine::GameObject* _clueGroup = nullptr;
    engine::Text* _clueCount = nullptr;
    engine::GameObject* _trashGroup = nullptr;
    engine::Text* _trashCount = nullptr;
    engine::GameObject* _lifeGroup = nullptr;
    engine::Text* _lifeCount = nullptr;
    engine::Text* _firstPlaceText = nullptr;
    engine::Text* _secondPlaceText = nullptr;
    engine::Text* _thirdPlaceText = nullptr;
    engine::Text* _top10Text = nullptr;
    engine::Text* _top25Text = nullptr;
    engine::Text* _top50Text = nullptr;
    engine::Text* _costText = nullptr;
    engine::GameObject* _freeAttemptGroup = nullptr;
    engine::Text* _freeAttemptText = nullptr;
    engine::CanvasGroup* _coinCostGroup = nullptr;
    engine::Button* _playButton = nullptr;
    engine::Button* _playAfterVideoButton = nullptr;
    engine::Text* _playAfterVideoTitle = nullptr;
    engine::Text* _playAfterVideoSubtitle = nullptr;
    std::string _adressPlay = "tournament.entry.video-title";
    std::string _adressAfterVideo = "tournament.entry.video-subtitle";

    static constexpr const char* _formatTitle = "{0} {1}";
    // The coin cost fades behind a free attempt.
    static constexpr float kCostAlphaWithAttempt = 0.2f;
    static constexpr const char* kNotEnoughCoinsKey = "tournament.entry.not-enough-coins";

    void Awake() override;

    void Activate(const std::optional<TournamentBO>& tournament);
    void Unactivate();
    // The play button: unlock level, account, then a free attempt or coins.
    void Play();
    // The play-after-video button: a rewarded video, then the game; spends nothing.
    void PlayAfterVideo();

    const std::optional<TournamentBO>& Tournament() const { return _tournament; }

private:
    void Refresh();

    std::optional<TournamentBO> _tournament;
};

}  // namespace zorvic
