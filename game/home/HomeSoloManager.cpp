#include "game/home/HomeSoloManager.h"

#include "engine/ui/Button.h"
#include "game/content/LevelManager.h"
#include "game/shell/GameController.h"
#include "game/shell/LocalizationManager.h"

namespace zorvic {

void HomeSoloManager::Start() {
    engine::Button::OnTap(_PlayButton, [] {
        // Play the level the progress points at.
        LevelManager::Instance()->CurrentList.reset();
        GameController::Instance()->LaunchGame();
    });
    engine::Button::OnTap(_BackButton, [] { GameController::Instance()->OpenHome(); });
}

void HomeSoloManager::Activate() {
    Show();
    Refresh();
}

void HomeSoloManager::UnActivate() { Hide(); }

void HomeSoloManager::Refresh() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    int index = lm->CurrentLevelIndex();
    const GroupeLevelsBO* group = lm->GetLevels().GetGroupFromLevelIndex(index);
    if (_GroupName && group) {
        auto name = group->NameForLocalyzation(LocalizationManager::GetSystemIsoLanguage());
        _GroupName->SetText(name.value_or(""));
    }
    if (_GroupCard && group && group->theme) {
        _GroupCard->color = group->theme->Color();
        if (engine::GameObject* label = _PlayButton ? _PlayButton->Find("Label") : nullptr)
            if (auto* t = label->GetComponent<engine::Text>()) t->color = group->theme->Color();
    }
    if (_LevelLabel) {
        std::string format = LocalizationManager::GetString("common.level");
        size_t at = format.find("{0}");
        if (at != std::string::npos) format.replace(at, 3, std::to_string(index));
        _LevelLabel->SetText(format);
    }
}

}  // namespace zorvic
