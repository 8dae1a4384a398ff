#include "engine/slicing/MeshSlicer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/slicing/CapTriangulator.h"
#include "engine/slicing/KeyTable.h"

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

struct KeyHash {
    size_t operator()(std::uint64_t k) const {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdull;
        k ^= k >> 33;
        return size_t(k);
    }
};

// Ids in the order positions first appear.
void WeldByPosition(const std::vector<Vector3>& vertices,
                    KeyTable<PositionKey, Index, PositionKeyHash>& ids, std::vector<Index>& out) {
    ids.Clear(vertices.size());
    out.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3& p = vertices[i];
        const PositionKey k{std::llround(double(p.x) * 1e6), std::llround(double(p.y) * 1e6),
                            std::llround(double(p.z) * 1e6)};
        out[i] = *ids.TryEmplace(k, Index(ids.size())).first;
    }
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

// What a cut works with besides its input and its two halves, kept per thread from one cut to the
// next: the kit's worker cuts without allocating for it once it has met its largest mesh.
struct Scratch {
    std::vector<Vector3> posed;
    std::vector<float> dist;
    std::vector<Index> weld;
    std::vector<char> used;
    KeyTable<PositionKey, Index, PositionKeyHash> welds;
    KeyTable<std::uint64_t, CutPoint, KeyHash> points;
    std::vector<Segment> segments;
    std::vector<Vector3> capNormals;
    std::vector<Index> remap[2];
    KeyTable<std::uint64_t, Index, KeyHash> cuts[2];  // per side, by original vertex pair
    std::vector<std::pair<std::uint64_t, size_t>> byStart;
    std::vector<char> segmentUsed;
    // The closed rims, one after another: loop k is loopPoints[loopEnds[k - 1] .. loopEnds[k]).
    std::vector<std::uint64_t> loopPoints;
    std::vector<size_t> loopEnds;
    // The cap being filled: its points, their place in the plane, the outlines the triangulator
    // fills (only the first polyCount are this cut's; the rest keep their storage) and its
    // triangles.
    std::vector<CutPoint> capPoints;
    std::vector<Vector2> flat;
    std::vector<std::vector<int>> polys;
    std::vector<int> capTriangles;
};

Scratch& ThreadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

// Outlines a half keeps ready (a plane through a trunk and both arms leaves three or four rims on
// each side), each with room for this many rim points at first.
constexpr size_t kSpareOutlines = 8;

// Room for every list of a cut of a mesh of `triangles` triangles: the rim crosses each triangle
// at most once, so it has at most that many segments and points, and its caps as many triangles
// and two more per loop. Reserved up front, the lists never grow step by step during a cut.
void ReserveFor(Scratch& s, size_t triangles) {
    const size_t n = triangles + 16;
    s.segments.reserve(n);
    s.byStart.reserve(n);
    s.segmentUsed.reserve(n);
    s.loopPoints.reserve(n);
    s.loopEnds.reserve(n);
    s.capPoints.reserve(n);
    s.flat.reserve(n);
    s.capNormals.reserve(n);
    s.capTriangles.reserve(3 * n);
    if (s.polys.size() < kSpareOutlines) s.polys.resize(kSpareOutlines);
    for (auto& p : s.polys) p.reserve(n);
    CapTriangulator::Reserve(n, kSpareOutlines);
}

// Outlines ready to be filled on `side`, with room for `points` each.
void ReserveOutlines(MeshCutSide& side, size_t points) {
    const size_t total = side.outlines.size() + side.spareOutlines.size();
    side.outlines.reserve(std::max(total, kSpareOutlines));
    side.spareOutlines.reserve(std::max(total, kSpareOutlines));
    while (side.spareOutlines.size() + side.outlines.size() < kSpareOutlines)
        side.spareOutlines.emplace_back();
    for (SliceOutline& o : side.spareOutlines) {
        o.vertices.reserve(points);
        o.normals.reserve(points);
        o.boneWeights.reserve(points);
    }
}

class Cutter {
public:
    Cutter(const SliceMeshData& mesh, const SlicePose& pose, const Plane& plane, int capSubMesh,
           MeshCutResult& out)
        : r(out),
          in_(mesh),
          pose_(pose),
          plane_(plane),
          scratch_(ThreadScratch()),
          posed_(scratch_.posed),
          dist_(scratch_.dist),
          weld_(scratch_.weld),
          points_(scratch_.points),
          segments_(scratch_.segments),
          capNormals_(scratch_.capNormals) {
        const size_t subs = in_.subMeshes.size();
        capSubMesh_ = capSubMesh >= 0 && size_t(capSubMesh) < subs ? size_t(capSubMesh) : subs;
        points_.Clear(in_.vertices.size() / 8 + 16);
        segments_.clear();
        capNormals_.clear();
    }

    void Run() {
        r.Reset(MeshCutResult::Status::Failed);
        Classify();
        if (!anyPositive_) {
            r.status = MeshCutResult::Status::AllNegative;
            return;
        }
        if (!anyNegative_) {
            r.status = MeshCutResult::Status::AllPositive;
            return;
        }
        Side neg(in_, r.negative.mesh, subMeshCount(), scratch_.remap[0], scratch_.cuts[0]);
        Side pos(in_, r.positive.mesh, subMeshCount(), scratch_.remap[1], scratch_.cuts[1]);
        for (size_t s = 0; s < in_.subMeshes.size(); ++s) SplitSubMesh(s, neg, pos);
        if (!ChainLoops()) {
            r.Reset(MeshCutResult::Status::Failed);
            r.error = "the mesh is open where the plane cuts it (a cut outline does not close)";
            return;
        }
        Cap(neg, pos);
        r.status = MeshCutResult::Status::Cut;
    }

private:
    // The vertices and triangles of one half being built.
    struct Side {
        Side(const SliceMeshData& in, SliceMeshData& out, size_t subs, std::vector<Index>& remap,
             KeyTable<std::uint64_t, Index, KeyHash>& cuts)
            : in(in), out(out), remap(remap), cuts(cuts) {
            remap.assign(in.vertices.size(), ~Index(0));
            cuts.Clear(in.vertices.size() / 8 + 16);
            // A half keeps fewer vertices than the whole and gains those on the cut and its cap:
            // room for the whole and a quarter more keeps the channels from growing step by step.
            const size_t room = in.vertices.size() + in.vertices.size() / 4 + 64;
            out.vertices.reserve(room);
            if (!in.normals.empty()) out.normals.reserve(room);
            if (!in.uv.empty()) out.uv.reserve(room);
            if (!in.colors.empty()) out.colors.reserve(room);
            if (!in.boneWeights.empty()) out.boneWeights.reserve(room);
            out.subMeshes.resize(subs);
            for (size_t s = 0; s < in.subMeshes.size(); ++s)
                out.subMeshes[s].reserve(in.subMeshes[s].size() + in.subMeshes[s].size() / 4 + 96);
            if (subs > in.subMeshes.size())
                out.subMeshes[subs - 1].reserve(in.vertices.size() / 2 + 96);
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
        std::vector<Index>& remap;
        KeyTable<std::uint64_t, Index, KeyHash>& cuts;  // by original vertex pair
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
        std::vector<char>& used = scratch_.used;
        used.assign(n, 0);
        for (const auto& s : in_.subMeshes)
            for (Index v : s) used[v] = 1;
        for (size_t i = 0; i < n; ++i) {
            float d = plane_.GetDistanceToPoint(posed_[i]);
            if (std::fabs(d) <= MeshSlicer::kOnPlaneDistance) d = 0;
            dist_[i] = d;
            if (!used[i]) continue;
            anyPositive_ |= d > 0;
            anyNegative_ |= d < 0;
        }
        WeldByPosition(in_.vertices, scratch_.welds, weld_);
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
        if (const Index* found = side.cuts.Find(key)) return *found;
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
        side.cuts.TryEmplace(key, n);
        return n;
    }

    std::uint64_t RimPoint(Index a, Index b) {
        const std::uint64_t key = PairKey(weld_[a], weld_[b]);
        if (points_.Find(key)) return key;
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
        points_.TryEmplace(key, p);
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

    bool ChainLoops() {
        auto& loopPoints = scratch_.loopPoints;
        auto& loopEnds = scratch_.loopEnds;
        loopPoints.clear();
        loopEnds.clear();
        // Segments by their start, in order within each start: the lowest unused one that starts
        // where a loop has got to comes first.
        auto& byStart = scratch_.byStart;
        byStart.clear();
        for (size_t i = 0; i < segments_.size(); ++i) byStart.emplace_back(segments_[i].from, i);
        std::sort(byStart.begin(), byStart.end());
        std::vector<char>& used = scratch_.segmentUsed;
        used.assign(segments_.size(), 0);
        for (size_t first = 0; first < segments_.size(); ++first) {
            if (used[first]) continue;
            size_t cur = first;
            while (true) {
                used[cur] = 1;
                loopPoints.push_back(segments_[cur].from);
                const std::uint64_t end = segments_[cur].to;
                if (end == segments_[first].from) break;
                size_t next = segments_.size();
                for (auto it = std::lower_bound(byStart.begin(), byStart.end(),
                                                std::pair<std::uint64_t, size_t>(end, 0));
                     it != byStart.end() && it->first == end; ++it)
                    if (!used[it->second]) {
                        next = it->second;
                        break;
                    }
                if (next == segments_.size()) return false;
                cur = next;
            }
            loopEnds.push_back(loopPoints.size());
        }
        return true;
    }

    void Cap(Side& neg, Side& pos) {
        const Vector3 n = plane_.normal;
        const Vector3 axis = std::fabs(n.x) < 0.6f ? Vector3::right() : Vector3::up();
        const Vector3 u = Vector3::Cross(axis, n).normalized();
        const Vector3 v = Vector3::Cross(n, u);  // so that Cross(u, v) = n

        // The negative cap runs against the negative half's rims: each loop reversed. Repeated
        // points (a rim through a vertex) are dropped; they would only add zero-length edges.
        std::vector<CutPoint>& pts = scratch_.capPoints;
        std::vector<Vector2>& flat = scratch_.flat;
        std::vector<std::vector<int>>& polys = scratch_.polys;
        pts.clear();
        flat.clear();
        size_t polyCount = 0;
        for (size_t l = 0; l < scratch_.loopEnds.size(); ++l) {
            const size_t begin = l == 0 ? 0 : scratch_.loopEnds[l - 1];
            const size_t end = scratch_.loopEnds[l];
            if (polys.size() <= polyCount) polys.emplace_back();
            std::vector<int>& poly = polys[polyCount];
            poly.clear();
            for (size_t k = end; k-- > begin;) {
                const CutPoint& p = *points_.Find(scratch_.loopPoints[k]);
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
            if (poly.size() >= 3) ++polyCount;
        }
        const std::span<const std::vector<int>> outlines(polys.data(), polyCount);
        std::vector<int>& tris = scratch_.capTriangles;
        tris.clear();
        CapTriangulator::Triangulate(flat, outlines, tris);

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
        for (const auto& poly : outlines) {
            Outline(neg.out, negBase, poly, 1, TakeOutline(r.negative));
            Outline(pos.out, posBase, poly, -1, TakeOutline(r.positive));
        }
    }

    // A new outline of `side`, from the spare ones when there is one.
    static SliceOutline& TakeOutline(MeshCutSide& side) {
        if (side.spareOutlines.empty()) return side.outlines.emplace_back();
        side.outlines.push_back(std::move(side.spareOutlines.back()));
        side.spareOutlines.pop_back();
        return side.outlines.back();
    }

    void AddCapVertex(SliceMeshData& o, const CutPoint& p, const Vector3& normal,
                      const Vector2& uv) {
        o.vertices.push_back(p.position);
        if (!in_.normals.empty()) o.normals.push_back(normal);
        if (!in_.uv.empty()) o.uv.push_back(uv);
        if (!in_.colors.empty()) o.colors.push_back(Color(1, 1, 1, 1));
        if (!in_.boneWeights.empty()) o.boneWeights.push_back(p.weights);
    }

    void Outline(const SliceMeshData& o, Index base, const std::vector<int>& poly, float facing,
                 SliceOutline& out) const {
        out.vertices.reserve(poly.size());
        out.normals.reserve(poly.size());
        for (int k : poly) {
            const Index i = base + Index(k);
            out.vertices.push_back(o.vertices[i]);
            out.normals.push_back(capNormals_[size_t(k)] * facing);
            if (!o.boneWeights.empty()) out.boneWeights.push_back(o.boneWeights[i]);
        }
    }

    MeshCutResult& r;
    const SliceMeshData& in_;
    const SlicePose& pose_;
    const Plane plane_;
    Scratch& scratch_;
    size_t capSubMesh_;
    std::vector<Vector3>& posed_;
    std::vector<float>& dist_;
    std::vector<Index>& weld_;
    bool anyPositive_ = false, anyNegative_ = false;
    bool skinned_ = false;
    KeyTable<std::uint64_t, CutPoint, KeyHash>& points_;
    std::vector<Segment>& segments_;
    std::vector<Vector3>& capNormals_;  // per cap point, facing out of the negative half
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

void MeshSlicer::RemapBones(MeshCutSide& side, std::span<const int> remap, const SlicePose& pose) {
    // The new weights, or false when none of the vertex's bones moves.
    auto remapped = [&](const BoneWeight& w, BoneWeight& out) {
        std::pair<int, float> pairs[4];
        bool moved = false;
        for (size_t k = 0; k < 4; ++k) {
            int bone = w.boneIndex[k];
            if (w.weight[k] > 0 && bone >= 0 && size_t(bone) < remap.size() &&
                remap[size_t(bone)] >= 0) {
                bone = remap[size_t(bone)];
                moved = true;
            }
            pairs[k] = {bone, w.weight[k]};
        }
        if (moved) out = TopFour(pairs, 4);
        return moved;
    };
    // Same place and facing in the pose: p' = M'^-1 M p, n' ~ M'^T M^-T n.
    auto rebake = [&](const BoneWeight& before, const BoneWeight& after, Vector3& p, Vector3* n) {
        const Matrix4x4 m = VertexMatrix(before, pose);
        const Matrix4x4 m2 = VertexMatrix(after, pose);
        const Matrix4x4 back = m2.inverse();
        p = back.MultiplyPoint3x4(m.MultiplyPoint3x4(p));
        if (n) {
            const Vector3 world = m.inverse().transpose().MultiplyVector(*n);
            *n = m2.transpose().MultiplyVector(world).normalized();
        }
    };
    SliceMeshData& mesh = side.mesh;
    const bool withNormals = mesh.normals.size() == mesh.vertices.size();
    for (size_t i = 0; i < mesh.boneWeights.size(); ++i) {
        BoneWeight after;
        if (!remapped(mesh.boneWeights[i], after)) continue;
        if (i < mesh.vertices.size())
            rebake(mesh.boneWeights[i], after, mesh.vertices[i],
                   withNormals ? &mesh.normals[i] : nullptr);
        mesh.boneWeights[i] = after;
    }
    for (SliceOutline& o : side.outlines)
        for (size_t i = 0; i < o.boneWeights.size(); ++i) {
            BoneWeight after;
            if (!remapped(o.boneWeights[i], after)) continue;
            rebake(o.boneWeights[i], after, o.vertices[i],
                   i < o.normals.size() ? &o.normals[i] : nullptr);
            o.boneWeights[i] = after;
        }
}

void MeshCutSide::Clear() {
    mesh.vertices.clear();
    mesh.normals.clear();
    mesh.uv.clear();
    mesh.colors.clear();
    mesh.boneWeights.clear();
    for (auto& s : mesh.subMeshes) s.clear();
    spareOutlines.reserve(spareOutlines.size() + outlines.size());
    for (SliceOutline& o : outlines) {
        o.vertices.clear();
        o.normals.clear();
        o.boneWeights.clear();
        spareOutlines.push_back(std::move(o));
    }
    outlines.clear();
}

void MeshCutResult::Reset(Status s) {
    status = s;
    error.clear();
    negative.Clear();
    positive.Clear();
}

MeshCutResult MeshSlicer::Cut(const SliceMeshData& mesh, const SlicePose& pose,
                              const Plane& worldPlane, int capSubMesh) {
    MeshCutResult r;
    CutInto(mesh, pose, worldPlane, capSubMesh, r);
    return r;
}

void MeshSlicer::CutInto(const SliceMeshData& mesh, const SlicePose& pose, const Plane& worldPlane,
                         int capSubMesh, MeshCutResult& out) {
    if (!mesh.boneWeights.empty() && mesh.boneWeights.size() != mesh.vertices.size()) {
        out.Reset(MeshCutResult::Status::Failed);
        out.error = "the mesh's bone weights do not match its vertices";
        return;
    }
    const size_t triangles = mesh.triangleCount();
    ReserveFor(ThreadScratch(), triangles);
    out.Reset(MeshCutResult::Status::Failed);
    // A rim seldom runs through more than a quarter of the triangles; a longer one grows its
    // outline once.
    ReserveOutlines(out.negative, triangles / 4 + 16);
    ReserveOutlines(out.positive, triangles / 4 + 16);
    Cutter(mesh, pose, worldPlane, capSubMesh, out).Run();
}

}  // namespace engine
