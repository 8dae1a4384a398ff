#pragma once
// CapTriangulator: fills the outlines of a cut with triangles, in the cut plane's 2D coordinates.
// Ear clipping, with holes joined to their outer outline by a bridge first (the hole's rightmost
// point to a visible point of the outline), so a ring cut through a hollow body gets a ring cap.
//
// Outlines that wind counter-clockwise (positive area) are outer boundaries; clockwise ones are
// holes of the smallest outer boundary that contains them. A clockwise outline inside no outer one
// is filled on its own. Every triangle keeps the winding of the outline it fills, so the cap's
// edges run opposite to the rims they close — what a watertight piece needs.
//
// Degenerate outlines (collinear points, points repeated) never stop the fill: when no clean ear is
// left, the most convex corner is cut anyway, so every outline of n points gives n - 2 triangles
// (n - 2 + 2 per hole), some of them possibly of zero area, and no gap.
//
// Its working lists are kept per thread, so the slicing kit's worker fills caps without
// allocating once it has met its largest cut.

#include <span>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class CapTriangulator {
public:
    /// `loops` are lists of indices into `points`; appends index triples to `triangles`.
    static void Triangulate(std::span<const Vector2> points,
                            std::span<const std::vector<int>> loops, std::vector<int>& triangles);

    /// Room in this thread's working lists for fills of up to `points` points in `loops` loops.
    static void Reserve(size_t points, size_t loops);

    /// Twice the signed area of a loop (positive when counter-clockwise).
    static float SignedArea2(std::span<const Vector2> points, const std::vector<int>& loop);
};

}  // namespace engine
