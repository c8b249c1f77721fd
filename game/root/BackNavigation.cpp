#include "game/root/BackNavigation.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/platform/Shell.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GamePlayController.h"
#include "game/home/HomeSoloManager.h"
#include "game/home/WinSoloView.h"
#include "game/online/CreateAccountView.h"
#include "game/online/HomeTournamentManager.h"
#include "game/online/TournamentPreviewManager.h"
#include "game/online/WinTournamentView.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupManager.h"
#include "game/root/GameController.h"
#include "game/common/LocalizationManager.h"
#include "game/root/SettingsManagers.h"

namespace zorvic {
namespace {

bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

bool Press(engine::Button* button) {
    if (!button || !Shown(button->gameObject()) || !button->interactable) return false;
    button->onClick.Invoke();
    return true;
}

template <class T>
T* Find(GameController& controller) {
    return controller.scene()->FindObjectOfType<T>(true);
}

// The last shown, tappable button under root whose name is one of `names`.
engine::Button* TopButton(engine::GameObject* root, std::initializer_list<std::string_view> names) {
    if (!Shown(root)) return nullptr;
    // Children draw after (above) their parent and earlier siblings: search from the last.
    for (size_t i = root->ChildCount(); i-- > 0;)
        if (engine::Button* found = TopButton(root->Child(i), names)) return found;
    engine::Button* button = root->GetComponent<engine::Button>();
    if (!button || !button->interactable) return nullptr;
    return std::find(names.begin(), names.end(), root->name()) != names.end() ? button : nullptr;
}

// A layer dims everything under it when it holds a shown backdrop.
bool Dims(engine::GameObject* root) {
    if (!Shown(root)) return false;
    if (root->name() == "Backdrop") return true;
    for (size_t i = 0; i < root->ChildCount(); ++i)
        if (Dims(root->Child(i))) return true;
    return false;
}

bool Holds(const engine::GameObject* ancestor, const engine::GameObject* object) {
    for (; object; object = object->Parent())
        if (object == ancestor) return true;
    return false;
}

}  // namespace

void BackNavigation::Back(GameController& controller) {
    if (CloseCoveringLayer(controller) || ClosePopup() || CloseOverlay(controller)) return;
    BackOneView(controller);
}

engine::Button* BackNavigation::TopCloseButton(engine::GameObject* root) { return TopButton(root, {"CloseButton"}); }

bool BackNavigation::CloseCoveringLayer(GameController& controller) {
    engine::GameObject* canvas = controller.scene()->Canvas();
    PopupManager* popups = PopupManager::Instance();
    // The service layers sit on the canvas above the game's own: walk down
    // from the top until the game's layers begin.
    for (size_t i = canvas->ChildCount(); i-- > 0;) {
        engine::GameObject* layer = canvas->Child(i);
        if (Holds(layer, controller.gameObject()) || (popups && Holds(layer, popups->gameObject()))) return false;
        if (!Dims(layer)) continue;
        // An ad's X only shows after a moment: until then the key waits, as on a phone.
        Press(TopButton(layer, {"CloseButton", "LaterButton", "CancelButton"}));
        return true;
    }
    return false;
}

bool BackNavigation::ClosePopup() {
    PopupManager* popups = PopupManager::Instance();
    if (!popups || !popups->ISActif()) return false;
    if (AlertManager* alert = popups->Alert(); alert && Shown(alert->gameObject())) {
        // Cancel when the alert offers it, else its only way out.
        if (!Press(alert->_cancelButton)) Press(alert->_confirmeButton);
        return true;
    }
    // A popup without a close button (a tutorial step waiting for its tap) stays.
    Press(TopCloseButton(popups->gameObject()));
    return true;
}

bool BackNavigation::CloseOverlay(GameController& controller) {
    if (SettingsManagers* settings = controller.SettingsManagers(); settings && Shown(settings->_View)) {
        settings->Close();
        return true;
    }
    engine::GameObject* shop = controller.ShopInterface();
    if (!Shown(shop)) return false;
    // The shop covers the screen it was opened from: closing it goes back there.
    if (!Press(TopCloseButton(shop))) shop->SetActive(false);
    return true;
}

void BackNavigation::BackOneView(GameController& controller) {
    auto* tournamentPreview = Find<TournamentPreviewManager>(controller);
    auto* account = Find<CreateAccountView>(controller);
    auto* winTournament = Find<WinTournamentView>(controller);
    auto* tournamentHome = Find<HomeTournamentManager>(controller);
    GamePlayController* game = controller.GamePlayController();
    if (game && game->IsShown()) {
        controller.ReturnHomeMode();
    } else if (controller._WinSoloView && controller._WinSoloView->IsShown()) {
        controller.OpenSoloHome(false);
    } else if ((winTournament && winTournament->IsShown()) ||
               (tournamentPreview && tournamentPreview->IsShown())) {
        controller.OpenTournamentHome();
    } else if (account && account->IsShown()) {
        controller.OpenTournamentPreView();
    } else if ((tournamentHome && tournamentHome->IsShown()) ||
               (controller._HomeSoloManager && controller._HomeSoloManager->IsShown())) {
        controller.OpenHome();
    } else if (Shown(controller._GameBoardView)) {
        controller._GameBoardView->SetActive(false);
        controller.OpenHome();
    } else {
        AskToLeave();
    }
}

void BackNavigation::AskToLeave() {
    PopupManager* popups = PopupManager::Instance();
    AlertManager* alert = popups ? popups->Alert() : nullptr;
    if (!alert) {
        engine::Shell::Quit();
        return;
    }
    alert->Alert(LocalizationManager::GetString("notices.quit-message"),
                 LocalizationManager::GetString("notices.quit"), [] { engine::Shell::Quit(); },
                 LocalizationManager::GetString("notices.stay"));
}

}  // namespace zorvic
