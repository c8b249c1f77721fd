#pragma once
#include <memory>

#include "engine/render/RenderBackend.h"
#include "engine/render/ShapeMesh.h"
#include "engine/render/TextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Draws through an SDL renderer (the GPU of a window) with
// SDL_RenderGeometry: shapes as triangles with feathered edges, glyphs
// and pictures as textured triangles. Consecutive triangles of one
// texture go out in one call.
class GeometryBackend : public RenderBackend {
public:
    // Takes ownership of the renderer.
    explicit GeometryBackend(SDL_Renderer* renderer);
    ~GeometryBackend() override;

    Vec2 OutputSize() const override;
    void Begin(Color clear) override;
    void SetClip(const std::optional<PixelRect>& clip) override;
    void DrawShape(const ShapeSpec& shape, const Affine2D& m, Color color) override;
    bool DrawPicture(const ShapeSpec& shape, const Affine2D& m, const std::string& picture, Color color) override;
    void DrawGlyphs(const GlyphRunKey& run, Vec2 topLeft, const Affine2D& m, Color color) override;
    void Finish() override { Flush(); }
    void Present() override;
    bool KeepsFrame() const override { return false; }
    bool ReadRgba(const PixelRect& area, uint8_t* out) override;
    bool IsVsync() const override { return vsync_; }
    size_t CachedRasters() const override { return textures_.Count(); }
    uint64_t RastersMade() const override { return textures_.Created(); }

private:
    void Bind(SDL_Texture* texture);
    void Flush();
    void DrawSoftEdge(const ShapeSpec& shape, const Affine2D& m, Color color);
    // The shape's outline, cut at its fill amount.
    ShapeMesh::Polygon Contour(const ShapeSpec& shape, const Affine2D& m);

    struct Destroy {
        void operator()(SDL_Renderer* r) const;
    };
    // Declared before the textures, so it outlives them.
    std::unique_ptr<SDL_Renderer, Destroy> owned_;
    SDL_Renderer* sdl_;
    bool software_ = false;
    bool vsync_ = false;
    float feather_ = 1;
    TextureCache textures_;
    ShapeMesh mesh_;
    SDL_Texture* meshTexture_ = nullptr;
    ShapeMesh::Polygon outline_;
    ShapeMesh::Polygon inner_;
};

}  // namespace engine
