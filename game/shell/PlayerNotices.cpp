/*
 * Shows each of three notices to the player once, trying again every frame until the popup is
 * free.
 */
#include "game/root/PlayerNotices.h"

#include "engine/platform/PreferenceStore.h"
#include "game/content/LevelManager.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupManager.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {

bool PlayerNotices::Tell(const char* path) {
    PopupManager* popups = PopupManager::Instance();
    // False means not shown, so the caller's flag stays unset and the next Update tries again.
    if (!popups || !popups->Alert() || popups->ISActif()) return false;
    // A device language without translations reads English, button included.
    popups->Alert()->Alert(LocalizationManager::GetString(path));
    return true;
}

void PlayerNotices::Update() {
    if (!_toldCannotSave && engine::PreferenceStore::Instance().CannotSave())
        _toldCannotSave = Tell("notices.cannot-save");
    LevelManager* levels = LevelManager::Instance();
    // The notices below need the level manager; the one about saving does not, so it comes first.
    if (!levels) return;
    if (!_toldNoLevels && !levels->HasLevels()) _toldNoLevels = Tell("notices.no-levels");
    if (!_toldEnglish && levels->GetLevels().FellBackToEnglish()) _toldEnglish = Tell("notices.levels-in-english");
}

}  // namespace zorvic
