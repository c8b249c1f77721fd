#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutSystem.h"
#include "game/GameTestScene.h"
#include "game/content/LevelManager.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/PopupGameOver.h"
#include "game/gameplay/Tuile.h"
#include "game/gameplay/TuileManager.h"
#include "game/home/WinSoloView.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/PoolManager.h"
#include "game/scene/GameplayViewBuilder.h"
#include "game/services/AdsManagerMediation.h"
#include "game/root/GameController.h"
#include "game/common/PreferenceKeys.h"
#include "game/common/RemoteConfigManager.h"
#include "game/store/StoreManager.h"
#include "sdk/Services.h"

namespace zorvic::test {

// The level-play view as the game builds it, with the services it talks
// to (wallet, remote prices, ads over the fake SDK, physics), a solo win
// view, a shop to open and the game controller; driven frame by frame with
// taps through the input layer, the Unix clock moving with the frames.
class GameplayWorld {
public:
    static constexpr float kDt = 1.0f / 60.0f;
    // The prices the remote defaults give.
    static constexpr int kClueCost = 60;
    static constexpr int kTrashCost = 40;
    static constexpr int kContinueCost = 100;

    // A stored level index of 3 or more keeps the controller from starting a
    // level by itself, so tests start the one they want.
    explicit GameplayWorld(int storedLevelIndex = 3) {
        sdk::Services::UseFakes();
        engine::Clock::UseTestClock(1767225600000);  // 2026-01-01 00:00 UTC
        engine::Random::SetSeed(42);
        Prefs::Set(PrefKey::CurrentLevelIndex, storedLevelIndex);
        // No first-launch coins: tests count every coin.
        Prefs::SetBool(PrefKey::FirstTimeOpen, false);
        engine::Scene& s = *env.scene;
        engine::LayoutSystem::Install(s);
        engine::PhysicsWorld::Install(s);
        s.BeginBuild();
        engine::GameObject* services = s.CreateObject("Services");
        pools = services->AddComponent<PoolManager>();
        services->AddComponent<AnimationsManager>();
        store = services->AddComponent<StoreManager>();
        levels = services->AddComponent<LevelManager>();
        remote = services->AddComponent<RemoteConfigManager>();
        remote->_RemoteSetting._Datas = {{RemoteKEY::bonus_tile_joker_cost, std::to_string(kClueCost)},
                                         {RemoteKEY::trash_joker_cost, std::to_string(kTrashCost)},
                                         {RemoteKEY::gameover_tournament_continue_cost, std::to_string(kContinueCost)}};
        ads = services->AddComponent<AdsManagerMediation>();
        game = GameplayViewBuilder::Build(s.Canvas(), {pools, nullptr});
        win = BuildWinView(s);
        shop = s.CreateObject("Shop", s.Canvas());
        shop->SetActive(false);
        controller = services->AddComponent<GameController>();
        controller->_WinSoloView = win;
        controller->_ShopInterface = shop;
        s.EndBuild();
        ads->Initialize();
    }
    ~GameplayWorld() {
        sdk::Services::Reset();
        engine::Clock::UseSystemClock();
    }

    engine::Scene& Scene() { return *env.scene; }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            env.scene->BeginFrame(kDt);
            engine::Clock::Advance(kDt);
            input.Dispatch(*env.scene);
            env.scene->UpdateFrame();
        }
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kDt + 0.5)); }
    template <class Pred>
    bool FramesUntil(Pred pred, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames && !pred(); ++i) Frames();
        return pred();
    }

    // Starts a solo level and waits until its tiles take taps.
    bool Start(const LevelBO& level, const ListeLevelBO& list) {
        levels->CurrentLevel = level;
        levels->CurrentList = list;
        // The theme colour of the tiles comes from the current group.
        GroupeLevelsBO group;
        group.theme = ThemeLevelBO{"#1E88E5"};
        levels->CurrentGroupe = group;
        game->Initialisation(level, list);
        return FramesUntil([this] { return Idle(); });
    }

    // Taps accepted and nothing moving or popping.
    bool Idle() const {
        if (!game->TuileInteractable()) return false;
        const std::vector<Tuile*>& tiles = game->Tiles()->Tuiles();
        return std::none_of(tiles.begin(), tiles.end(), [](const Tuile* t) { return t->IsMoving() || t->IsPopping(); });
    }

    // The grid tile showing this text, tapped by the player; then waits until the game is idle.
    bool TapTile(const std::string& text) {
        Tuile* tile = game->FindTuileInGrid(text);
        if (!tile) return false;
        return TapObject(tile->gameObject());
    }
    bool TapObject(const engine::GameObject* target) {
        input.Tap(target);
        Frames(2);
        return FramesUntil([this] { return Idle() || !game->IsShown(); });
    }
    // Taps a button through the input layer and lets the tap land.
    void Press(const engine::Component* button) {
        input.Tap(button->gameObject());
        Frames(2);
    }
    sdk::FakeAdsService& FakeAds() const { return sdk::Services::Fakes().ads; }
    PopupGameOver& Popup() const { return *game->_PopupGameOver; }
    std::string LifeText() const { return game->_CountLifeText->text(); }
    bool HeartShown() const { return game->_HeartLife->activeInHierarchy(); }
    bool EmptyHeartShown() const { return game->_HeartNoLife->activeInHierarchy(); }

    GameTestScene env;
    engine::Input input;
    PoolManager* pools = nullptr;
    StoreManager* store = nullptr;
    LevelManager* levels = nullptr;
    GamePlayController* game = nullptr;
    WinSoloView* win = nullptr;
    RemoteConfigManager* remote = nullptr;
    AdsManagerMediation* ads = nullptr;
    engine::GameObject* shop = nullptr;
    GameController* controller = nullptr;

private:
    static WinSoloView* BuildWinView(engine::Scene& s) {
        engine::GameObject* holder = s.CreateObject("WinSolo");
        auto* view = holder->AddComponent<WinSoloView>();
        view->_View = holder->CreateChild("View");
        view->_NextButton = view->_View->CreateChild("Next");
        view->_NextButton->AddComponent<engine::Button>();
        view->_View->SetActive(false);
        return view;
    }
};

// A level of the given lives and decoys, with a list of these answers.
inline LevelBO Level(int index, int lives = 2, int decoys = 0) {
    LevelBO level;
    level.index = index;
    level.liveCount = lives;
    level.fakeTileCount = decoys;
    return level;
}

inline ListeLevelBO List(std::vector<std::string> answers, std::string title = "Test") {
    ListeLevelBO list;
    list.answers = std::move(answers);
    list.title = std::move(title);
    return list;
}

}  // namespace zorvic::test
