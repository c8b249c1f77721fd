/*
 * Fills the sibling text component with the string for Path, then again whenever Update sees a
 * system language other than the one stored in IsoLanguageName.
 */
#include "game/common/Translator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/common/LocalizationManager.h"
#include "game/common/StringExtension.h"

namespace zorvic {

void Translator::Start() {
    IsoLanguageName = LocalizationManager::GetSystemIsoLanguage();
    TextMesh = gameObject()->GetComponent<engine::Text>();
    if (!TextMesh) {
        engine::Log::Error("Translator component requires a sibling text component");
        return;
    }
    Translate();
}

void Translator::Update() {
    std::string current = LocalizationManager::GetSystemIsoLanguage();
    if (current == IsoLanguageName) return;
    IsoLanguageName = current;
    Translate();
}

void Translator::Translate() { SetText(LocalizationManager::GetString(Path)); }

void Translator::SetText(const std::string& text) {
    // When Start finds no component the pointer stays null, and Update can still reach this point
    // on a language change.
    if (!TextMesh) return;
    TextMesh->SetText(IsUppercase ? StringExtension::ToUpper(text) : text);
}

}  // namespace zorvic
