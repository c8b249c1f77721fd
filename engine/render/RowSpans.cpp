#include "engine/render/RowSpans.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Range of s where |o + s*v| <= half along one axis.
Span Slab(float o, float v, float half) {
    if (half < 0) return {};
    if (v == 0) return std::fabs(o) <= half ? Span::All() : Span{};
    const float s0 = (-half - o) / v;
    const float s1 = (half - o) / v;
    return {std::min(s0, s1), std::max(s0, s1)};
}

Span InBox(Vec2 o, Vec2 v, Vec2 half) { return Slab(o.x, v.x, half.x).Cut(Slab(o.y, v.y, half.y)); }

Span InDisc(Vec2 o, Vec2 v, Vec2 centre, float r) {
    const float ox = o.x - centre.x;
    const float oy = o.y - centre.y;
    const float a = v.x * v.x + v.y * v.y;
    if (a <= 0) return ox * ox + oy * oy <= r * r ? Span::All() : Span{};
    const float b = v.x * ox + v.y * oy;
    const float c = ox * ox + oy * oy - r * r;
    const float disc = b * b - a * c;
    if (disc < 0) return {};
    const float root = std::sqrt(disc);
    return {(-b - root) / a, (-b + root) / a};
}

Span Join(const Span& a, const Span& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

}  // namespace

Span Span::All() { return {-kInf, kInf}; }

Span Span::Cut(const Span& o) const { return {std::max(lo, o.lo), std::min(hi, o.hi)}; }

Span LineInRoundedRect(Vec2 o, Vec2 v, Vec2 half, float radius) {
    if (half.x < 0 || half.y < 0) return {};
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    // A row that runs along the local x axis: the half width at its height.
    if (v.y == 0 && v.x != 0) {
        const float dy = std::fabs(o.y);
        if (dy > half.y) return {};
        float w = half.x;
        const float corner = dy - (half.y - r);
        if (corner > 0) w = half.x - r + std::sqrt(std::max(0.0f, r * r - corner * corner));
        return Slab(o.x, v.x, w);
    }
    // Convex: the union of the cross's two boxes and the four corner discs is one range.
    Span s = Join(InBox(o, v, {half.x, half.y - r}), InBox(o, v, {half.x - r, half.y}));
    if (r > 0) {
        const float cx = half.x - r;
        const float cy = half.y - r;
        s = Join(s, InDisc(o, v, {cx, cy}, r));
        s = Join(s, InDisc(o, v, {-cx, cy}, r));
        s = Join(s, InDisc(o, v, {cx, -cy}, r));
        s = Join(s, InDisc(o, v, {-cx, -cy}, r));
    }
    return s;
}

Span LineInOffsetRoundedRect(Vec2 o, Vec2 v, Vec2 half, float radius, float t) {
    // Offsetting a rounded rectangle moves its sides by t and its corner
    // radius with them; shrunk past the radius, the corners turn sharp.
    const float r = std::clamp(radius, 0.0f, std::max(0.0f, std::min(half.x, half.y)));
    return LineInRoundedRect(o, v, {half.x + t, half.y + t}, std::max(r + t, 0.0f));
}

Span LineLeftOf(float ox, float vx, float limit) {
    if (vx == 0) return ox <= limit ? Span::All() : Span{};
    const float s = (limit - ox) / vx;
    return vx > 0 ? Span{-kInf, s} : Span{s, kInf};
}

void PixelsOf(const Span& s, int from, int to, int& first, int& end) {
    if (s.Empty()) {
        first = end = from;
        return;
    }
    const float lo = std::max(s.lo, static_cast<float>(from) - 1);
    const float hi = std::min(s.hi, static_cast<float>(to));
    first = std::max(from, static_cast<int>(std::ceil(lo)));
    end = std::min(to, static_cast<int>(std::floor(hi)) + 1);
    if (end < first) end = first;
}

}  // namespace engine
