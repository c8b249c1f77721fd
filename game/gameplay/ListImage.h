#pragma once
#include <string>
#include <vector>

#include "game/gameplay/Superlatif.h"

namespace zorvic {

// The shared pictures: the praise words shown when an answer is found,
// one set per language.
struct ListImage {
    std::vector<Superlatif> _SuperlatifsEN;
    std::vector<Superlatif> _SuperlatifsFR;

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
