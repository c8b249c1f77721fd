/*
 * Checks for save, recovery and level problems on each Update and shows the player each notice
 * once. A notice counts as told only when Tell has opened the alert, so one held back by another
 * popup is tried again on a later Update. The list of told notices is static, shared by all
 * instances, and emptied by Awake.
 */
#include "game/root/PlayerNotices.h"

#include "engine/platform/PreferenceStore.h"
#include "game/content/LevelManager.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupManager.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {

namespace {

std::vector<std::string>& ToldList() {
    static std::vector<std::string> told;
    return told;
}

}  // namespace

const std::vector<std::string>& PlayerNotices::Told() { return ToldList(); }

void PlayerNotices::Awake() { ToldList().clear(); }

const char* PlayerNotices::SaveNotice(engine::PreferenceStore::Problem problem) {
    using Problem = engine::PreferenceStore::Problem;
    switch (problem) {
        case Problem::None: return nullptr;
        case Problem::NoSpace: return "notices.cannot-save";
        case Problem::ReadOnly: return "notices.folder-read-only";
        // Locked and Unavailable share one notice, so passing from one to the other does not alert
        // twice.
        case Problem::Locked:
        case Problem::Unavailable: return "notices.cannot-save-now";
    }
    return nullptr;
}

bool PlayerNotices::Tell(const char* path) {
    PopupManager* popups = PopupManager::Instance();
    if (!popups || !popups->Alert() || popups->ISActif()) return false;
    // A device language without translations reads English, button included.
    popups->Alert()->Alert(LocalizationManager::GetString(path));
    ToldList().push_back(path);
    return true;
}

void PlayerNotices::Update() {
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    // The set compares pointers, not text. That works because SaveNotice returns each notice from
    // a single place. Tell comes last, so a notice already told opens nothing.
    if (const char* notice = SaveNotice(store.SaveProblem()); notice && !_toldSave.contains(notice) && Tell(notice))
        _toldSave.insert(notice);
    if (!_toldRecovery && store.LostInRecovery()) _toldRecovery = Tell("notices.store-recovered-partly");
    LevelManager* levels = LevelManager::Instance();
    if (!levels) return;
    if (!_toldNoLevels && !levels->HasLevels()) _toldNoLevels = Tell("notices.no-levels");
    if (!_toldEnglish && levels->GetLevels().FellBackToEnglish()) _toldEnglish = Tell("notices.levels-in-english");
}

}  // namespace zorvic
