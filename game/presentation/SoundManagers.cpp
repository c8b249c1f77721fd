/*
 * Plays a sound on an idle player it already knows, or borrows another from PoolManager's sound
 * pool. Borrowed players are not handed back: they stay in _sourcesPool and are reused once they
 * fall silent.
 */
#include "game/presentation/SoundManagers.h"

#include "engine/core/GameObject.h"
#include "game/presentation/PoolManager.h"

namespace zorvic {

using engine::AudioSource;

void SoundManagers::Play(SoundsEnum sound) {
    if (SoundManagers* sounds = Instance()) sounds->Launch(sound);
}

void SoundManagers::Launch(SoundsEnum sound) {
    if (Mute) return;
    AudioSource* player = FreePlayer();
    if (!player) player = NewPlayer();
    // Without a pool manager, or with a pool that is empty and may not grow, the sound is dropped.
    if (!player) return;
    player->clip = _setting.Clip(sound);
    player->Play();
}

AudioSource* SoundManagers::FreePlayer() {
    // The handle is tested first because a listed player may have been destroyed.
    for (const engine::Handle<AudioSource>& source : _sourcesPool)
        if (source && !source->IsPlaying()) return source.Get();
    return nullptr;
}

AudioSource* SoundManagers::NewPlayer() {
    PoolManager* pools = PoolManager::Instance();
    engine::GameObject* obj = pools ? pools->Sounds().Pool().GetPooledObject() : nullptr;
    if (!obj) return nullptr;
    // The pool lends its objects hidden.
    obj->SetActive(true);
    AudioSource* player = obj->GetComponent<AudioSource>();
    if (player) _sourcesPool.emplace_back(player);
    return player;
}

PoolSetting::Template SoundManagers::PlayerTemplate() {
    return [](engine::GameObject* parent) {
        engine::GameObject* obj = parent->CreateChild("AudioPlayer");
        obj->AddComponent<AudioSource>();
        return obj;
    };
}

}  // namespace zorvic
