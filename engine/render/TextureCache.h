#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/LruCache.h"
#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Textures of one SDL renderer: glyph runs and pictures. Glyph runs are
// white and tinted when drawn, so a colour change or a fade never
// rasterises again.
class TextureCache {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    TextureCache(SDL_Renderer* renderer, size_t maxBytes, size_t maxCount);

    Texture GlyphRun(const GlyphRunKey& run);
    Texture Picture(const std::string& name);
    void EndFrame() { cache_.EndFrame(); }
    size_t Count() const { return cache_.Count(); }
    uint64_t Created() const { return cache_.Inserted(); }

private:
    struct Destroy {
        void operator()(SDL_Texture* t) const;
    };
    struct Entry {
        std::unique_ptr<SDL_Texture, Destroy> texture;
        Texture view;
        uint64_t version = 0;
    };
    Texture Insert(const std::string& key, SDL_Texture* texture, uint64_t version);

    SDL_Renderer* renderer_;
    LruCache<Entry> cache_;
};

}  // namespace engine
