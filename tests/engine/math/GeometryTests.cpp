/*
 * Checks rectangles, boxes, rays and planes against hand-computed values, with most attention to
 * borders: what counts as touching, inside, parallel or behind. The shapes differ here, as a Rect
 * excludes its max edges while a Bounds includes its whole surface. Query methods that return a
 * bool hand the distance back through a reference argument.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/MathFormat.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace engine {
namespace {

TEST(Rect, EdgesMoveIndependently) {
    // Corners go in, but a Rect is written as position and size: from 1 to 5 is a width of 4, from
    // 2 to 8 a height of 6.
    Rect r = Rect::MinMaxRect(1, 2, 5, 8);
    EXPECT_EQ(r, Rect(1, 2, 4, 6));
    EXPECT_EQ(r.center(), Vector2(3, 5));
    EXPECT_EQ(r.max(), Vector2(5, 8));
    r.SetXMin(0);  // keeps xMax
    EXPECT_EQ(r, Rect(0, 2, 5, 6));
    r.SetYMax(10);  // keeps yMin
    EXPECT_EQ(r, Rect(0, 2, 5, 8));
    // Moving the min corner leaves the max at (5, 10), so the size shrinks to 4 by 9. Centring
    // that on the origin puts the min at (-2, -4.5).
    r.SetMin(Vector2(1, 1));
    EXPECT_EQ(r.max(), Vector2(5, 10));
    r.SetCenter(Vector2(0, 0));  // keeps the size
    EXPECT_EQ(r, Rect(-2, -4.5f, 4, 9));
}

// With half-open edges, a point on the border between two adjacent rectangles belongs to just one
// of them.
TEST(Rect, ContainsItsMinEdgesButNotItsMaxEdges) {
    const Rect r(0, 0, 10, 5);
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {{{0, 0}, true},   {{5, 2.5f}, true}, {{9.999f, 4.999f}, true},
                          {{10, 2}, false}, {{2, 5}, false},   {{-0.001f, 2}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;

    EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // touching edges only
    EXPECT_TRUE(r.Overlaps(Rect(2, 1, 1, 1)));    // inside
}

TEST(Bounds, GrowsAndMeasures) {
    // The second argument is the full size, not the half extents: 1 ± 1, 1 ± 2 and 1 ± 3 give the
    // corners below.
    Bounds b(Vector3(1, 1, 1), Vector3(2, 4, 6));
    EXPECT_EQ(b.min(), Vector3(0, -1, -2));
    EXPECT_EQ(b.max(), Vector3(2, 3, 4));
    b.Encapsulate(Vector3(5, 0, 0));
    EXPECT_EQ(b.max(), Vector3(5, 3, 4));
    EXPECT_EQ(b.min(), Vector3(0, -1, -2));
    b.Encapsulate(Bounds(Vector3(0, -10, 0), Vector3(1, 1, 1)));
    EXPECT_EQ(b.min(), Vector3(-0.5f, -10.5f, -2));
    // Expand adds to the total size, so each face moves out by half of the amount.
    b.Expand(1);
    EXPECT_EQ(b.size(), Vector3(6.5f, 14.5f, 7));

    const Bounds unit(Vector3::zero(), Vector3(2, 2, 2));
    EXPECT_TRUE(unit.Contains(Vector3(1, -1, 1)));  // surface included
    EXPECT_FALSE(unit.Contains(Vector3(1.01f, 0, 0)));
    EXPECT_TRUE(unit.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));  // touching
    EXPECT_FALSE(unit.Intersects(Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 2))));
    // The gaps to the surface are 4 - 1 = 3 in x and 5 - 1 = 4 in y, with none in z.
    EXPECT_FLOAT_EQ(unit.SqrDistance(Vector3(4, 5, 0)), 9 + 16);
    EXPECT_EQ(unit.SqrDistance(Vector3(0.5f, 0, 0)), 0);
    EXPECT_EQ(unit.ClosestPoint(Vector3(4, 0.5f, -7)), Vector3(1, 0.5f, -1));
}

TEST(Bounds, IntersectRayReportsTheEntryDistance) {
    const Bounds box(Vector3(0, 0, 10), Vector3(2, 2, 2));
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    };
    // The box covers -1 to 1 in x and y and 9 to 11 in z. The ray from (0, 4, 6) falls 3 while
    // advancing 3 and meets the edge at (0, 1, 9), a path of 3 * sqrt(2). From (0, 6, 9.5) it
    // reaches y = 1 only at z = 14.5, past the far face.
    const Case cases[] = {
        {Ray(Vector3::zero(), Vector3::forward()), true, 9},
        {Ray(Vector3(0, 0, 10), Vector3::right()), true, 0},    // origin inside
        {Ray(Vector3::zero(), Vector3::back()), false, 0},      // box behind
        {Ray(Vector3(5, 0, 0), Vector3::forward()), false, 0},  // parallel, outside a slab
        {Ray(Vector3(1, 1, 0), Vector3::forward()), true, 9},   // along an edge
        {Ray(Vector3(0, 4, 6), Vector3(0, -1, 1)), true, 3 * 1.41421356f},  // grazing an edge
        {Ray(Vector3(0, 5, 6), Vector3(0, -1, 1)), true, 4 * 1.41421356f},  // through the top
        {Ray(Vector3(0, 6, 9.5f), Vector3(0, -1, 1)), false, 0},            // passes beyond
    };
    for (const Case& c : cases) {
        float distance = -1;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit) << c.ray;
        // The distance after a miss is left unspecified.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f) << c.ray;
        }
    }
}

TEST(Ray, NormalisesItsDirection) {
    const Ray ray(Vector3(1, 0, 0), Vector3(0, 0, 5));
    EXPECT_EQ(ray.direction, Vector3::forward());
    // Because the direction is stored with length 1, the argument is a true distance: 3 units, not
    // 15.
    EXPECT_EQ(ray.GetPoint(3), Vector3(1, 0, 3));
}

TEST(Plane, ThreePointsWindClockwiseSeenFromTheNormalSide) {
    // Seen from above with x to the right and z up the page: origin, then ahead, then right.
    const Plane floor(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_EQ(floor.normal, Vector3::up());
    EXPECT_EQ(floor.distance, 0);
    const Plane raised(Vector3(0, 2, 0), Vector3(0, 2, 1), Vector3(1, 2, 0));
    // The stored distance is minus the dot product of the normal and a point on the plane, so
    // height 2 gives -2.
    EXPECT_FLOAT_EQ(raised.distance, -2);
    // Swapping the last two points reverses the winding and with it the normal.
    EXPECT_EQ(Plane(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)).normal, Vector3::down());
}

TEST(Plane, MeasuresSidesAndRaycasts) {
    const Plane p(Vector3(0, 3, 0), Vector3(0, 2, 0));  // facing up through y = 2
    EXPECT_EQ(p.normal, Vector3::up());
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vector3(5, 7, 1)), 5);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vector3(5, -1, 1)), -3);
    EXPECT_TRUE(p.GetSide(Vector3(0, 3, 0)));
    EXPECT_FALSE(p.GetSide(Vector3(0, 1, 0)));
    EXPECT_TRUE(p.SameSide(Vector3(0, 3, 0), Vector3(9, 8, -9)));
    EXPECT_FALSE(p.SameSide(Vector3(0, 3, 0), Vector3(0, 1, 0)));
    EXPECT_EQ(p.ClosestPointOnPlane(Vector3(4, 9, -1)), Vector3(4, 2, -1));
    EXPECT_FLOAT_EQ(Plane(Vector3::up(), -2.0f).GetDistanceToPoint(Vector3(0, 2, 0)), 0);

    const Plane f = p.flipped();
    EXPECT_EQ(f.normal, Vector3::down());
    // Flipping keeps the same plane but swaps its sides, so 5 becomes -5.
    EXPECT_FLOAT_EQ(f.GetDistanceToPoint(Vector3(5, 7, 1)), -5);

    float enter = 0;
    EXPECT_TRUE(p.Raycast(Ray(Vector3(0, 10, 0), Vector3(0, -1, 0)), enter));
    EXPECT_FLOAT_EQ(enter, 8);
    // Both misses return false but leave different values in enter: 0 when parallel, and the
    // negative distance when the plane lies behind. The return value therefore has to be tested
    // before enter is used as a hit.
    EXPECT_FALSE(p.Raycast(Ray(Vector3(0, 10, 0), Vector3(1, 0, 0)), enter));  // parallel
    EXPECT_EQ(enter, 0);
    EXPECT_FALSE(p.Raycast(Ray(Vector3(0, 10, 0), Vector3(0, 1, 0)), enter));  // pointing away
    EXPECT_FLOAT_EQ(enter, -8);
}

}  // namespace
}  // namespace engine
