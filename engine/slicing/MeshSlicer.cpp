#include "engine/slicing/MeshSlicer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/slicing/CapTriangulator.h"

namespace engine {

namespace {

using Index = std::uint32_t;

std::uint64_t PairKey(Index a, Index b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

// Positions that are equal (duplicated vertices of a seam) share one id.
struct PositionKey {
    std::int64_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};
struct PositionKeyHash {
    size_t operator()(const PositionKey& k) const {
        return size_t(k.x * 73856093) ^ size_t(k.y * 19349663) ^ size_t(k.z * 83492791);
    }
};

std::vector<Index> WeldByPosition(const std::vector<Vector3>& vertices) {
    std::unordered_map<PositionKey, Index, PositionKeyHash> ids;
    ids.reserve(vertices.size());
    std::vector<Index> out(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3& p = vertices[i];
        const PositionKey k{std::llround(double(p.x) * 1e6), std::llround(double(p.y) * 1e6),
                            std::llround(double(p.z) * 1e6)};
        out[i] = ids.try_emplace(k, Index(ids.size())).first->second;
    }
    return out;
}

Matrix4x4 Scaled(const Matrix4x4& m, float s) {
    Matrix4x4 r = m;
    for (float& v : r.m) v *= s;
    return r;
}
void AddTo(Matrix4x4& acc, const Matrix4x4& m) {
    for (int i = 0; i < 16; ++i) acc.m[i] += m.m[i];
}

void Renormalise(BoneWeight& w) {
    float sum = 0;
    for (float x : w.weight) sum += x;
    if (sum <= 0) return;
    for (float& x : w.weight) x /= sum;
}

// Merged (bone, weight) pairs, heaviest four kept.
BoneWeight TopFour(std::pair<int, float>* pairs, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (pairs[i].second <= 0) continue;
        int j = 0;
        while (j < n && pairs[j].first != pairs[i].first) ++j;
        if (j < n)
            pairs[j].second += pairs[i].second;
        else
            pairs[n++] = pairs[i];
    }
    std::sort(pairs, pairs + n, [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    BoneWeight out;
    for (int i = 0; i < std::min(n, 4); ++i) {
        out.boneIndex[size_t(i)] = pairs[i].first;
        out.weight[size_t(i)] = pairs[i].second;
    }
    Renormalise(out);
    return out;
}

// A point where the cut crosses an edge, shared by the triangles on both sides of that edge.
struct CutPoint {
    Vector3 position;  // mesh space
    Vector3 posed;     // world space
    BoneWeight weights;
};

// One rim segment of the cut, oriented as the negative half's boundary runs.
struct Segment {
    std::uint64_t from, to;
};

class Cutter {
public:
    Cutter(const SliceMeshData& mesh, const SlicePose& pose, const Plane& plane, int capSubMesh)
        : in_(mesh), pose_(pose), plane_(plane) {
        const size_t subs = in_.subMeshes.size();
        capSubMesh_ = capSubMesh >= 0 && size_t(capSubMesh) < subs ? size_t(capSubMesh) : subs;
    }

    MeshCutResult Run() {
        MeshCutResult r;
        Classify();
        if (!anyPositive_) {
            r.status = MeshCutResult::Status::AllNegative;
            return r;
        }
        if (!anyNegative_) {
            r.status = MeshCutResult::Status::AllPositive;
            return r;
        }
        Side neg(in_, r.negative.mesh, subMeshCount());
        Side pos(in_, r.positive.mesh, subMeshCount());
        for (size_t s = 0; s < in_.subMeshes.size(); ++s) SplitSubMesh(s, neg, pos);
        std::vector<std::vector<std::uint64_t>> loops;
        std::string error;
        if (!ChainLoops(loops, error)) {
            r = MeshCutResult{};
            r.status = MeshCutResult::Status::Failed;
            r.error = std::move(error);
            return r;
        }
        Cap(loops, neg, pos, r);
        r.status = MeshCutResult::Status::Cut;
        return r;
    }

private:
    // The vertices and triangles of one half being built.
    struct Side {
        Side(const SliceMeshData& in, SliceMeshData& out, size_t subs) : in(in), out(out) {
            remap.assign(in.vertices.size(), ~Index(0));
            out.subMeshes.resize(subs);
            out.vertices.reserve(in.vertices.size() / 2 + 64);
        }
        Index Keep(Index i) {
            if (remap[i] != ~Index(0)) return remap[i];
            const Index n = Index(out.vertices.size());
            out.vertices.push_back(in.vertices[i]);
            if (!in.normals.empty()) out.normals.push_back(in.normals[i]);
            if (!in.uv.empty()) out.uv.push_back(in.uv[i]);
            if (!in.colors.empty()) out.colors.push_back(in.colors[i]);
            if (!in.boneWeights.empty()) out.boneWeights.push_back(in.boneWeights[i]);
            return remap[i] = n;
        }
        const SliceMeshData& in;
        SliceMeshData& out;
        std::vector<Index> remap;
        std::unordered_map<std::uint64_t, Index> cuts;  // by original vertex pair
    };

    size_t subMeshCount() const { return std::max(in_.subMeshes.size(), capSubMesh_ + 1); }

    void Classify() {
        const size_t n = in_.vertices.size();
        posed_.resize(n);
        dist_.resize(n);
        skinned_ = !pose_.skin.empty() && in_.boneWeights.size() == n;
        for (size_t i = 0; i < n; ++i) {
            const Matrix4x4 m =
                skinned_ ? MeshSlicer::VertexMatrix(in_.boneWeights[i], pose_) : pose_.meshToWorld;
            posed_[i] = m.MultiplyPoint3x4(in_.vertices[i]);
        }
        std::vector<bool> used(n, false);
        for (const auto& s : in_.subMeshes)
            for (Index v : s) used[v] = true;
        for (size_t i = 0; i < n; ++i) {
            float d = plane_.GetDistanceToPoint(posed_[i]);
            if (std::fabs(d) <= MeshSlicer::kOnPlaneDistance) d = 0;
            dist_[i] = d;
            if (!used[i]) continue;
            anyPositive_ |= d > 0;
            anyNegative_ |= d < 0;
        }
        weld_ = WeldByPosition(in_.vertices);
    }

    bool Positive(Index i) const { return dist_[i] > 0; }

    // The crossing of edge (a, b), computed from the edge's lower welded end so that both
    // triangles of an edge (and both copies of a seam) get the very same point.
    void Crossing(Index a, Index b, Index& lo, Index& hi, float& t) const {
        lo = a, hi = b;
        if (weld_[lo] > weld_[hi] || (weld_[lo] == weld_[hi] && lo > hi)) std::swap(lo, hi);
        t = dist_[lo] / (dist_[lo] - dist_[hi]);
        if (skinned_ && t > 0 && t < 1) t = RefineOnSkin(lo, hi, t);
    }

    // A skinned vertex blends its bones' matrices, so the posed edge is not straight: the point
    // found on the straight posed edge lands beside the plane once cut in bind space. A few steps
    // of false position on the posed curve put it back on the plane (within rounding).
    float RefineOnSkin(Index lo, Index hi, float t) const {
        float t0 = 0, f0 = dist_[lo], t1 = 1, f1 = dist_[hi];
        for (int step = 0; step < 4; ++step) {
            const Vector3 p = Vector3::LerpUnclamped(in_.vertices[lo], in_.vertices[hi], t);
            const BoneWeight w =
                MeshSlicer::BlendWeights(in_.boneWeights[lo], in_.boneWeights[hi], t);
            const float f =
                plane_.GetDistanceToPoint(MeshSlicer::VertexMatrix(w, pose_).MultiplyPoint3x4(p));
            if (std::fabs(f) <= MeshSlicer::kOnPlaneDistance * 0.1f) break;
            if ((f < 0) == (f0 < 0))
                t0 = t, f0 = f;
            else
                t1 = t, f1 = f;
            t = t0 - f0 * (t1 - t0) / (f1 - f0);
        }
        return t;
    }

    Index CutVertex(Side& side, Index a, Index b) {
        Index lo, hi;
        float t;
        Crossing(a, b, lo, hi, t);
        const std::uint64_t key = (std::uint64_t(lo) << 32) | hi;
        if (auto it = side.cuts.find(key); it != side.cuts.end()) return it->second;
        SliceMeshData& o = side.out;
        const Index n = Index(o.vertices.size());
        o.vertices.push_back(Vector3::LerpUnclamped(in_.vertices[lo], in_.vertices[hi], t));
        if (!in_.normals.empty())
            o.normals.push_back(
                Vector3::LerpUnclamped(in_.normals[lo], in_.normals[hi], t).normalized());
        if (!in_.uv.empty()) o.uv.push_back(in_.uv[lo] + (in_.uv[hi] - in_.uv[lo]) * t);
        if (!in_.colors.empty()) o.colors.push_back(Color::Lerp(in_.colors[lo], in_.colors[hi], t));
        if (!in_.boneWeights.empty())
            o.boneWeights.push_back(
                MeshSlicer::BlendWeights(in_.boneWeights[lo], in_.boneWeights[hi], t));
        side.cuts.emplace(key, n);
        return n;
    }

    std::uint64_t RimPoint(Index a, Index b) {
        const std::uint64_t key = PairKey(weld_[a], weld_[b]);
        if (points_.count(key)) return key;
        Index lo, hi;
        float t;
        Crossing(a, b, lo, hi, t);
        CutPoint p;
        p.position = Vector3::LerpUnclamped(in_.vertices[lo], in_.vertices[hi], t);
        p.posed = Vector3::LerpUnclamped(posed_[lo], posed_[hi], t);
        if (!in_.boneWeights.empty())
            p.weights = MeshSlicer::BlendWeights(in_.boneWeights[lo], in_.boneWeights[hi], t);
        if (skinned_)
            p.posed = MeshSlicer::VertexMatrix(p.weights, pose_).MultiplyPoint3x4(p.position);
        points_.emplace(key, p);
        return key;
    }

    void SplitSubMesh(size_t s, Side& neg, Side& pos) {
        const auto& tris = in_.subMeshes[s];
        auto& negOut = neg.out.subMeshes[s];
        auto& posOut = pos.out.subMeshes[s];
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            Index v[3] = {tris[i], tris[i + 1], tris[i + 2]};
            const int positives = int(Positive(v[0])) + int(Positive(v[1])) + int(Positive(v[2]));
            if (positives == 0 || positives == 3) {
                Side& side = positives ? pos : neg;
                auto& out = positives ? posOut : negOut;
                for (Index x : v) out.push_back(side.Keep(x));
                continue;
            }
            // Rotate (keeping the winding) so that v[0] is alone on its side.
            const bool loneSide = positives == 1;
            while (Positive(v[0]) != loneSide) std::rotate(v, v + 1, v + 3);
            const Index l = v[0], a = v[1], b = v[2];
            Side& lone = loneSide ? pos : neg;
            Side& pair = loneSide ? neg : pos;
            auto& loneOut = loneSide ? posOut : negOut;
            auto& pairOut = loneSide ? negOut : posOut;
            const Index lp = CutVertex(lone, l, a), lq = CutVertex(lone, l, b);
            loneOut.insert(loneOut.end(), {lone.Keep(l), lp, lq});
            const Index pp = CutVertex(pair, l, a), pq = CutVertex(pair, l, b);
            const Index ka = pair.Keep(a), kb = pair.Keep(b);
            pairOut.insert(pairOut.end(), {pp, ka, kb, pp, kb, pq});
            const std::uint64_t p = RimPoint(l, a), q = RimPoint(l, b);
            segments_.push_back(loneSide ? Segment{q, p} : Segment{p, q});
        }
    }

    bool ChainLoops(std::vector<std::vector<std::uint64_t>>& loops, std::string& error) {
        std::unordered_multimap<std::uint64_t, size_t> byStart;
        byStart.reserve(segments_.size());
        for (size_t i = 0; i < segments_.size(); ++i) byStart.emplace(segments_[i].from, i);
        std::vector<bool> used(segments_.size(), false);
        for (size_t first = 0; first < segments_.size(); ++first) {
            if (used[first]) continue;
            std::vector<std::uint64_t> loop;
            size_t cur = first;
            while (true) {
                used[cur] = true;
                loop.push_back(segments_[cur].from);
                const std::uint64_t end = segments_[cur].to;
                if (end == segments_[first].from) break;
                size_t next = segments_.size();
                auto range = byStart.equal_range(end);
                for (auto it = range.first; it != range.second; ++it)
                    if (!used[it->second] && (next == segments_.size() || it->second < next))
                        next = it->second;
                if (next == segments_.size()) {
                    error =
                        "the mesh is open where the plane cuts it (a cut outline does not close)";
                    return false;
                }
                cur = next;
            }
            loops.push_back(std::move(loop));
        }
        return true;
    }

    void Cap(const std::vector<std::vector<std::uint64_t>>& loops, Side& neg, Side& pos,
             MeshCutResult& r) {
        const Vector3 n = plane_.normal;
        const Vector3 axis = std::fabs(n.x) < 0.6f ? Vector3::right() : Vector3::up();
        const Vector3 u = Vector3::Cross(axis, n).normalized();
        const Vector3 v = Vector3::Cross(n, u);  // so that Cross(u, v) = n

        // The negative cap runs against the negative half's rims: each loop reversed. Repeated
        // points (a rim through a vertex) are dropped; they would only add zero-length edges.
        std::vector<CutPoint> pts;
        std::vector<Vector2> flat;
        std::vector<std::vector<int>> polys;
        for (const auto& loop : loops) {
            std::vector<int> poly;
            for (size_t k = loop.size(); k-- > 0;) {
                const CutPoint& p = points_.at(loop[k]);
                const Vector2 f{Vector3::Dot(p.posed, u), Vector3::Dot(p.posed, v)};
                if (!poly.empty() && flat[size_t(poly.back())].x == f.x &&
                    flat[size_t(poly.back())].y == f.y)
                    continue;
                poly.push_back(int(pts.size()));
                pts.push_back(p);
                flat.push_back(f);
            }
            while (poly.size() > 1 && flat[size_t(poly.front())].x == flat[size_t(poly.back())].x &&
                   flat[size_t(poly.front())].y == flat[size_t(poly.back())].y)
                poly.pop_back();
            if (poly.size() >= 3) polys.push_back(std::move(poly));
        }
        std::vector<int> tris;
        CapTriangulator::Triangulate(flat, polys, tris);

        const Index negBase = Index(neg.out.vertices.size());
        const Index posBase = Index(pos.out.vertices.size());
        for (const CutPoint& p : pts) {
            const Matrix4x4 m =
                skinned_ ? MeshSlicer::VertexMatrix(p.weights, pose_) : pose_.meshToWorld;
            // Normals go back through the transpose of the vertex's matrix (the inverse of the
            // inverse-transpose that draws them).
            const Vector3 capNormal = m.transpose().MultiplyVector(n).normalized();
            const Vector2 capUv{Vector3::Dot(p.posed, u), Vector3::Dot(p.posed, v)};
            capNormals_.push_back(capNormal);
            AddCapVertex(neg.out, p, capNormal, capUv);
            AddCapVertex(pos.out, p, -capNormal, capUv);
        }
        auto& negCap = neg.out.subMeshes[capSubMesh_];
        auto& posCap = pos.out.subMeshes[capSubMesh_];
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const Index a = Index(tris[i]), b = Index(tris[i + 1]), c = Index(tris[i + 2]);
            negCap.insert(negCap.end(), {negBase + a, negBase + b, negBase + c});
            posCap.insert(posCap.end(), {posBase + a, posBase + c, posBase + b});
        }
        for (const auto& poly : polys) {
            r.negative.outlines.push_back(Outline(neg.out, negBase, poly, 1));
            r.positive.outlines.push_back(Outline(pos.out, posBase, poly, -1));
        }
    }

    void AddCapVertex(SliceMeshData& o, const CutPoint& p, const Vector3& normal,
                      const Vector2& uv) {
        o.vertices.push_back(p.position);
        if (!in_.normals.empty()) o.normals.push_back(normal);
        if (!in_.uv.empty()) o.uv.push_back(uv);
        if (!in_.colors.empty()) o.colors.push_back(Color(1, 1, 1, 1));
        if (!in_.boneWeights.empty()) o.boneWeights.push_back(p.weights);
    }

    SliceOutline Outline(const SliceMeshData& o, Index base, const std::vector<int>& poly,
                         float facing) const {
        SliceOutline out;
        out.vertices.reserve(poly.size());
        out.normals.reserve(poly.size());
        for (int k : poly) {
            const Index i = base + Index(k);
            out.vertices.push_back(o.vertices[i]);
            out.normals.push_back(capNormals_[size_t(k)] * facing);
            if (!o.boneWeights.empty()) out.boneWeights.push_back(o.boneWeights[i]);
        }
        return out;
    }

    const SliceMeshData& in_;
    const SlicePose& pose_;
    const Plane plane_;
    size_t capSubMesh_;
    std::vector<Vector3> posed_;
    std::vector<float> dist_;
    std::vector<Index> weld_;
    bool anyPositive_ = false, anyNegative_ = false;
    bool skinned_ = false;
    std::unordered_map<std::uint64_t, CutPoint> points_;
    std::vector<Segment> segments_;
    std::vector<Vector3> capNormals_;  // per cap point, facing out of the negative half
};

}  // namespace

Matrix4x4 MeshSlicer::VertexMatrix(const BoneWeight& w, const SlicePose& pose) {
    Matrix4x4 acc = Matrix4x4::zero();
    float rest = 1;
    for (size_t k = 0; k < 4; ++k) {
        const float x = w.weight[k];
        if (x <= 0) continue;
        const int b = w.boneIndex[k];
        const Matrix4x4& m =
            b >= 0 && size_t(b) < pose.skin.size() ? pose.skin[size_t(b)] : pose.meshToWorld;
        AddTo(acc, Scaled(m, x));
        rest -= x;
    }
    // Vertices without weights (or with less than a whole) follow the renderer, as drawn.
    if (rest > 1e-6f) AddTo(acc, Scaled(pose.meshToWorld, rest));
    return acc;
}

BoneWeight MeshSlicer::BlendWeights(const BoneWeight& a, const BoneWeight& b, float t) {
    std::pair<int, float> pairs[8];
    for (size_t k = 0; k < 4; ++k) {
        pairs[k] = {a.boneIndex[k], a.weight[k] * (1 - t)};
        pairs[k + 4] = {b.boneIndex[k], b.weight[k] * t};
    }
    return TopFour(pairs, 8);
}

void MeshSlicer::RemapBones(MeshCutSide& side, std::span<const int> remap) {
    auto apply = [&](BoneWeight& w) {
        std::pair<int, float> pairs[4];
        for (size_t k = 0; k < 4; ++k) {
            int bone = w.boneIndex[k];
            if (bone >= 0 && size_t(bone) < remap.size() && remap[size_t(bone)] >= 0)
                bone = remap[size_t(bone)];
            pairs[k] = {bone, w.weight[k]};
        }
        w = TopFour(pairs, 4);
    };
    for (BoneWeight& w : side.mesh.boneWeights) apply(w);
    for (SliceOutline& o : side.outlines)
        for (BoneWeight& w : o.boneWeights) apply(w);
}

MeshCutResult MeshSlicer::Cut(const SliceMeshData& mesh, const SlicePose& pose,
                              const Plane& worldPlane, int capSubMesh) {
    if (!mesh.boneWeights.empty() && mesh.boneWeights.size() != mesh.vertices.size()) {
        MeshCutResult r;
        r.error = "the mesh's bone weights do not match its vertices";
        return r;
    }
    return Cutter(mesh, pose, worldPlane, capSubMesh).Run();
}

}  // namespace engine
