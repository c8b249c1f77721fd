#include "game/root/PlayerNotices.h"

#include "engine/platform/PreferenceStore.h"
#include "game/content/LevelManager.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupManager.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {

bool PlayerNotices::Tell(const char* path) {
    PopupManager* popups = PopupManager::Instance();
    if (!popups || !popups->Alert() || popups->ISActif()) return false;
    // Told in English, button included, where the device language has no translations.
    std::string text = LocalizationManager::GetString(path);
    std::string ok;
    if (text == "language missing") {
        text = LocalizationManager::GetString(path, std::string("en"));
        ok = LocalizationManager::GetString("common.ok", std::string("en"));
    }
    popups->Alert()->Alert(text, ok);
    return true;
}

void PlayerNotices::Update() {
    if (!_toldCannotSave && engine::PreferenceStore::Instance().CannotSave())
        _toldCannotSave = Tell("notices.cannot-save");
    LevelManager* levels = LevelManager::Instance();
    if (!levels) return;
    if (!_toldNoLevels && !levels->HasLevels()) _toldNoLevels = Tell("notices.no-levels");
    if (!_toldEnglish && levels->GetLevels().FellBackToEnglish()) _toldEnglish = Tell("notices.levels-in-english");
}

}  // namespace zorvic
