/*
 * Shows and hides one shared layer and decides which popup inside it is visible. The video,
 * daily-reward and intro popups open through Activate, which clears the previous content before
 * showing the layer, while the alert box and attached popups reach Activate and Close through
 * their own actions. Build creates the objects between BeginBuild and EndBuild, so the references
 * are in place when OnCreated connects the alert.
 */
#include "game/presentation/PopupManager.h"

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupUtils.h"
#include "game/tutorial/TutorialManager.h"

namespace zorvic {

using engine::GameObject;

namespace {

void Show(GameObject* go, bool visible) {
    if (go) go->SetActive(visible);
}

}  // namespace

void PopupManager::OnCreated() {
    Singleton::OnCreated();
    _alert = gameObject()->GetComponentInChildren<AlertManager>(true);
    if (_alert) {
        _alert->ActivateAction += [this] { Activate(); };
        // A tutorial step the alert was raised over stays up once it closes.
        _alert->UnActivateAction += [this] {
            if (!_tutorial || !_tutorial->IsOpen()) Close();
        };
        _alert->Init();
    }
}

// The lambdas keep a pointer to this manager, so neither action may be invoked after the manager
// is gone.
void PopupManager::AttachPopup(engine::Action<>& activateAction, engine::Action<>& unActivateAction) {
    activateAction += [this] { Activate(); };
    unActivateAction += [this] { Close(); };
}

void PopupManager::Activate() {
    Show(_bonusVideo, false);
    Show(_dailyReward, false);
    Show(_bonusVideoIntro, false);
    if (_popupUtils) _popupUtils->Reset();
    Show(_popup, true);
}

void PopupManager::Close() { Show(_popup, false); }

bool PopupManager::ISActif() const { return _popup && _popup->activeSelf(); }

void PopupManager::OpenBonusVideo() {
    Activate();
    Show(_bonusVideo, true);
}

void PopupManager::OpenDailyReward(bool isDailyReward) {
    Activate();
    // Activate has just hidden the popup, so the hook has to make it visible itself; the flag
    // reaches nothing but the hook.
    if (_dailyRewardActivate) {
        _dailyRewardActivate(isDailyReward);
    } else {
        Show(_dailyReward, true);
    }
}

void PopupManager::OpenBonusVideoIntro() {
    Activate();
    Show(_bonusVideoIntro, true);
}

void PopupManager::OpenPopupUtils() {
    if (!_popupUtils) return;
    _popupUtils->gameObject()->SetActive(true);
    _popupUtils->Reset();
}

PopupManager* PopupManager::Build(GameObject* parent, const PopupStyle& style, const AlertStyle& alertStyle) {
    engine::Scene* scene = parent->scene();
    // References first, then the creation hook, as an editor scene would.
    scene->BeginBuild();
    GameObject* root = parent->CreateChild("Popups");
    root->Transform().Stretch();
    auto* manager = root->AddComponent<PopupManager>();
    GameObject* layer = root->CreateChild("PopupLayer");
    layer->Transform().Stretch();
    // The dim also catches the taps meant for the screen underneath.
    layer->AddComponent<engine::Image>()->color = style.backdrop;
    layer->SetActive(false);
    manager->_popup = layer;
    // The box must exist before EndBuild, because OnCreated looks for it once among the manager's
    // children.
    AlertManager::Build(layer, alertStyle);
    scene->EndBuild();
    return manager;
}

}  // namespace zorvic
