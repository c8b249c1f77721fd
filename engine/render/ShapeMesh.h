#pragma once
#include <SDL2/SDL_render.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"

namespace engine {

// Triangles for SDL_RenderGeometry, in output pixels. Shapes are convex
// polygons; their edges fade out over a pixel or so (feather), which is
// the anti-aliasing: SDL draws hard-edged triangles.
class ShapeMesh {
public:
    using Polygon = std::vector<Vec2>;

    // How finely a rounded rectangle is cut: points per quarter circle and
    // pieces per straight side. Shapes drawn together (an outline and its
    // inner edge, the rings of a shadow) share one, so their points pair up.
    struct Detail {
        int segments = 0;
        int cutsAcross = 1;  // pieces of the horizontal sides
        int cutsUp = 1;      // pieces of the vertical sides
    };
    // Round corners at this radius, and sides in pieces of a few dozen
    // pixels (the software rasteriser scans each triangle's bounding box).
    static Detail DetailFor(const Rect& r, float radius, float pixelsPerUnit);
    static void RoundedRect(const Rect& r, float radius, const Detail& detail, Polygon& out);
    // The part of a convex polygon left of x = limit.
    static Polygon ClipRight(const Polygon& polygon, float limit);
    static Polygon Transformed(const Polygon& polygon, const Affine2D& m);

    void Clear();
    bool Empty() const { return indices_.empty(); }
    // A filled polygon. With uvFromPixel the fill samples a texture.
    void AddFill(const Polygon& polygon, Color color, float feather, const Affine2D* uvFromPixel = nullptr);
    // The band between two polygons of the same point count, the colour
    // going from one to the other.
    void AddBand(const Polygon& outer, Color outerColor, const Polygon& inner, Color innerColor);
    // A ring between an outer and an inner outline, both edges feathered.
    void AddRing(const Polygon& outer, const Polygon& inner, Color color, float feather);
    // A textured quad: corners clockwise from the top-left, uv from (0,0) to (1,1).
    void AddQuad(const Vec2 (&corners)[4], Color color);

    // Moves every vertex by d pixels.
    void Shift(Vec2 d);

    const std::vector<SDL_Vertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }

private:
    // Outward unit normals (mitred at sharp corners) of a polygon's points.
    static std::vector<Vec2> Normals(const Polygon& polygon);
    static Polygon Offset(const Polygon& polygon, const std::vector<Vec2>& normals, float distance);
    int AddVertex(Vec2 p, Color c, Vec2 uv = {0, 0});
    // Triangles zig-zagging across the polygon: the software rasteriser
    // scans each triangle's bounding box, so long thin fans cost far more.
    void AddStripFill(int first, const Polygon& polygon);
    void AddStrip(int outerFirst, int innerFirst, int count);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
