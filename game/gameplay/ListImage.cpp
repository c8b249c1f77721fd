/*
 * Draws a random gift look or praise word from the authored sets; the language only decides which
 * praise set is drawn from.
 */
#include "game/gameplay/ListImage.h"

#include "engine/core/Random.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {
namespace {

// An empty set gives an empty element rather than reading past the end.
template <class T>
T Pick(const std::vector<T>& set) {
    if (set.empty()) return {};
    // The upper bound is exclusive: a set of 3 yields index 0, 1 or 2.
    return set[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(set.size())))];
}

}  // namespace

Gift ListImage::RandomGift() const { return Pick(_Gifts); }

Superlatif ListImage::RandomSuperlatifEN() const { return Pick(_SuperlatifsEN); }

Superlatif ListImage::RandomSuperlatifFR() const { return Pick(_SuperlatifsFR); }

Superlatif ListImage::RandomSuperlatif() const {
    return RandomSuperlatif(LocalizationManager::GetSystemIsoLanguageWithoutCountry());
}

Superlatif ListImage::RandomSuperlatif(const std::string& language) const {
    // Only the exact code "fr" selects French.
    return language == "fr" ? RandomSuperlatifFR() : RandomSuperlatifEN();
}

}  // namespace zorvic
