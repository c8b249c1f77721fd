/*
 * Fills a label with ZORVIC_VERSION when the component wakes.
 */
#include "game/presentation/VersionText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace zorvic {

std::string VersionText::AppVersion() { return ZORVIC_VERSION; }

std::string VersionText::Label() {
    std::string text = _format;
    // The format must contain {0}: without it find returns npos and replace throws.
    text.replace(text.find("{0}"), 3, AppVersion());
    return text;
}

void VersionText::Awake() {
    if (!_text) _text = gameObject()->GetComponent<engine::Text>();
    if (_text) _text->SetText(Label());
}

}  // namespace zorvic
