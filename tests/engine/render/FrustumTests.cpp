// Frustum stamps and the culling answers kept for them (CullMemo).

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Frustum.h"

namespace {

using engine::Bounds;
using engine::Frustum;
using engine::Matrix4x4;
using engine::Vector3;

Matrix4x4 Looking(const Vector3& to) {
    return Matrix4x4::Perspective(60, 1, 0.3f, 100) *
           Matrix4x4::LookAt(Vector3(0, 0, 0), to, Vector3(0, 1, 0));
}

TEST(Frustum, BoxesAreCulledAsByTestingThePlanesOneByOne) {
    // The planes are tested four at a time: every answer must be the one-by-one test's, boxes
    // just touching a plane and a default frustum's included.
    auto oneByOne = [](const Frustum& f, const Bounds& box) {
        for (const engine::Plane& p : f.planes()) {
            const Vector3 n(std::fabs(p.normal.x), std::fabs(p.normal.y), std::fabs(p.normal.z));
            const float r = box.extents.x * n.x + box.extents.y * n.y + box.extents.z * n.z;
            if (p.GetDistanceToPoint(box.center) < -r) return false;
        }
        return true;
    };
    const Frustum frusta[] = {Frustum::FromMatrix(Looking({0, 0, 1})),
                              Frustum::FromMatrix(Looking({1, 0.5f, -1})), Frustum()};
    int inside = 0, outside = 0;
    for (const Frustum& f : frusta)
        for (float x = -12; x <= 12; x += 1.5f)
            for (float z = -12; z <= 12; z += 1.5f)
                for (float size : {0.0f, 0.5f, 3.0f}) {
                    const Bounds box(Vector3(x, x * 0.25f - z * 0.5f, z), Vector3(size, 1, size));
                    const bool expected = oneByOne(f, box);
                    EXPECT_EQ(f.Intersects(box), expected) << x << ", " << z << ", " << size;
                    (expected ? inside : outside) += 1;
                }
    EXPECT_GT(inside, 50);
    EXPECT_GT(outside, 50);
    // A box on a plane (the near plane of a default frustum is y = 0 facing up) is inside.
    EXPECT_TRUE(Frustum().Intersects(Bounds(Vector3(0, -1, 0), Vector3(0, 2, 0))));
    EXPECT_FALSE(Frustum().Intersects(Bounds(Vector3(0, -1.01f, 0), Vector3(0, 2, 0))));
}

TEST(Frustum, TheSamePlanesKeepTheirStampAndOthersGetANewOne) {
    const Frustum first = Frustum::FromMatrix(Looking({0, 0, 1}));
    EXPECT_NE(first.stamp(), 0u);
    EXPECT_EQ(Frustum::FromMatrix(Looking({0, 0, 1}), first).stamp(), first.stamp());
    const Frustum turned = Frustum::FromMatrix(Looking({1, 0, 1}), first);
    EXPECT_NE(turned.stamp(), first.stamp());
    // Made without a previous frustum (or from a default one), equal planes still get a new stamp.
    EXPECT_NE(Frustum::FromMatrix(Looking({0, 0, 1})).stamp(), first.stamp());
    EXPECT_NE(Frustum::FromMatrix(Looking({0, 0, 1}), Frustum()).stamp(), 0u);
}

TEST(Frustum, AKeptAnswerFollowsAChangeOfTheBoxOrTheFrustum) {
    const Frustum ahead = Frustum::FromMatrix(Looking({0, 0, 1}));
    const Frustum behind = Frustum::FromMatrix(Looking({0, 0, -1}));
    const Bounds front(Vector3(0, 0, 5), Vector3(1, 1, 1));
    const Bounds back(Vector3(0, 0, -5), Vector3(1, 1, 1));
    // Each step asks the memo and compares with the planes' own answer.
    const struct {
        const Frustum* frustum;
        Bounds box;
    } steps[] = {{&ahead, front}, {&ahead, front},  {&ahead, back},  {&ahead, back},
                 {&behind, back}, {&behind, front}, {&ahead, front}, {&behind, front}};
    engine::CullMemo memo;
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(memo.Intersects(*steps[i].frustum, steps[i].box),
                  steps[i].frustum->Intersects(steps[i].box))
            << "step " << i;
    // The two views disagree on each box, so every step above changed the answer or kept it.
    EXPECT_NE(ahead.Intersects(front), behind.Intersects(front));
    EXPECT_NE(ahead.Intersects(back), behind.Intersects(back));
    // A default frustum (stamp 0) is never taken for a kept answer: it tests its planes.
    const Frustum none;
    EXPECT_EQ(memo.Intersects(none, front), none.Intersects(front));
    EXPECT_EQ(memo.Intersects(none, back), none.Intersects(back));
}

}  // namespace
