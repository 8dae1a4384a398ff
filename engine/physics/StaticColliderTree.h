#pragma once
// StaticColliderTree: a bounding-volume tree over the query shapes of static colliders, so that a
// ray visits only the few shapes near its path. Built from scratch whenever a static collider
// comes, goes or moves (levels are a few hundred shapes: a rebuild costs microseconds); the storage
// is kept, so rebuilding allocates nothing once the tree has reached its size.
//
// Nodes are visited nearest first, and a visitor that shortens the ray (a closest-hit search)
// prunes everything beyond its best hit. Each layer's shapes have a subtree of their own, and a
// query walks only the subtrees of the layers it asks for: a ray looking for walls never walks
// among the crew.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/physics/QueryShape.h"

namespace engine {

class StaticColliderTree {
public:
    void Build(std::span<const QueryShape> shapes);
    void Clear();
    size_t size() const { return shapes_.size(); }

    /// Calls visit(shape, maxT) for every shape of a layer in layerMask whose box the ray
    /// o + t d meets for t in [0, maxT]; the visitor may lower maxT.
    template <class Visit>
    void VisitRay(const Vector3& o, const Vector3& d, float& maxT, std::uint32_t layerMask,
                  Visit&& visit) const;
    /// Calls visit(shape) for every shape of a layer in layerMask whose box overlaps [min, max].
    template <class Visit>
    void VisitBox(const Vector3& min, const Vector3& max, std::uint32_t layerMask,
                  Visit&& visit) const;

private:
    struct Node {
        float min[3];
        std::int32_t first;  // leaf: first shape; inner: first of the two children
        float max[3];
        std::int32_t count;  // leaf: shape count (> 0); inner: 0
    };
    template <class Visit>
    void VisitRayFrom(int root, const float* org, const float* inv, float& maxT,
                      Visit& visit) const;
    void Split(int node, int begin, int end);
    int SplitByLayer(int begin, int end, std::uint32_t layers);
    int SplitBySpace(int begin, int end, const Vector3& cmin, const Vector3& cmax);

    std::vector<Node> nodes_;
    std::int32_t layerRoot_[32] = {};  // the root of each layer's subtree
    std::uint32_t layers_ = 0;         // the layers that have one
    std::vector<QueryShape> shapes_;
    std::vector<int> order_;
    std::vector<QueryShape> scratch_;
};

namespace detail {

// Entry distance of the ray into a node's box, or +infinity when it misses within maxT. Written
// out per axis with min/max so that it compiles to a short branch-free sequence: it is the inner
// loop of every ray.
inline float RayEnterBox(const float* bmin, const float* bmax, const float* o, const float* inv,
                         float maxT) {
    const float x1 = (bmin[0] - o[0]) * inv[0], x2 = (bmax[0] - o[0]) * inv[0];
    const float y1 = (bmin[1] - o[1]) * inv[1], y2 = (bmax[1] - o[1]) * inv[1];
    const float z1 = (bmin[2] - o[2]) * inv[2], z2 = (bmax[2] - o[2]) * inv[2];
    const float tmin =
        std::max(std::max(std::min(x1, x2), std::min(y1, y2)), std::max(std::min(z1, z2), 0.0f));
    const float tmax =
        std::min(std::min(std::max(x1, x2), std::max(y1, y2)), std::min(std::max(z1, z2), maxT));
    return tmin <= tmax ? tmin : Mathf::Infinity;
}

// The ray direction's inverse per axis, as RayEnterBox takes it. A huge finite inverse in place of
// infinity keeps 0 * inv from turning into NaN for rays that run exactly along a box's face.
inline void RayInverse(const Vector3& d, float inv[3]) {
    inv[0] = d.x != 0.0f ? 1.0f / d.x : 1e30f;
    inv[1] = d.y != 0.0f ? 1.0f / d.y : 1e30f;
    inv[2] = d.z != 0.0f ? 1.0f / d.z : 1e30f;
}

}  // namespace detail

template <class Visit>
void StaticColliderTree::VisitRay(const Vector3& o, const Vector3& d, float& maxT,
                                  std::uint32_t layerMask, Visit&& visit) const {
    const float org[3] = {o.x, o.y, o.z};
    float inv[3];
    detail::RayInverse(d, inv);
    for (std::uint32_t bits = layerMask & layers_; bits; bits &= bits - 1)
        VisitRayFrom(layerRoot_[std::countr_zero(bits)], org, inv, maxT, visit);
}

template <class Visit>
void StaticColliderTree::VisitRayFrom(int root, const float* org, const float* inv, float& maxT,
                                      Visit& visit) const {
    struct Entry {
        int node;
        float t;
    };
    Entry stack[64];
    int sp = 0;
    const Node* nodes = nodes_.data();
    if (detail::RayEnterBox(nodes[root].min, nodes[root].max, org, inv, maxT) == Mathf::Infinity)
        return;
    int current = root;
    for (;;) {
        const Node& n = nodes[current];
        if (n.count > 0) {
            for (int i = n.first, e = n.first + n.count; i < e; ++i) {
                // The shape's own box first: a rotated box's exact test costs several times more.
                const QueryShape& shape = shapes_[size_t(i)];
                if (detail::RayEnterBox(&shape.boundsMin.x, &shape.boundsMax.x, org, inv, maxT) !=
                    Mathf::Infinity)
                    visit(shape, maxT);
            }
        } else {
            const int a = n.first, b = n.first + 1;
            float ta = detail::RayEnterBox(nodes[a].min, nodes[a].max, org, inv, maxT);
            float tb = detail::RayEnterBox(nodes[b].min, nodes[b].max, org, inv, maxT);
            int na = a, nb = b;
            if (tb < ta) {
                std::swap(ta, tb);
                std::swap(na, nb);
            }
            if (ta != Mathf::Infinity) {
                if (tb != Mathf::Infinity && sp < 64) stack[sp++] = {nb, tb};
                current = na;
                continue;
            }
        }
        // Next pending node that still lies within reach.
        for (;;) {
            if (sp == 0) return;
            const Entry e = stack[--sp];
            if (e.t <= maxT) {
                current = e.node;
                break;
            }
        }
    }
}

template <class Visit>
void StaticColliderTree::VisitBox(const Vector3& min, const Vector3& max, std::uint32_t layerMask,
                                  Visit&& visit) const {
    const float lo[3] = {min.x, min.y, min.z};
    const float hi[3] = {max.x, max.y, max.z};
    int stack[64];
    int sp = 0;
    for (std::uint32_t bits = layerMask & layers_; bits; bits &= bits - 1)
        stack[sp++] = layerRoot_[std::countr_zero(bits)];
    while (sp > 0) {
        const Node& n = nodes_[size_t(stack[--sp])];
        if (n.min[0] > hi[0] || n.max[0] < lo[0] || n.min[1] > hi[1] || n.max[1] < lo[1] ||
            n.min[2] > hi[2] || n.max[2] < lo[2])
            continue;
        if (n.count > 0) {
            for (int i = n.first, e = n.first + n.count; i < e; ++i) visit(shapes_[size_t(i)]);
        } else if (sp + 2 <= 64) {
            stack[sp++] = n.first + 1;
            stack[sp++] = n.first;
        }
    }
}

}  // namespace engine
