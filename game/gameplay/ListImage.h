#pragma once
#include <string>
#include <vector>

#include "game/gameplay/Superlatif.h"
#include "game/rewards/Gift.h"

namespace zorvic {

// The shared pictures: the praise words shown when an answer is found,
// one set per language, and the looks of the gift box.
struct ListImage {
    std::vector<Superlatif> _SuperlatifsEN;
    std::vector<Superlatif> _SuperlatifsFR;
    std::vector<Gift> _Gifts;

    const std::vector<Gift>& Gifts() const { return _Gifts; }
    // A white box when no look is authored.
    Gift RandomGift() const;

    const std::vector<Superlatif>& SuperlatifsEN() const { return _SuperlatifsEN; }
    const std::vector<Superlatif>& SuperlatifsFR() const { return _SuperlatifsFR; }
    Superlatif RandomSuperlatifEN() const;
    Superlatif RandomSuperlatifFR() const;
    // French on a French device, English otherwise.
    Superlatif RandomSuperlatif() const;
    // Same choice for a given two-letter language code.
    Superlatif RandomSuperlatif(const std::string& language) const;
};

}  // namespace zorvic
