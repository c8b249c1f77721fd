/*
 * Looks up clips by name in a table that Build completes with an entry for each sound. Standard
 * marks its entries as the bank's, and Clip then fetches each one when it is first needed.
 */
#include "game/presentation/SoundSetting.h"

#include "engine/audio/SoundBank.h"

namespace zorvic {

const zorvic::Sound* SoundSetting::Sound(SoundsEnum sound) const {
    for (const zorvic::Sound& entry : _sounds)
        if (entry._nameSound == sound) return &entry;
    return nullptr;
}

std::shared_ptr<const engine::AudioClip> SoundSetting::Clip(SoundsEnum soundName) const {
    const zorvic::Sound* entry = Sound(soundName);
    if (!entry) return nullptr;
    // The clip is kept in the entry for later calls; a null result is not, so the next call asks
    // again.
    if (!entry->_clip && entry->_fromBank) entry->_clip = engine::SoundBank::Get(SoundBankRecipe(entry->_nameSound));
    return entry->_clip;
}

void SoundSetting::Build() {
    for (int i = 0; i < kSoundsCount; ++i) {
        const auto name = static_cast<SoundsEnum>(i);
        // Entries already present are kept, so Build can run on a partly filled table.
        if (!Sound(name)) _sounds.emplace_back(name);
    }
}

SoundSetting SoundSetting::Standard() {
    SoundSetting setting;
    setting.Build();
    for (zorvic::Sound& entry : setting._sounds) entry._fromBank = true;
    return setting;
}

}  // namespace zorvic
