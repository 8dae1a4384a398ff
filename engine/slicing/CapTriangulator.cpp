#include "engine/slicing/CapTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// What one fill works with, kept per thread from one fill to the next.
struct Scratch {
    std::vector<float> area;
    std::vector<size_t> ownerOf;  // per loop: the outer loop a hole goes to, or loops.size()
    std::vector<char> orphan;
    std::vector<size_t> holes;
    std::vector<int> poly;
    std::vector<int> merged;
};

Scratch& ThreadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool Same(const Vector2& a, const Vector2& b) {
    return a.x == b.x && a.y == b.y;
}

// Inside the counter-clockwise triangle abc or on its edges (a reflex point on the cut-off diagonal
// makes the ear invalid); points on its corners do not count, so the doubled points of a bridge
// never block an ear.
bool InsideTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    if (Same(p, a) || Same(p, b) || Same(p, c)) return false;
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool InsidePolygon(std::span<const Vector2> pts, const std::vector<int>& loop, const Vector2& p) {
    bool inside = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Vector2& a = pts[size_t(loop[i])];
        const Vector2& b = pts[size_t(loop[j])];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Joins `hole` (clockwise) into `outer` (counter-clockwise) through a bridge from the hole's
// rightmost point to a point of the outer loop it can see (Eberly's construction).
void Bridge(std::span<const Vector2> pts, std::vector<int>& outer, const std::vector<int>& hole,
            std::vector<int>& merged) {
    size_t mi = 0;
    for (size_t i = 1; i < hole.size(); ++i)
        if (pts[size_t(hole[i])].x > pts[size_t(hole[mi])].x) mi = i;
    const Vector2 m = pts[size_t(hole[mi])];

    // The nearest crossing of the ray from m towards +x with an outer edge.
    float bestX = std::numeric_limits<float>::infinity();
    size_t bestEdge = 0;
    for (size_t i = 0; i < outer.size(); ++i) {
        const Vector2& a = pts[size_t(outer[i])];
        const Vector2& b = pts[size_t(outer[(i + 1) % outer.size()])];
        if ((a.y > m.y) == (b.y > m.y) && !(a.y == m.y && b.y == m.y)) continue;
        if (a.y == b.y) continue;
        const float x = a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x >= m.x && x < bestX) {
            bestX = x;
            bestEdge = i;
        }
    }
    size_t pick = 0;
    if (std::isinf(bestX)) {
        // No crossing (rounding at a grazing point): bridge to the nearest outer point.
        float bestD = std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < outer.size(); ++i) {
            const Vector2 d = pts[size_t(outer[i])] - m;
            const float dd = d.x * d.x + d.y * d.y;
            if (dd < bestD) bestD = dd, pick = i;
        }
    } else {
        const size_t e0 = bestEdge, e1 = (bestEdge + 1) % outer.size();
        pick = pts[size_t(outer[e0])].x > pts[size_t(outer[e1])].x ? e0 : e1;
        const Vector2 i{bestX, m.y};
        const Vector2 p = pts[size_t(outer[pick])];
        // A reflex outer point inside the triangle (m, i, p) would block the view: take the one
        // closest in angle to the ray instead.
        float bestAngle = std::numeric_limits<float>::infinity();
        for (size_t k = 0; k < outer.size(); ++k) {
            const Vector2& q = pts[size_t(outer[k])];
            if (k == pick || Same(q, p)) continue;
            const Vector2& prev = pts[size_t(outer[(k + outer.size() - 1) % outer.size()])];
            const Vector2& next = pts[size_t(outer[(k + 1) % outer.size()])];
            if (Cross(prev, q, next) > 0) continue;  // convex
            const bool up = p.y > m.y;
            const Vector2 a = m, b = up ? i : p, c = up ? p : i;
            if (!(Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0)) continue;
            const float angle = std::atan2(std::fabs(q.y - m.y), q.x - m.x);
            if (angle < bestAngle) bestAngle = angle, pick = k;
        }
    }
    merged.clear();
    merged.reserve(outer.size() + hole.size() + 2);
    merged.insert(merged.end(), outer.begin(), outer.begin() + std::ptrdiff_t(pick) + 1);
    for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(mi + k) % hole.size()]);
    merged.insert(merged.end(), outer.begin() + std::ptrdiff_t(pick), outer.end());
    outer.swap(merged);
}

// Ear clipping of a counter-clockwise polygon.
// Ear clipping of a counter-clockwise polygon; `poly` is used up.
void ClipEars(std::span<const Vector2> pts, std::vector<int>& poly, bool flip,
              std::vector<int>& out) {
    auto emit = [&](int a, int b, int c) {
        out.push_back(a);
        out.push_back(flip ? c : b);
        out.push_back(flip ? b : c);
    };
    size_t i = 0;
    size_t misses = 0;
    while (poly.size() > 3) {
        const size_t n = poly.size();
        const size_t ip = (i + n - 1) % n, in = (i + 1) % n;
        const Vector2& a = pts[size_t(poly[ip])];
        const Vector2& b = pts[size_t(poly[i])];
        const Vector2& c = pts[size_t(poly[in])];
        bool ear = Cross(a, b, c) > 0;
        for (size_t k = 0; ear && k < n; ++k)
            if (k != ip && k != i && k != in && InsideTriangle(pts[size_t(poly[k])], a, b, c))
                ear = false;
        if (!ear && misses < n) {
            ++misses;
            i = in;
            continue;
        }
        if (!ear) {
            // No clean ear left (degenerate input): cut the most convex corner so the fill ends
            // without a gap.
            float best = -std::numeric_limits<float>::infinity();
            for (size_t k = 0; k < n; ++k) {
                const float cr = Cross(pts[size_t(poly[(k + n - 1) % n])], pts[size_t(poly[k])],
                                       pts[size_t(poly[(k + 1) % n])]);
                if (cr > best) best = cr, i = k;
            }
        }
        const size_t j = i;
        emit(poly[(j + poly.size() - 1) % poly.size()], poly[j], poly[(j + 1) % poly.size()]);
        poly.erase(poly.begin() + std::ptrdiff_t(j));
        i = j == 0 ? 0 : j - 1;
        if (i >= poly.size()) i = 0;
        misses = 0;
    }
    if (poly.size() == 3) emit(poly[0], poly[1], poly[2]);
}

}  // namespace

void CapTriangulator::Reserve(size_t points, size_t loops) {
    Scratch& s = ThreadScratch();
    s.area.reserve(loops);
    s.ownerOf.reserve(loops);
    s.orphan.reserve(loops);
    s.holes.reserve(loops);
    // A bridge adds two points per hole.
    s.poly.reserve(points + 2 * loops);
    s.merged.reserve(points + 2 * loops);
}

float CapTriangulator::SignedArea2(std::span<const Vector2> pts, const std::vector<int>& loop) {
    float a = 0;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Vector2& p = pts[size_t(loop[j])];
        const Vector2& q = pts[size_t(loop[i])];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

void CapTriangulator::Triangulate(std::span<const Vector2> pts,
                                  std::span<const std::vector<int>> loops,
                                  std::vector<int>& triangles) {
    Scratch& scratch = ThreadScratch();
    std::vector<float>& area = scratch.area;
    area.resize(loops.size());
    for (size_t i = 0; i < loops.size(); ++i) area[i] = SignedArea2(pts, loops[i]);

    // Each hole goes to the smallest outer loop around it.
    std::vector<size_t>& ownerOf = scratch.ownerOf;
    std::vector<char>& orphan = scratch.orphan;
    ownerOf.assign(loops.size(), loops.size());
    orphan.assign(loops.size(), 0);
    for (size_t h = 0; h < loops.size(); ++h) {
        if (loops[h].size() < 3 || area[h] >= 0) continue;
        size_t owner = loops.size();
        for (size_t o = 0; o < loops.size(); ++o) {
            if (loops[o].size() < 3 || area[o] <= 0) continue;
            if (!InsidePolygon(pts, loops[o], pts[size_t(loops[h][0])])) continue;
            if (owner == loops.size() || area[o] < area[owner]) owner = o;
        }
        if (owner == loops.size())
            orphan[h] = 1;
        else
            ownerOf[h] = owner;
    }
    std::vector<int>& poly = scratch.poly;
    for (size_t o = 0; o < loops.size(); ++o) {
        if (loops[o].size() < 3) continue;
        if (orphan[o]) {
            // Filled as its mirror image, then flipped back to its own winding.
            poly.assign(loops[o].rbegin(), loops[o].rend());
            ClipEars(pts, poly, true, triangles);
            continue;
        }
        if (area[o] < 0) continue;  // a hole, filled with its outer loop
        poly.assign(loops[o].begin(), loops[o].end());
        // Rightmost holes first, so later bridges never cross earlier ones; holes in the order
        // of the loops before that, as they were found.
        std::vector<size_t>& holes = scratch.holes;
        holes.clear();
        for (size_t h = 0; h < loops.size(); ++h)
            if (ownerOf[h] == o) holes.push_back(h);
        auto maxX = [&](size_t h) {
            float x = -std::numeric_limits<float>::infinity();
            for (int v : loops[h]) x = std::max(x, pts[size_t(v)].x);
            return x;
        };
        std::sort(holes.begin(), holes.end(),
                  [&](size_t a, size_t b) { return maxX(a) > maxX(b); });
        for (size_t h : holes) Bridge(pts, poly, loops[h], scratch.merged);
        ClipEars(pts, poly, false, triangles);
    }
}

}  // namespace engine
