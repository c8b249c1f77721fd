/*
 * Button taps rewrite the stored player name and UUID, or wipe the whole preference store, and the
 * labels are then read back from it. No copy of either value is kept here, so a handler that
 * changes them must write first and call UpdatePlayerInfos last. A second component wipes the
 * store from Start, without a tap.
 */
#include "game/root/DebugManager.h"

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Shell.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/GameSettings.h"
#include "game/common/PreferenceKeys.h"
#include "game/store/StoreManager.h"

namespace zorvic {
namespace {

// Replaces only the first "{0}", 3 characters long: "Player Name : {0}" with "Ann" gives "Player
// Name : Ann". A format without the marker comes back unchanged.
std::string Format(const char* format, const std::string& value) {
    std::string text = format;
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace

std::string DebugManager::PLAYERTEST_UUID() { return GameSettings::String("testPlayerUuid"); }

void DebugManager::Awake() {
    engine::Button::OnTap(_PlayerResetButton, [this] { ResetPlayer(); });
    engine::Button::OnTap(_ResetButton, [this] { Reset(); });
    engine::Button::OnTap(_QuitButton, [this] { Quit(); });
    engine::Button::OnTap(_PlayerDebug, [this] { UsePlayerDebug(); });
}

void DebugManager::UpdatePlayerInfos() {
    if (_PlayerName) _PlayerName->SetText(Format(_formatName, Prefs::Get(PrefKey::UserName)));
    if (_PlayerUUID) _PlayerUUID->SetText(Format(_formatUUID, Prefs::Get(PrefKey::Uuid)));
}

// Blanks just the two identity keys; the wallet and other preferences stay, unlike in Reset.
void DebugManager::ResetPlayer() {
    engine::PreferenceStore::Transaction together;
    Prefs::Set(PrefKey::UserName, "");
    Prefs::Set(PrefKey::Uuid, "");
    UpdatePlayerInfos();
}

void DebugManager::Reset() {
    engine::PreferenceStore::Instance().DeleteAll();
    // The counters on screen show the cleared wallet at once.
    if (StoreManager* store = StoreManager::Instance()) {
        // Raised after DeleteAll, as a listener reading its balance earlier would show the old
        // amount.
        store->UpdatePieceAction.Invoke();
        store->UpdateIndiceAction.Invoke();
        store->UpdateTrashAction.Invoke();
        store->UpdateLifeAction.Invoke();
    }
    UpdatePlayerInfos();
}

// Name and UUID describe one account, so change them together.
void DebugManager::UsePlayerDebug() {
    engine::PreferenceStore::Transaction together;
    Prefs::Set(PrefKey::UserName, PLAYERTEST_NAME);
    Prefs::Set(PrefKey::Uuid, PLAYERTEST_UUID());
    UpdatePlayerInfos();
}

void DebugManager::Quit() { engine::Shell::Quit(); }

// Raises no wallet actions, unlike DebugManager::Reset.
void TestManager::Start() {
    // Every write is durable already: clearing is the whole job.
    engine::PreferenceStore::Instance().DeleteAll();
}

}  // namespace zorvic
