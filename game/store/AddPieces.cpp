/*
 * Turns what is typed in an input field into a wallet change: the end of an edit is parsed
 * strictly and the number goes to StoreManager, while other text changes nothing.
 */
#include "game/store/AddPieces.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "game/store/StoreManager.h"

namespace zorvic {

void AddPieces::Awake() {
    _field = gameObject()->GetComponent<engine::InputField>();
    if (!_field) _field = gameObject()->GetComponentInChildren<engine::InputField>();
    if (_field) _field->onEndEdit += [this](const std::string& text) { Apply(text); };
}

std::optional<int> AddPieces::ParseCount(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars accepts a minus sign but no plus, so a leading one is skipped here: "+50"
    // gives 50.
    if (begin != end && *begin == '+') ++begin;
    int value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The parse must use up the whole text, so "12a" gives nothing; a number too big for int
    // arrives as an error in ec.
    if (begin == end || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

void AddPieces::Apply(const std::string& text) {
    const std::optional<int> count = ParseCount(text);
    if (count && StoreManager::Instance()) StoreManager::Instance()->AddOrUsePieces(*count);
}

}  // namespace zorvic
