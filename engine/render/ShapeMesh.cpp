/*
 * Builds convex outlines as lists of points and turns them into indexed triangles whose edges fade
 * through vertex alpha. RoundedRect makes an outline from a Detail, Transformed and ClipRight
 * reshape it, and the Add methods append the result to the shared vertex and index lists.
 * Feathering moves each point along its mitred normal, half the feather inwards and half outwards,
 * and fills the gap with a strip. Indices are absolute positions in the vertex list, so one mesh
 * can gather many shapes until Clear empties both lists.
 */
#include "engine/render/ShapeMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
// Points closer than this are one point when finding edge directions.
constexpr float kSamePoint = 1e-3f;
// A mitre never reaches further than this many times the offset.
constexpr float kMaxMiter = 4.0f;
// Longest straight piece of a rounded rectangle's side.
constexpr float kSidePiecePixels = 24.0f;

SDL_Color ToSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Shoelace sum: positive when the points run counter-clockwise with y up, negative when clockwise.
// Normals uses only the sign.
float SignedArea(const ShapeMesh::Polygon& p) {
    float area = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i];
        const Vec2 b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// A zero vector stays zero instead of dividing by zero, so coinciding points yield no direction
// rather than NaN.
Vec2 Normalized(Vec2 v) {
    const float len = v.Length();
    return len > 0 ? v / len : Vec2{0, 0};
}

}  // namespace

ShapeMesh::Detail ShapeMesh::DetailFor(const Rect& r, float radius, float pixelsPerUnit) {
    Detail d;
    const float radiusPixels = radius * pixelsPerUnit;
    // Segments grow with the square root of the radius: 16 pixels give 4 * 2.2 = 8.8, so 9. Half a
    // pixel or less gets a single point per corner.
    d.segments = radiusPixels <= 0.5f ? 0 : std::clamp(static_cast<int>(std::ceil(std::sqrt(radiusPixels) * 2.2f)), 2, 32);
    auto cuts = [pixelsPerUnit](float length) {
        // A side of 100 pixels gives 100 / 24 = 4.17, so 5 pieces; a side of no length still
        // counts as one.
        return std::clamp(static_cast<int>(std::ceil(length * pixelsPerUnit / kSidePiecePixels)), 1, 64);
    };
    d.cutsAcross = cuts(r.width);
    d.cutsUp = cuts(r.height);
    return d;
}

void ShapeMesh::RoundedRect(const Rect& r, float radius, const Detail& detail, Polygon& out) {
    out.clear();
    // A radius of 0 keeps its points (repeated), so outlines of one count match.
    radius = std::clamp(radius, 0.0f, std::max(0.0f, std::min(r.width, r.height) / 2));
    // Corner centres counter-clockwise from the bottom-right (y up).
    const Vec2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                             {r.x + r.width - radius, r.y + r.height - radius},
                             {r.x + radius, r.y + r.height - radius},
                             {r.x + radius, r.y + radius}};
    const float startAngles[4] = {-kPi / 2, 0, kPi / 2, kPi};
    // After each corner, the side to the next one: up, left, down, right.
    const Vec2 sideSteps[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    const int segments = detail.segments;
    // The number of points depends on the detail alone, never on the rectangle or radius, which is
    // what lets two outlines pair up by index. Each side adds one point fewer than its pieces, so
    // this reserves four more than needed.
    out.reserve(4 * (segments + 1) + 2 * (detail.cutsAcross + detail.cutsUp));
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= segments; ++s) {
            // With no segments the loop runs once per corner, and the test avoids dividing by
            // zero.
            const float a = startAngles[corner] + (segments ? (kPi / 2) * s / segments : 0);
            out.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
        const bool vertical = corner % 2 == 0;
        const int pieces = vertical ? detail.cutsUp : detail.cutsAcross;
        const float length = (vertical ? r.height : r.width) - 2 * radius;
        const Vec2 from = out.back();
        // Only the cuts between the ends are added, since the corners supply the end points: 96
        // units in 4 pieces add points at 24, 48 and 72.
        for (int k = 1; k < pieces; ++k) out.push_back(from + sideSteps[corner] * (length * k / pieces));
    }
}

// Walks the edges once, keeping points on or left of the limit and adding one where an edge
// crosses it. The point count can change, so a clipped outline may no longer pair with an
// unclipped one. A polygon wholly to the right comes back empty.
ShapeMesh::Polygon ShapeMesh::ClipRight(const Polygon& polygon, float limit) {
    Polygon out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        const bool aIn = a.x <= limit;
        const bool bIn = b.x <= limit;
        if (aIn) out.push_back(a);
        if (aIn != bIn) {
            // The ends lie on different sides of the limit, so b.x - a.x cannot be zero. From x =
            // 0 to 10 with limit 4, t is 0.4.
            const float t = (limit - a.x) / (b.x - a.x);
            out.push_back({limit, a.y + (b.y - a.y) * t});
        }
    }
    return out;
}

ShapeMesh::Polygon ShapeMesh::Transformed(const Polygon& polygon, const Affine2D& m) {
    Polygon out;
    out.reserve(polygon.size());
    for (const Vec2& p : polygon) out.push_back(m.Apply(p));
    return out;
}

std::vector<Vec2> ShapeMesh::Normals(const Polygon& p) {
    const size_t n = p.size();
    // A mirroring transform reverses the winding; this sign turns the normals back outwards.
    const float orientation = SignedArea(p) >= 0 ? 1.0f : -1.0f;
    std::vector<Vec2> normals(n);
    for (size_t i = 0; i < n; ++i) {
        // Nearest distinct neighbours: corners of radius 0 repeat points.
        size_t prev = (i + n - 1) % n;
        // The bound on k ends the search when all points coincide; the edge directions are then
        // zero, and so is the normal.
        for (size_t k = 0; k < n && (p[prev] - p[i]).Length() < kSamePoint; ++k) prev = (prev + n - 1) % n;
        size_t next = (i + 1) % n;
        for (size_t k = 0; k < n && (p[next] - p[i]).Length() < kSamePoint; ++k) next = (next + 1) % n;
        const Vec2 e1 = Normalized(p[i] - p[prev]);
        const Vec2 e2 = Normalized(p[next] - p[i]);
        const Vec2 n1 = Vec2{e1.y, -e1.x} * orientation;
        const Vec2 n2 = Vec2{e2.y, -e2.x} * orientation;
        const Vec2 mid = Normalized(n1 + n2);
        const float cosHalf = mid.x * n1.x + mid.y * n1.y;
        // Dividing by the cosine makes both adjoining sides move by the full offset: at a square
        // corner it is 0.707, so the normal is 1.414 long.
        normals[i] = mid * std::min(cosHalf > 0 ? 1.0f / cosHalf : kMaxMiter, kMaxMiter);
    }
    return normals;
}

ShapeMesh::Polygon ShapeMesh::Offset(const Polygon& p, const std::vector<Vec2>& normals, float distance) {
    Polygon out(p.size());
    for (size_t i = 0; i < p.size(); ++i) out[i] = p[i] + normals[i] * distance;
    return out;
}

void ShapeMesh::Clear() {
    vertices_.clear();
    indices_.clear();
}

int ShapeMesh::AddVertex(Vec2 p, Color c, Vec2 uv) {
    vertices_.push_back({{p.x, p.y}, ToSdl(c), {uv.x, uv.y}});
    return static_cast<int>(vertices_.size()) - 1;
}

// Needs at least three points, already appended in order from first. Two cursors close in from
// both ends of the outline, taking turns, and n points give n - 2 triangles.
void ShapeMesh::AddStripFill(int first, const Polygon& polygon) {
    const int n = static_cast<int>(polygon.size());
    // Start at the extreme point along the longer side, so strips run across.
    float minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY;
    for (const Vec2& p : polygon) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const bool wide = maxX - minX >= maxY - minY;
    int start = 0;
    for (int i = 1; i < n; ++i)
        if (wide ? polygon[i].x < polygon[start].x : polygon[i].y < polygon[start].y) start = i;
    // Turns a position counted from the start point into a vertex index, wrapping past the last
    // point.
    auto at = [first, start, n](int i) { return first + (start + i) % n; };
    int lo = 0;
    int hi = n - 1;
    bool takeLow = true;
    while (hi - lo >= 2) {
        if (takeLow) {
            indices_.insert(indices_.end(), {at(lo), at(lo + 1), at(hi)});
            ++lo;
        } else {
            indices_.insert(indices_.end(), {at(lo), at(hi - 1), at(hi)});
            --hi;
        }
        takeLow = !takeLow;
    }
}

// Joins equal indices of two loops with two triangles per step; the wrap in j closes the loop.
void ShapeMesh::AddStrip(int outerFirst, int innerFirst, int count) {
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        indices_.insert(indices_.end(), {outerFirst + i, outerFirst + j, innerFirst + j});
        indices_.insert(indices_.end(), {outerFirst + i, innerFirst + j, innerFirst + i});
    }
}

void ShapeMesh::AddFill(const Polygon& polygon, Color color, float feather, const Affine2D* uvFromPixel) {
    if (polygon.size() < 3) return;
    const int count = static_cast<int>(polygon.size());
    const std::vector<Vec2> normals = Normals(polygon);
    // With a feather of 1 the colour is full up to half a pixel inside the outline and gone half a
    // pixel outside it.
    const Polygon inner = Offset(polygon, normals, -feather / 2);
    const Polygon outer = Offset(polygon, normals, feather / 2);
    // The feather reaches past the picture's edge: it takes the edge texels
    // (SDL's software renderer refuses coordinates outside 0..1).
    auto uv = [uvFromPixel](Vec2 p) {
        const Vec2 t = uvFromPixel ? uvFromPixel->Apply(p) : Vec2{0, 0};
        return Vec2{Clamp01(t.x), Clamp01(t.y)};
    };
    const int innerFirst = static_cast<int>(vertices_.size());
    for (const Vec2& p : inner) AddVertex(p, color, uv(p));
    AddStripFill(innerFirst, inner);
    if (feather <= 0) return;
    const int outerFirst = static_cast<int>(vertices_.size());
    for (const Vec2& p : outer) AddVertex(p, color.WithAlpha(0), uv(p));
    AddStrip(outerFirst, innerFirst, count);
}

void ShapeMesh::AddBand(const Polygon& outer, Color outerColor, const Polygon& inner, Color innerColor) {
    // Points are joined by index, so outlines of different counts draw nothing.
    if (outer.size() != inner.size() || outer.size() < 3) return;
    const int outerFirst = static_cast<int>(vertices_.size());
    for (const Vec2& p : outer) AddVertex(p, outerColor);
    const int innerFirst = static_cast<int>(vertices_.size());
    for (const Vec2& p : inner) AddVertex(p, innerColor);
    AddStrip(outerFirst, innerFirst, static_cast<int>(outer.size()));
}

void ShapeMesh::AddRing(const Polygon& outer, const Polygon& inner, Color color, float feather) {
    if (outer.size() != inner.size() || outer.size() < 3) return;
    const std::vector<Vec2> outerNormals = Normals(outer);
    const std::vector<Vec2> innerNormals = Normals(inner);
    const Polygon outerIn = Offset(outer, outerNormals, -feather / 2);
    // Normals point out of each outline, so a positive offset on the inner one moves into the
    // ring, just as a negative one does on the outer.
    const Polygon innerOut = Offset(inner, innerNormals, feather / 2);
    const Color clear = color.WithAlpha(0);
    AddBand(outerIn, color, innerOut, color);
    if (feather <= 0) return;
    AddBand(Offset(outer, outerNormals, feather / 2), clear, outerIn, color);
    AddBand(innerOut, color, Offset(inner, innerNormals, -feather / 2), clear);
}

// Only positions move; texture coordinates stay, so a shifted fill still samples the same texels.
void ShapeMesh::Shift(Vec2 d) {
    for (SDL_Vertex& v : vertices_) {
        v.position.x += d.x;
        v.position.y += d.y;
    }
}

void ShapeMesh::AddQuad(const Vec2 (&corners)[4], Color color) {
    const int first = AddVertex(corners[0], color, {0, 0});
    AddVertex(corners[1], color, {1, 0});
    AddVertex(corners[2], color, {1, 1});
    AddVertex(corners[3], color, {0, 1});
    // Two triangles share the diagonal from corner 0 to corner 2.
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

}  // namespace engine
