#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/common/GameRoot.h"
#include "sdk/review/IReviewService.h"


namespace zorvic {

class LevelManager;
class GamePlayController;
class HomeTournamentManager;
class TournamentPreviewManager;
class CreateAccountView;
class WinTournamentView;
class HomeManager;
class AdsManagerAbstract;
class RemoteConfigManager;
class SettingsManagers;
class StoreManager;
class BannerArea;
class AttributionManager;
class HomeSoloManager;
class WinSoloView;
class AvatarsSO;
struct SoloModeSetting;

// The root service: runs start-up, holds the game mode and is the only
// place that switches between the full-screen views.
class GameController : public GameRoot {
public:
    static GameController* Instance() { return static_cast<GameController*>(GameRoot::Instance()); }

    // Authored with the scene.
    const struct SoloModeSetting* _SoloModeSetting = nullptr;
    engine::GameObject* _ShopInterface = nullptr;
    engine::GameObject* _Home = nullptr;
    engine::GameObject* _GameBoardView = nullptr;
    class HomeSoloManager* _HomeSoloManager = nullptr;
    WinSoloView* _WinSoloView = nullptr;
    AvatarsSO* _Avatars = nullptr;

    const struct SoloModeSetting* SoloModeSetting() const override { return _SoloModeSetting; }
    AvatarsSO* Avatars() const { return _Avatars; }
    engine::GameObject* ShopInterface() const override { return _ShopInterface; }
    class HomeSoloManager* HomeSoloManager() const override { return _HomeSoloManager; }
    void SetShopInterface(engine::GameObject* shop) { _ShopInterface = shop; }
    class TournamentPreviewManager* TournamentPreviewManager() const { return _tournamentPreviewManager; }
    AdsManagerAbstract* AdsManager() const override { return _adsManager; }
    class GamePlayController* GamePlayController() const { return _gamePlayController; }
    class RemoteConfigManager* RemoteConfigManager() const override { return _remoteConfigManager; }
    class SettingsManagers* SettingsManagers() const { return _settingsManagers; }
    class StoreManager* StoreManager() const { return _storeManager; }

    bool FirstTimeOpen() const override;
    void SetFirstTimeOpen(bool value);

    void LaunchGame() override;
    void Retry() override;
    void OpenSetting() override;
    void OpenWinSoloView(int reward) override;
    void OpenWinTournamentView(int64_t score) override;
    void OpenTournamentPreView() override;
    void OpenBoutique() override;
    void OpenSoloHome(bool withAnimation) override;
    void OpenHome() override;
    void OpenBoadGame() override;
    void ReturnHomeMode() override;
    void OpenTournamentHome() override;
    void OpenAccountView() override;
    void RequestReviewLevel();
    void RequestReview();
    void LaunchReviewFlowLevel() override;
    void LaunchReviewFlow();
    engine::Color ColorTheme() const override;
    void SendMail() override;
    // The back key: closes the top popup or overlay, else goes back one view.
    void Back();

    // The first-launch coins are credited when the remote values are ready,
    // or with the local default after this many seconds.
    float FirstLaunchRemoteWait = 5.0f;
    // Coins for the first launch: the remote value truncated, or the local
    // default when the remote one is not a count from 0 to this maximum.
    static constexpr double MaxInitialCoins = 1000000;
    int InitialCoinCount() const override;
    bool HasReviewTicket() const { return _playReviewInfo.has_value(); }

    void Start() override;

protected:
    void OnCreated() override;

private:
    bool ReviewDone() const;
    void SetReviewDone();
    engine::Routine StartupRoutine();
    engine::Routine FirstLaunchCoinRoutine();
    engine::Routine ReviewTicketRoutine();
    engine::Routine ReviewFlowRoutine();
    int CurrentLevelIndex() const;

    LevelManager* _levelManager = nullptr;
    class GamePlayController* _gamePlayController = nullptr;
    HomeTournamentManager* _homeTournamentManager = nullptr;
    class TournamentPreviewManager* _tournamentPreviewManager = nullptr;
    CreateAccountView* _createAccountView = nullptr;
    WinTournamentView* _winTournamentView = nullptr;
    HomeManager* _homeManager = nullptr;
    AdsManagerAbstract* _adsManager = nullptr;
    class RemoteConfigManager* _remoteConfigManager = nullptr;
    class SettingsManagers* _settingsManagers = nullptr;
    class StoreManager* _storeManager = nullptr;
    BannerArea* _bannerArea = nullptr;
    AttributionManager* _attributionManager = nullptr;

    std::optional<sdk::ReviewTicket> _playReviewInfo;
    // The review request or flow under way, if any.
    engine::RoutineHandle _reviewRequest;
    bool _remoteReady = false;
};

}  // namespace zorvic
