#pragma once
#include <functional>

#include "engine/core/Action.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/content/GroupeLevelsBO.h"
#include "game/presentation/carousel/CarouselOptimize.h"
#include "game/common/View.h"

namespace zorvic {

class HomeSoloCarouselElement;

// The solo home: one card per playable group on a carousel, the rows of
// its levels, and Play for the ready one. After a completed group its next
// opening celebrates: confetti, the group's coins, and a slide to the next
// group. Every state comes from the current level index.
class HomeSoloManager : public View {
public:
    // Authored with the scene.
    CarouselOptimize* _Carousel = nullptr;
    CarouselSetting* _CarouselSetting = nullptr;
    CarouselSetting::ElementTemplate _CardTemplate;
    bool _ReplaceElementCarousel = true;
    engine::GameObject* _PlayButton = nullptr;
    engine::CanvasGroup* _PlayGroup = nullptr;  // the Play button's opacity
    engine::GameObject* _BackButton = nullptr;
    // The wallet's counter on this screen: the group's coins fly there.
    engine::GameObject* _CoinTarget = nullptr;
    // Shown instead of Play once every playable level is done.
    engine::GameObject* _AllDoneMessage = nullptr;

    // Tutorial steps the solo home asks for; the tutorial subscribes.
    engine::Action<> TutorialTournamentEntryAction;
    engine::Action<engine::GameObject*> TutorialEndGroupAction;

    // A group was completed and its celebration has not paid yet. Survives restarts.
    static bool ChangeGroupe();
    static void SetChangeGroupe(bool value);
    // Every playable level is won. The progress stays on the last level, so
    // this is remembered apart. Survives restarts.
    static bool AllLevelsDone();
    // The first level not won yet: the current level index, or one past it
    // once every playable level is won.
    static int ProgressIndex();

    void Activate(bool withAnimation = false);
    void UnActivate();
    void Initialize();
    engine::Routine ChangeGroupRoutine(GroupeLevelsBO groupe);

    bool IsInitialized() const { return _isInitialize; }
    bool IsCelebrating() const { return _celebrating; }
    HomeSoloCarouselElement* CurrentCard() const;

    void Start() override;

private:
    engine::Routine InitializeCarouselRoutine();
    engine::Routine WaitEndAnimationShowCarousel(bool updateCurrent);
    void StartCelebration();
    // The last playable level was just won: its group is complete too.
    static void OnLevelValidated(int index);
    // A newer catalogue with more levels: play goes on past the old last one.
    static void FollowNewLevels();
    // Pays the group once: the coins and the cleared flag land together.
    static bool PayGroup(int coins);
    void UpdatePlay();
    void SetButtonsInteractable(bool on);
    void ActivateTournamentEntry();
    void ActivateEndGroup(engine::GameObject* target);
    static bool HasAlreadyShowTournamentEntry();
    static int LevelTournamentUnlock();

    bool _isInitialize = false;
    bool _celebrating = false;
};

}  // namespace zorvic
