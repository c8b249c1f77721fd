/*
 * Throws a burst of pieces, each after its own random delay, and keeps a shared count of those
 * that have ended. The shower is over when _countConfettiDone reaches kPieceCount, so each path
 * through Spawn has to add to it, now or when the piece is destroyed. Author supplies the
 * template, container and colours that ConfettiShower needs.
 */
#include "game/presentation/ConfettiSpawn.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/presentation/ConfettiIndividual.h"

namespace zorvic {

void ConfettiSpawn::ConfettiShower() {
    LastShower = std::chrono::system_clock::now();
    _countConfettiDone = 0;
    if (!_confettiTemplate || !_container) {
        // Nothing to throw: end the shower now rather than leave waiters hanging.
        engine::Log::Warning("ConfettiSpawn: no template or container");
        _countConfettiDone = kPieceCount;
        return;
    }
    for (int i = 0; i < kPieceCount; ++i) StartRoutine(Spawn(engine::Random::Range(0.0f, kMaxSpawnDelay)));
}

engine::Routine ConfettiSpawn::Spawn(float delay) {
    co_await engine::WaitSeconds(delay);
    engine::GameObject* piece = _confettiTemplate(_container);
    ConfettiIndividual* confetti = piece ? piece->GetComponent<ConfettiIndividual>() : nullptr;
    if (!confetti) {
        // A piece that could never report its end counts as done.
        ++_countConfettiDone;
        co_return;
    }
    // With no palette, the piece keeps the colour its template gave it.
    if (!_confettiColors.empty()) {
        const int pick = engine::Random::Range(0, static_cast<int>(_confettiColors.size()));
        if (auto* graphic = piece->GetComponent<engine::Graphic>()) graphic->color = _confettiColors[pick];
    }
    // Captures nothing, as the counter is static, so a piece can still report its end after this
    // component is gone.
    confetti->ActionOnDestroy += [] { ++_countConfettiDone; };
    // The template returns the piece inactive, so its colour and end callback are in place before
    // it goes live.
    piece->SetActive(true);
    piece->Transform().SetLocalPosition({0, 0, 0});
}

ConfettiSpawn::Template ConfettiSpawn::PieceTemplate(const ConfettiStyle& style) {
    // The style is captured by copy, so the template does not depend on the caller's object
    // staying alive.
    return [style](engine::GameObject* parent) {
        engine::GameObject* piece = parent->CreateChild("Confetti");
        piece->SetActive(false);
        piece->Transform().SetSize(style.pieceSize);
        auto* image = piece->AddComponent<engine::Image>();
        image->cornerRadius = style.cornerRadius;
        image->raycastTarget = false;
        if (!style.colors.empty()) image->color = style.colors.front();
        piece->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
        piece->AddComponent<ConfettiIndividual>()->fallSpeed = style.fallSpeed;
        return piece;
    };
}

void ConfettiSpawn::Author(engine::GameObject* container, const ConfettiStyle& style) {
    _confettiTemplate = PieceTemplate(style);
    _container = container;
    _confettiColors = style.colors;
}

}  // namespace zorvic
