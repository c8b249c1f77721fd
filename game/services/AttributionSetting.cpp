/*
 * Maps level and group positions to attribution events, sends an event by its token, and fills the
 * tokens from a JSON settings object.
 */
#include "game/services/AttributionSetting.h"

#include <array>

#include "sdk/Services.h"

namespace zorvic {

void AttributionEvent::Track() const { sdk::Services::Attribution().TrackEvent(_token); }

void AttributionSetting::LevelComplete(int index) const {
    levelCompleted.Track();
    // The order is the mapping: index 0 sends level01Completed and 11 sends level12Completed.
    // Negative indexes and those from 12 up send only the general event above.
    const std::array<const AttributionEvent*, 12> numbered = {
        &level01Completed, &level02Completed, &level03Completed, &level04Completed,
        &level05Completed, &level06Completed, &level07Completed, &level08Completed,
        &level09Completed, &level10Completed, &level11Completed, &level12Completed};
    if (index >= 0 && index < static_cast<int>(numbered.size())) numbered[index]->Track();
}

void AttributionSetting::GroupComplete(int index) const {
    levelGroupCompleted.Track();
    // Positions count from 0, so 9 is the tenth group and 19 the twentieth.
    switch (index) {
        case 0: levelGroup01Completed.Track(); break;
        case 1: levelGroup02Completed.Track(); break;
        case 2: levelGroup03Completed.Track(); break;
        case 3: levelGroup04Completed.Track(); break;
        case 4: levelGroup05Completed.Track(); break;
        case 9: levelGroup10Completed.Track(); break;
        case 19: levelGroup20Completed.Track(); break;
        default: break;
    }
}

AttributionSetting AttributionSetting::FromJson(const nlohmann::json& tokens) {
    AttributionSetting setting;
    if (!tokens.is_object()) return setting;
    auto read = [&tokens](const char* name, AttributionEvent& event) {
        const auto it = tokens.find(name);
        if (it != tokens.end() && it->is_string()) event._token = it->get<std::string>();
    };
// The field's name is also its JSON key, so renaming a field in the event list changes the key
// that is read.
#define ZORVIC_ATTRIBUTION_READ(field, property) read(#field, setting.field);
    ZORVIC_ATTRIBUTION_EVENTS(ZORVIC_ATTRIBUTION_READ)
#undef ZORVIC_ATTRIBUTION_READ
    return setting;
}

}  // namespace zorvic
