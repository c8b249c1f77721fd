#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/core/RectTransform.h"
#include "engine/render/Fonts.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Textures of one renderer: rasterised glyph runs and pictures. Glyph runs
// are white and tinted when drawn, so a colour change or a fade never
// rasterises again. Least recently used textures are freed at the end of a
// frame once the budget is passed; textures used in the frame stay.
class TextureCache {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // `software`: the renderer samples rotated textures without filtering,
    // so glyph pixels are kept for WarpedGlyphRun.
    TextureCache(SDL_Renderer* renderer, bool software, size_t maxBytes, size_t maxCount);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A run at this pixel size, stroked by `outline` pixels when non-zero.
    Texture GlyphRun(FontFace face, int pixelSize, int outline, const std::string& text);
    // The run already turned and scaled by `toPixels` (texture pixels to
    // output pixels) with bilinear filtering, to be drawn upright with its
    // top-left at `origin` (whole output pixels). Software output only.
    Texture WarpedGlyphRun(FontFace face, int pixelSize, int outline, const std::string& text, const Affine2D& toPixels,
                           Vec2* origin);
    Texture Picture(const std::string& name);
    void EndFrame();

    size_t Count() const { return order_.size(); }
    size_t Bytes() const { return bytes_; }
    // Textures made since creation; a steady scene stops adding to it.
    uint64_t Created() const { return created_; }

private:
    struct Entry {
        std::string key;
        Texture texture;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
        uint64_t version = 0;
        SDL_Surface* pixels = nullptr;  // glyphs kept for warping
        Vec2 offset{0, 0};              // of a warped run, from its whole-pixel anchor
    };
    using List = std::list<Entry>;

    Entry* Lookup(const std::string& key);
    Entry& Insert(const std::string& key, SDL_Texture* texture, uint64_t version, SDL_Surface* pixels = nullptr);
    Entry& GlyphEntry(FontFace face, int pixelSize, int outline, const std::string& text);
    void Erase(List::iterator it);

    SDL_Renderer* renderer_;
    bool software_;
    size_t maxBytes_;
    size_t maxCount_;
    List order_;  // most recent first
    std::unordered_map<std::string, List::iterator> index_;
    size_t bytes_ = 0;
    uint64_t frame_ = 1;
    uint64_t created_ = 0;
};

}  // namespace engine
