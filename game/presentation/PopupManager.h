#pragma once
#include <functional>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "game/presentation/PresentationStyle.h"
#include "game/common/Singleton.h"

namespace zorvic {

class AlertManager;
class PopupUtils;
class TutorialManager;

// Owns the one popup layer over the screen. Opening a popup first resets
// the layer (every popup in it hidden), then shows the one asked for.
class PopupManager : public Singleton<PopupManager> {
public:
    // Authored with the scene.
    engine::GameObject* _popup = nullptr;  // the layer's root
    engine::GameObject* _bonusVideo = nullptr;
    engine::GameObject* _dailyReward = nullptr;
    // The daily-reward popup's own opening (true: the daily gift, false:
    // the short-interval gift); without it the popup is simply shown.
    std::function<void(bool isDailyReward)> _dailyRewardActivate;
    engine::GameObject* _bonusVideoIntro = nullptr;
    zorvic::PopupUtils* _popupUtils = nullptr;
    // The single tutorial of the scene, on this layer.
    TutorialManager* _tutorial = nullptr;

    void OpenBonusVideo();
    void OpenDailyReward(bool isDailyReward);
    void OpenBonusVideoIntro();
    // Shows the counters overlay with its counters hidden; the layer stays as it is.
    void OpenPopupUtils();
    void Close();
    // The popup layer is shown.
    bool ISActif() const;

    AlertManager* Alert() const { return _alert; }
    zorvic::PopupUtils* PopupUtils() const { return _popupUtils; }
    engine::GameObject* BonusVideo() const { return _bonusVideo; }
    engine::GameObject* DailyReward() const { return _dailyReward; }
    TutorialManager* Tutorial() const { return _tutorial; }

    // A popup that opens and closes the layer through its own actions (the
    // alert box, the tutorial): opening resets and shows the layer first,
    // closing hides it.
    void AttachPopup(engine::Action<>& activateAction, engine::Action<>& unActivateAction);

    // The manager, its hidden dimmed layer and the alert box under parent.
    static PopupManager* Build(engine::GameObject* parent, const PopupStyle& style = {},
                               const AlertStyle& alertStyle = {});

protected:
    void OnCreated() override;

private:
    void Activate();

    AlertManager* _alert = nullptr;
};

}  // namespace zorvic
