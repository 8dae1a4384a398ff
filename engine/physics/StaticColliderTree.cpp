#include "engine/physics/StaticColliderTree.h"

#include <algorithm>
#include <bit>

namespace engine {

namespace {
constexpr int kLeafSize = 2;
}

void StaticColliderTree::Clear() {
    nodes_.clear();
    shapes_.clear();
    layers_ = 0;
}

void StaticColliderTree::Build(std::span<const QueryShape> shapes) {
    nodes_.clear();
    shapes_.clear();
    layers_ = 0;
    // A shape of no layer is found by no query.
    scratch_.clear();
    for (const QueryShape& shape : shapes)
        if (shape.layerBit) scratch_.push_back(shape);
    if (scratch_.empty()) return;
    order_.resize(scratch_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = int(i);
    // A binary tree over n leaves of up to kLeafSize shapes has fewer than 2n nodes; reserving
    // keeps references stable while Split appends.
    nodes_.reserve(2 * scratch_.size() + 1);
    nodes_.push_back({});
    Split(0, 0, int(scratch_.size()));
    shapes_.reserve(scratch_.size());
    for (int index : order_) shapes_.push_back(scratch_[size_t(index)]);
}

void StaticColliderTree::Split(int node, int begin, int end) {
    Vector3 bmin = scratch_[size_t(order_[size_t(begin)])].boundsMin;
    Vector3 bmax = scratch_[size_t(order_[size_t(begin)])].boundsMax;
    Vector3 cmin = (bmin + bmax) * 0.5f, cmax = cmin;
    std::uint32_t layers = 0;
    for (int i = begin; i < end; ++i) {
        const QueryShape& s = scratch_[size_t(order_[size_t(i)])];
        bmin = Vector3::Min(bmin, s.boundsMin);
        bmax = Vector3::Max(bmax, s.boundsMax);
        const Vector3 c = (s.boundsMin + s.boundsMax) * 0.5f;
        cmin = Vector3::Min(cmin, c);
        cmax = Vector3::Max(cmax, c);
        layers |= s.layerBit;
    }
    Node& n = nodes_[size_t(node)];
    n.min[0] = bmin.x, n.min[1] = bmin.y, n.min[2] = bmin.z;
    n.max[0] = bmax.x, n.max[1] = bmax.y, n.max[2] = bmax.z;
    const bool oneLayer = (layers & (layers - 1)) == 0;
    // The first range of one layer on the way down is that layer's subtree.
    if (oneLayer && !(layers_ & layers)) {
        layers_ |= layers;
        layerRoot_[std::countr_zero(layers)] = node;
    }
    if (end - begin <= kLeafSize && oneLayer) {
        n.first = begin;
        n.count = end - begin;
        return;
    }
    const int mid =
        oneLayer ? SplitBySpace(begin, end, cmin, cmax) : SplitByLayer(begin, end, layers);
    const int first = int(nodes_.size());
    nodes_.push_back({});
    nodes_.push_back({});
    nodes_[size_t(node)].first = first;
    nodes_[size_t(node)].count = 0;
    Split(first, begin, mid);
    Split(first + 1, mid, end);
}

// The shapes of the lowest layer present, then the others.
int StaticColliderTree::SplitByLayer(int begin, int end, std::uint32_t layers) {
    const std::uint32_t lowest = layers & (~layers + 1);
    const auto split = std::partition(order_.begin() + begin, order_.begin() + end, [&](int i) {
        return scratch_[size_t(i)].layerBit == lowest;
    });
    return int(split - order_.begin());
}

// Median split of the centroids along their widest axis: balanced, and good enough for the
// room-sized levels of the game.
int StaticColliderTree::SplitBySpace(int begin, int end, const Vector3& cmin, const Vector3& cmax) {
    const Vector3 spread = cmax - cmin;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0
                     : spread.y >= spread.z                       ? 1
                                                                  : 2;
    const int mid = (begin + end) / 2;
    std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                     [&](int a, int b) {
                         const QueryShape& sa = scratch_[size_t(a)];
                         const QueryShape& sb = scratch_[size_t(b)];
                         return sa.boundsMin[axis] + sa.boundsMax[axis] <
                                sb.boundsMin[axis] + sb.boundsMax[axis];
                     });
    return mid;
}

}  // namespace engine
