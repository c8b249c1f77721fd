#include "game/gameplay/ListImage.h"

#include "engine/core/Random.h"
#include "game/shell/LocalizationManager.h"

namespace zorvic {
namespace {

// An empty set gives an empty word rather than reading past the end.
Superlatif Pick(const std::vector<Superlatif>& set) {
    if (set.empty()) return {};
    return set[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(set.size())))];
}

}  // namespace

Superlatif ListImage::RandomSuperlatifEN() const { return Pick(_SuperlatifsEN); }

Superlatif ListImage::RandomSuperlatifFR() const { return Pick(_SuperlatifsFR); }

Superlatif ListImage::RandomSuperlatif() const {
    return RandomSuperlatif(LocalizationManager::GetSystemIsoLanguageWithoutCountry());
}

Superlatif ListImage::RandomSuperlatif(const std::string& language) const {
    return language == "fr" ? RandomSuperlatifFR() : RandomSuperlatifEN();
}

}  // namespace zorvic
