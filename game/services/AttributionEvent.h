#pragma once
#include <string>

namespace zorvic {

// One milestone of the attribution service, named by its event token.
struct AttributionEvent {
    std::string _token;

    // Sends it, with no purchase receipt.
    void Track() const;
};

}  // namespace zorvic
