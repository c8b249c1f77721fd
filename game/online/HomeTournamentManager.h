#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/presentation/carousel/CarouselOptimize.h"
#include "game/common/View.h"

namespace zorvic {

// The tournament home: one card per tournament of the device language on a
// carousel, Play for the card in the centre, and a way back. It waits for
// the tournament service's data and says so when there is nothing to show.
class HomeTournamentManager : public View {
public:
    // Authored with the scene (`_View` is the screen root).
    CarouselOptimize* _Carousel = nullptr;
    // The carousel takes its height when it becomes active.
    engine::GameObject* _TemporaryPosition = nullptr;
    engine::GameObject* _Loading = nullptr;
    engine::GameObject* _Button = nullptr;  // play
    engine::GameObject* _ReturnButton = nullptr;

    void Activate();
    void UnActivate();
    // Fills the carousel again.
    void Initialize();
    bool IsInitialized() const { return _isInitialize; }

    void Start() override;

private:
    engine::Routine InitializeCarouselRoutine();
    engine::Routine EndInitialisationRoutine();
    void OnCarouselActivated();
    void HideCards();

    static constexpr const char* _AdresseProblemeUdpateTournament = "tournaments.home-error";
    static constexpr const char* _AdresseNoTournament = "tournaments.no-tournaments";
    static constexpr const char* _AdresseRetry = "tournament.post-score.retry";
    static constexpr const char* _AdresseCancel = "common.cancel";
    static constexpr const char* _AdresseOK = "common.ok";

    bool _isInitialize = false;
};

}  // namespace zorvic
