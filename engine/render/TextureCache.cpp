#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/render/Pictures.h"

namespace engine {

TextureCache::TextureCache(SDL_Renderer* renderer, size_t maxBytes, size_t maxCount)
    : renderer_(renderer), maxBytes_(maxBytes), maxCount_(maxCount) {}

TextureCache::~TextureCache() {
    for (Entry& e : order_) SDL_DestroyTexture(e.texture.texture);
}

TextureCache::Entry* TextureCache::Lookup(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    it->second->lastFrame = frame_;
    return &*it->second;
}

TextureCache::Texture TextureCache::Insert(const std::string& key, SDL_Texture* texture, uint64_t version) {
    Entry entry;
    entry.key = key;
    entry.version = version;
    entry.lastFrame = frame_;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_QueryTexture(texture, nullptr, nullptr, &entry.texture.width, &entry.texture.height);
        entry.texture.texture = texture;
        entry.bytes = static_cast<size_t>(entry.texture.width) * entry.texture.height * 4;
        ++created_;
    }
    bytes_ += entry.bytes;
    order_.push_front(std::move(entry));
    index_[key] = order_.begin();
    return order_.front().texture;
}

void TextureCache::Erase(List::iterator it) {
    SDL_DestroyTexture(it->texture.texture);
    bytes_ -= it->bytes;
    index_.erase(it->key);
    order_.erase(it);
}

TextureCache::Texture TextureCache::GlyphRun(FontFace face, int pixelSize, int outline, const std::string& text) {
    std::string key = "t" + std::to_string(static_cast<int>(face)) + ':' + std::to_string(pixelSize) + ':' +
                      std::to_string(outline) + ':' + text;
    if (Entry* hit = Lookup(key)) return hit->texture;
    SDL_Texture* texture = nullptr;
    if (TTF_Font* font = Fonts::Get(face, pixelSize, outline)) {
        // A run the font cannot draw is remembered as empty, not retried each frame.
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            texture = SDL_CreateTextureFromSurface(renderer_, surface);
            if (!texture) Log::Warning(std::string("TextureCache: glyph texture failed: ") + SDL_GetError());
            SDL_FreeSurface(surface);
        }
    }
    return Insert(key, texture, 0);
}

TextureCache::Texture TextureCache::Picture(const std::string& name) {
    const std::string key = "p" + name;
    uint64_t version = 0;
    SDL_Surface* surface = Pictures::Surface(name, &version);
    if (Entry* hit = Lookup(key)) {
        if (hit->version == version) return hit->texture;
        Erase(index_[key]);
    }
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    return Insert(key, texture, version);
}

void TextureCache::EndFrame() {
    while ((bytes_ > maxBytes_ || order_.size() > maxCount_) && !order_.empty() &&
           order_.back().lastFrame < frame_)
        Erase(std::prev(order_.end()));
    ++frame_;
}

}  // namespace engine
