/*
 * Turns glyph runs and named pictures into SDL textures and keeps both kinds in one cache.
 * GlyphRun and Picture look up a key, build a texture on a miss and pass it to Insert, which gives
 * ownership to the cache entry and returns a plain view. A view owns nothing, so callers must not
 * destroy its texture.
 */
#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/render/Pictures.h"

namespace engine {

void TextureCache::Destroy::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

TextureCache::TextureCache(SDL_Renderer* renderer, size_t maxBytes, size_t maxCount)
    : renderer_(renderer), cache_(maxBytes, maxCount) {}

TextureCache::Texture TextureCache::Insert(const std::string& key, SDL_Texture* texture, uint64_t version) {
    Entry entry;
    entry.texture.reset(texture);
    entry.version = version;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_QueryTexture(texture, nullptr, nullptr, &entry.view.width, &entry.view.height);
        entry.view.texture = texture;
    }
    // Cost is counted at four bytes a pixel: 256 by 64 costs 65536. A null texture leaves both
    // sides at 0 and costs nothing.
    const size_t bytes = static_cast<size_t>(entry.view.width) * entry.view.height * 4;
    return cache_.Insert(key, std::move(entry), bytes).view;
}

TextureCache::Texture TextureCache::GlyphRun(const GlyphRunKey& run) {
    // The "t" prefix keeps runs apart from pictures, which use "p".
    const std::string key = "t" + run.CacheKey();
    if (const Entry* hit = cache_.Find(key)) return hit->view;
    // A run that cannot be drawn is remembered as empty, not retried each frame.
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* surface = Fonts::RenderWhite(run.face, run.pixelSize, run.outline, run.text)) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (!texture) Log::Warning(std::string("TextureCache: glyph texture failed: ") + SDL_GetError());
        SDL_FreeSurface(surface);
    }
    return Insert(key, texture, 0);
}

TextureCache::Texture TextureCache::Picture(const std::string& name) {
    const std::string key = "p" + name;
    uint64_t version = 0;
    // Asked before the lookup because the current version decides whether a cached texture still
    // counts.
    SDL_Surface* surface = Pictures::Surface(name, &version);
    if (const Entry* hit = cache_.Find(key); hit && hit->version == version) return hit->view;
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    return Insert(key, texture, version);
}

}  // namespace engine
