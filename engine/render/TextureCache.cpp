#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Pictures.h"

namespace engine {
namespace {

size_t SurfaceBytes(const SDL_Surface* s) { return s ? static_cast<size_t>(s->pitch) * s->h : 0; }

std::string GlyphKey(char kind, FontFace face, int pixelSize, int outline) {
    return kind + std::to_string(static_cast<int>(face)) + ':' + std::to_string(pixelSize) + ':' +
           std::to_string(outline) + ':';
}

// Glyph coverage at a texel position, bilinear; outside the run is empty.
float SampleAlpha(const SDL_Surface* src, float u, float v) {
    const int x0 = static_cast<int>(std::floor(u));
    const int y0 = static_cast<int>(std::floor(v));
    const float fx = u - static_cast<float>(x0);
    const float fy = v - static_cast<float>(y0);
    auto alpha = [src](int x, int y) -> float {
        if (x < 0 || y < 0 || x >= src->w || y >= src->h) return 0;
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        return static_cast<float>(row[x] >> 24);
    };
    const float top = alpha(x0, y0) + (alpha(x0 + 1, y0) - alpha(x0, y0)) * fx;
    const float bottom = alpha(x0, y0 + 1) + (alpha(x0 + 1, y0 + 1) - alpha(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// White glyphs resampled through m (texels to pixels, translation within
// one pixel); `offset` gets the result's top-left relative to m's origin.
SDL_Surface* WarpGlyphs(const SDL_Surface* src, const Affine2D& m, Vec2& offset) {
    const float w = static_cast<float>(src->w);
    const float h = static_cast<float>(src->h);
    const Vec2 corners[4] = {m.Apply({0, 0}), m.Apply({w, 0}), m.Apply({w, h}), m.Apply({0, h})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const int left = static_cast<int>(std::floor(minX)) - 1;
    const int top = static_cast<int>(std::floor(minY)) - 1;
    const int width = static_cast<int>(std::ceil(maxX)) + 1 - left;
    const int height = static_cast<int>(std::ceil(maxY)) + 1 - top;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const Affine2D inverse = m.Inverse();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < width; ++x) {
            // Pixel centres to texel centres.
            const Vec2 t = inverse.Apply({static_cast<float>(left + x) + 0.5f, static_cast<float>(top + y) + 0.5f});
            const auto a = static_cast<Uint32>(std::lround(SampleAlpha(src, t.x - 0.5f, t.y - 0.5f)));
            row[x] = (a << 24) | 0x00FFFFFFu;
        }
    }
    offset = {static_cast<float>(left), static_cast<float>(top)};
    return out;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, bool software, size_t maxBytes, size_t maxCount)
    : renderer_(renderer), software_(software), maxBytes_(maxBytes), maxCount_(maxCount) {}

TextureCache::~TextureCache() {
    for (Entry& e : order_) {
        SDL_DestroyTexture(e.texture.texture);
        SDL_FreeSurface(e.pixels);
    }
}

TextureCache::Entry* TextureCache::Lookup(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    it->second->lastFrame = frame_;
    return &*it->second;
}

TextureCache::Entry& TextureCache::Insert(const std::string& key, SDL_Texture* texture, uint64_t version,
                                          SDL_Surface* pixels) {
    Entry entry;
    entry.key = key;
    entry.version = version;
    entry.lastFrame = frame_;
    entry.pixels = pixels;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_QueryTexture(texture, nullptr, nullptr, &entry.texture.width, &entry.texture.height);
        entry.texture.texture = texture;
        entry.bytes = static_cast<size_t>(entry.texture.width) * entry.texture.height * 4;
        ++created_;
    }
    entry.bytes += SurfaceBytes(pixels);
    bytes_ += entry.bytes;
    order_.push_front(std::move(entry));
    index_[key] = order_.begin();
    return order_.front();
}

void TextureCache::Erase(List::iterator it) {
    SDL_DestroyTexture(it->texture.texture);
    SDL_FreeSurface(it->pixels);
    bytes_ -= it->bytes;
    index_.erase(it->key);
    order_.erase(it);
}

TextureCache::Entry& TextureCache::GlyphEntry(FontFace face, int pixelSize, int outline, const std::string& text) {
    const std::string key = GlyphKey('t', face, pixelSize, outline) + text;
    if (Entry* hit = Lookup(key)) return *hit;
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    if (TTF_Font* font = Fonts::Get(face, pixelSize, outline)) {
        // A run the font cannot draw is remembered as empty, not retried each frame.
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface) texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (surface && !texture) Log::Warning(std::string("TextureCache: glyph texture failed: ") + SDL_GetError());
    }
    if (!software_ || !texture) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return Insert(key, texture, 0, surface);
}

TextureCache::Texture TextureCache::GlyphRun(FontFace face, int pixelSize, int outline, const std::string& text) {
    return GlyphEntry(face, pixelSize, outline, text).texture;
}

TextureCache::Texture TextureCache::WarpedGlyphRun(FontFace face, int pixelSize, int outline, const std::string& text,
                                                   const Affine2D& toPixels, Vec2* origin) {
    // Close transforms share a result: 1/256 of the matrix, 1/4 pixel of placement.
    const Vec2 anchor{std::floor(toPixels.tx), std::floor(toPixels.ty)};
    const long q[6] = {std::lround(toPixels.a * 256), std::lround(toPixels.b * 256),
                       std::lround(toPixels.c * 256), std::lround(toPixels.d * 256),
                       std::lround((toPixels.tx - anchor.x) * 4), std::lround((toPixels.ty - anchor.y) * 4)};
    std::string key = GlyphKey('w', face, pixelSize, outline);
    for (long v : q) key += std::to_string(v) + ',';
    key += text;
    Entry* hit = Lookup(key);
    if (!hit) {
        Affine2D m;
        m.a = static_cast<float>(q[0]) / 256;
        m.b = static_cast<float>(q[1]) / 256;
        m.c = static_cast<float>(q[2]) / 256;
        m.d = static_cast<float>(q[3]) / 256;
        m.tx = static_cast<float>(q[4]) / 4;
        m.ty = static_cast<float>(q[5]) / 4;
        const SDL_Surface* glyphs = GlyphEntry(face, pixelSize, outline, text).pixels;
        Vec2 offset;
        SDL_Surface* warped = glyphs ? WarpGlyphs(glyphs, m, offset) : nullptr;
        SDL_Texture* texture = warped ? SDL_CreateTextureFromSurface(renderer_, warped) : nullptr;
        SDL_FreeSurface(warped);
        hit = &Insert(key, texture, 0);
        hit->offset = offset;
    }
    *origin = anchor + hit->offset;
    return hit->texture;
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
    return Insert(key, texture, version).texture;
}

void TextureCache::EndFrame() {
    while ((bytes_ > maxBytes_ || order_.size() > maxCount_) && !order_.empty() &&
           order_.back().lastFrame < frame_)
        Erase(std::prev(order_.end()));
    ++frame_;
}

}  // namespace engine
