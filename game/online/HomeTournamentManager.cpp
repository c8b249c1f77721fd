/*
 * Shows the carousel of tournaments for the device language. Activate hides the cards, starts the
 * filling routine and shows the view; the routine asks TournamentManager for data if needed and
 * waits until it is there and the carousel is active. It then either fills the carousel and
 * reveals the cards by a scale-in animation, or raises an alert that leads home or to another try.
 * Play is hidden at the start of each filling and returns only when there are cards.
 */
#include "game/online/HomeTournamentManager.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/online/TournamentManager.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupManager.h"
#include "game/presentation/SoundManagers.h"
#include "game/common/GameRoot.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {

void HomeTournamentManager::Start() {
    if (_Carousel) {
        _Carousel->OnAfterSelectAction += [] { engine::Log::Info("ChangeTournamentSelect"); };
        _Carousel->EndInitialisationAction += [this] { StartRoutine(EndInitialisationRoutine()); };
        _Carousel->OnActivateAction += [this] { OnCarouselActivated(); };
        _Carousel->OnSnappingAction += [] { SoundManagers::Play(SoundsEnum::HomeSwipe); };
    }
    engine::Button::OnTap(_ReturnButton, [] { GameRoot::Instance()->OpenHome(); });
    engine::Button::OnTap(_Button, [] { GameRoot::Instance()->OpenTournamentPreView(); });
}

void HomeTournamentManager::HideCards() {
    if (!_Carousel) return;
    // Invisible until the scale-in animation.
    for (AbstractCarouselElement* card : _Carousel->Elements()) card->Rect().SetLocalScale({0, 0, 1});
}

// Cards are scaled to zero before Show so that they do not appear at full size ahead of their
// animation. The routine can be started before Show because it waits for the carousel to be
// active.
void HomeTournamentManager::Activate() {
    HideCards();
    Initialize();
    Show();
}

void HomeTournamentManager::UnActivate() {
    Hide();
    // Ends a pending wait, which could otherwise fill the carousel or raise an alert after the
    // view was closed.
    StopAllRoutines();
}

void HomeTournamentManager::Initialize() {
    // An earlier filling still waiting for data is dropped, so two of them do not run side by
    // side.
    StopAllRoutines();
    StartRoutine(InitializeCarouselRoutine());
}

void HomeTournamentManager::OnCarouselActivated() {
    if (_TemporaryPosition) {
        engine::RectTransform& t = _Carousel->transform();
        const engine::Vec3 p = t.Position();
        // Only the height is taken from the marker; x and z stay the carousel's own.
        t.SetPosition({p.x, _TemporaryPosition->Transform().Position().y, p.z});
    }
    HideCards();
}

engine::Routine HomeTournamentManager::InitializeCarouselRoutine() {
    TournamentManager* manager = TournamentManager::Instance();
    if (!manager || !_Carousel) co_return;
    // Play waits for a card to play.
    if (_Button) _Button->SetActive(false);
    if (!manager->IsInitialize && _Loading) _Loading->SetActive(true);
    engine::Log::Info("InitializeCarouselRoutine start");
    // An update already under way is not requested twice; the wait below covers both cases.
    if (!manager->IsInitialize && !manager->IsUpdating) manager->UpdateData();
    co_await engine::WaitUntil([this] {
        TournamentManager* tm = TournamentManager::Instance();
        return tm && tm->IsInitialize && _Carousel->gameObject()->activeInHierarchy();
    });
    engine::Log::Info("InitializeCarouselRoutine Before _carousel initialisation");
    if (_Loading) _Loading->SetActive(false);

    const auto& byLanguage = manager->TournamentCarouselleByLanguage();
    const auto entry = byLanguage.find(LocalizationManager::GetSystemIsoLanguageWithoutCountry());
    AlertManager* alert = PopupManager::Instance() ? PopupManager::Instance()->Alert() : nullptr;
    // Three outcomes: a language with 3 tournaments gives 3 cards; a language with an empty list
    // is reported as having none, and the alert leads home; a language absent from the map is
    // treated as a loading problem, with a choice between retrying and going home.
    if (entry != byLanguage.end() && !entry->second.empty()) {
        _Carousel->Initialisation(static_cast<int>(entry->second.size()), 0);
        _isInitialize = true;
        if (_Button) _Button->SetActive(true);
        StartRoutine(EndInitialisationRoutine());
    } else if (entry != byLanguage.end()) {
        if (alert)
            alert->Alert(LocalizationManager::GetString(_AdresseNoTournament), LocalizationManager::GetString(_AdresseOK),
                         [] { GameRoot::Instance()->OpenHome(); });
    } else if (alert) {
        alert->Alert(
            LocalizationManager::GetString(_AdresseProblemeUdpateTournament), LocalizationManager::GetString(_AdresseRetry),
            [this] {
                if (TournamentManager* tm = TournamentManager::Instance()) tm->Initialize();
                StartRoutine(InitializeCarouselRoutine());
            },
            LocalizationManager::GetString(_AdresseCancel), {}, [] { GameRoot::Instance()->OpenHome(); });
    }
}

engine::Routine HomeTournamentManager::EndInitialisationRoutine() {
    // Brings the container back to its origin, then lets a frame pass before the cards scale in.
    if (_Carousel->_Container) _Carousel->_Container->Transform().SetLocalPosition({});
    co_await engine::NextFrame{};
    co_await _Carousel->ScaleInCardAnimation();
}

}  // namespace zorvic
