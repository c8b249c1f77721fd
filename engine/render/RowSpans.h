#pragma once
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"

namespace engine {

// A closed range of positions along a pixel row; empty when lo > hi.
struct Span {
    float lo = 1;
    float hi = 0;
    bool Empty() const { return !(lo <= hi); }
    static Span All();
    Span Cut(const Span& o) const;
};

// Where the line o + s*v (s in pixels along the row, o and v in a shape's
// local units relative to its centre) lies inside a rounded rectangle of
// half extents `half` and corner radius `radius` (clamped to the half
// extents), as a range of s.
Span LineInRoundedRect(Vec2 o, Vec2 v, Vec2 half, float radius);

// The same rectangle grown by t (shrunk when negative): the points whose
// distance to its edge is at most t.
Span LineInOffsetRoundedRect(Vec2 o, Vec2 v, Vec2 half, float radius, float t);

// Where o.x + s*v.x <= limit.
Span LineLeftOf(float ox, float vx, float limit);

// Whole pixel indices whose centre index s lies inside the span, within [from, to).
void PixelsOf(const Span& s, int from, int to, int& first, int& end);

}  // namespace engine
