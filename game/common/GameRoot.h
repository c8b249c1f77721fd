#pragma once
#include <cstdint>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/common/GameModeEnum.h"
#include "game/common/Singleton.h"

namespace zorvic {

class AdsManagerAbstract;
class HomeSoloManager;
class RemoteConfigManager;
struct SoloModeSetting;

// What the subsystems may ask of the game's root: its mode, the view
// switches, the review prompt and the services it looked up. The root
// (game/root/GameController) implements it, so the subsystems never
// include the root, which includes them all.
class GameRoot : public Singleton<GameRoot> {
public:
    GameModeEnum GameMode = GameModeEnum::Solo;
    engine::Action<> BoardGameViewOpenAction;

    virtual const struct SoloModeSetting* SoloModeSetting() const = 0;
    virtual AdsManagerAbstract* AdsManager() const = 0;
    virtual class RemoteConfigManager* RemoteConfigManager() const = 0;
    virtual class HomeSoloManager* HomeSoloManager() const = 0;
    virtual engine::GameObject* ShopInterface() const = 0;
    virtual engine::Color ColorTheme() const = 0;
    virtual bool FirstTimeOpen() const = 0;
    virtual int InitialCoinCount() const = 0;

    virtual void LaunchGame() = 0;
    virtual void Retry() = 0;
    virtual void ReturnHomeMode() = 0;
    virtual void OpenHome() = 0;
    virtual void OpenSoloHome(bool withAnimation) = 0;
    virtual void OpenTournamentHome() = 0;
    virtual void OpenTournamentPreView() = 0;
    virtual void OpenAccountView() = 0;
    virtual void OpenWinSoloView(int reward) = 0;
    virtual void OpenWinTournamentView(int64_t score) = 0;
    virtual void OpenSetting() = 0;
    virtual void OpenBoutique() = 0;
    virtual void OpenBoadGame() = 0;
    virtual void LaunchReviewFlowLevel() = 0;
    virtual void SendMail() = 0;
};

}  // namespace zorvic
