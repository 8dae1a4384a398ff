/*
 * Collects level geometry as flat arrays of world-space vertex coordinates and triangle indices,
 * the layout Recast reads. Shapes are triangulated in local space and pass through AddTriangles,
 * which transforms them and keeps their winding. Boxes, spheres and capsules then go through
 * AddVolume, which reads back the triangles just appended and stores their face planes, so that
 * VerticalSpan can later tell where a vertical line runs inside the solid. The arrays refer to
 * each other by index, so they are only appended to, cut back together or cleared together. Hash
 * condenses the contents and the build settings into one cache key.
 */
#include "engine/nav/NavMeshGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/core/Mesh.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

namespace {

// A mirroring transform turns clockwise triangles anticlockwise; swapping two corners restores
// them.
bool Mirrors(const Matrix4x4& m) {
    return m.determinant() < 0;
}

// FNV-1a: each byte is mixed in by xor and then multiplied. The running value is passed by
// reference, so successive calls continue one hash and their order affects the result.
void HashBytes(std::uint64_t& h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

}  // namespace

// Returns the vertex's index, not its position in the float array: after the first three floats
// the size is 3, giving index 0.
int NavMeshGeometry::AddVertex(const Vector3& p) {
    vertices_.push_back(p.x);
    vertices_.push_back(p.y);
    vertices_.push_back(p.z);
    return int(vertices_.size() / 3) - 1;
}

void NavMeshGeometry::AddTriangles(const Matrix4x4& localToWorld, std::span<const Vector3> vertices,
                                   std::span<const std::uint32_t> indices) {
    // Taken before the new vertices go in, because the incoming indices count from 0 within their
    // own span and must be shifted past what is already stored.
    const int base = vertexCount();
    vertices_.reserve(vertices_.size() + vertices.size() * 3);
    for (const Vector3& v : vertices) AddVertex(localToWorld.MultiplyPoint3x4(v));
    const bool flip = Mirrors(localToWorld);
    // One or two leftover indices at the end do not form a triangle and are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // An index out of range drops the whole triangle; its valid vertices stay in the array and
        // still count towards the bounds.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // With the swap, Cross(b - a, c - a) keeps pointing out of the surface under a mirroring
        // transform. Recast's slope test and the planes made by AddVolume both depend on that
        // direction.
        triangles_.push_back(base + int(a));
        triangles_.push_back(base + int(flip ? c : b));
        triangles_.push_back(base + int(flip ? b : c));
    }
}

void NavMeshGeometry::AddMesh(const Matrix4x4& localToWorld, const Mesh& mesh) {
    // Every submesh appends the full vertex array again, since each AddTriangles call shifts its
    // indices by its own base. No volume is recorded: a mesh need not be convex, so the build sees
    // only its surface.
    for (int s = 0; s < mesh.subMeshCount(); ++s)
        AddTriangles(localToWorld, mesh.vertices(), mesh.GetTriangles(s));
}

void NavMeshGeometry::AddBox(const Matrix4x4& localToWorld, const Vector3& center,
                             const Vector3& size) {
    const Vector3 e = size * 0.5f;
    Vector3 corners[8];
    // For example, corner 5 is binary 101 and lies at +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        corners[i] =
            center + Vector3((i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z);
    // Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z. Each face winds clockwise seen from
    // outside.
    static constexpr std::uint32_t kFaces[36] = {
        2, 6, 7, 2, 7, 3,  // +y
        0, 1, 5, 0, 5, 4,  // -y
        1, 3, 7, 1, 7, 5,  // +x
        0, 4, 6, 0, 6, 2,  // -x
        4, 5, 7, 4, 7, 6,  // +z
        0, 2, 3, 0, 3, 1,  // -z
    };
    // AddVolume takes everything from this triangle to the end of the array as one solid, so
    // nothing else may be added in between.
    const int first = triangleCount();
    AddTriangles(localToWorld, corners, kFaces);
    AddVolume(first);
}

void NavMeshGeometry::AddSphere(const Matrix4x4& localToWorld, const Vector3& center,
                                float radius) {
    // No straight segment makes it a sphere; axis 1 puts the poles on local y.
    AddRounded(localToWorld, center, radius, 0.0f, 1);
}

void NavMeshGeometry::AddCapsule(const Matrix4x4& localToWorld, const Vector3& center, float radius,
                                 float height, int direction) {
    // The height includes both caps: height 2 with radius 0.5 leaves a half segment of 0.5. A
    // height below twice the radius gives 0, and so a plain sphere.
    AddRounded(localToWorld, center, radius, std::max(0.0f, height * 0.5f - radius),
               std::clamp(direction, 0, 2));
}

// A latitude-longitude polyhedron around `center` whose upper half is raised and lower half lowered
// by `halfSegment` along the axis: a sphere for 0, a capsule otherwise. The vertices lie on a
// slightly larger sphere so that the faces, not only the corners, reach the radius.
void NavMeshGeometry::AddRounded(const Matrix4x4& localToWorld, const Vector3& center, float radius,
                                 float halfSegment, int direction) {
    // Written as a negation so that a NaN radius is skipped along with zero and negative ones.
    if (!(radius > 0)) return;
    constexpr int kSegments = 12;
    constexpr int kRings = 8;  // even: two equator rings, one per half
    const float pi = std::numbers::pi_v<float>;
    // With 12 segments half a step is 15 degrees, so r comes out about 3.5% larger than the
    // radius.
    const float r = radius / std::cos(pi / kSegments);
    std::vector<Vector3> verts;
    verts.reserve((kRings + 2) * kSegments + 2);
    auto place = [&](float along, float a, float b) {
        Vector3 v;
        v[direction] = along;
        // The other two axes follow cyclically, so direction 2 puts along on z, a on x and b on y.
        v[(direction + 1) % 3] = a;
        v[(direction + 2) % 3] = b;
        return center + v;
    };
    verts.push_back(place(-halfSegment - r, 0, 0));  // bottom pole
    // Rings from bottom to top; the two middle rings are both at the equator, offset apart.
    for (int ring = 1; ring <= kRings; ++ring) {
        // Rings 1 to 4 take latitude steps 1 to 4 and rings 5 to 8 take steps 4 to 7, out of 8
        // from pole to pole. Rings 4 and 5 therefore both lie at phi = 0, separated by the
        // straight segment. For a sphere they coincide, and the triangles between them have no
        // area; AddVolume skips those.
        const int lat = ring <= kRings / 2 ? ring : ring - 1;
        const float phi = -pi / 2 + pi * float(lat) / float(kRings / 2 * 2);
        const float offset = ring <= kRings / 2 ? -halfSegment : halfSegment;
        for (int s = 0; s < kSegments; ++s) {
            const float theta = 2 * pi * float(s) / kSegments;
            verts.push_back(place(offset + r * std::sin(phi), r * std::cos(phi) * std::cos(theta),
                                  r * std::cos(phi) * std::sin(theta)));
        }
    }
    verts.push_back(place(halfSegment + r, 0, 0));  // top pole
    const std::uint32_t top = std::uint32_t(verts.size() - 1);
    std::vector<std::uint32_t> idx;
    // Vertex 0 is the bottom pole, so ring 1 starts at 1 and ring 2 at 13. The modulo closes the
    // ring: s = 12 gives the same vertex as s = 0.
    auto ringVertex = [](int ring, int s) {
        return std::uint32_t(1 + (ring - 1) * kSegments + s % kSegments);
    };
    // The winding is fixed after the fact below: each triangle is made to face away from the axis
    // centre, which keeps this code independent of how the axes were permuted.
    for (int s = 0; s < kSegments; ++s) {
        idx.insert(idx.end(), {0u, ringVertex(1, s), ringVertex(1, s + 1)});
        idx.insert(idx.end(), {top, ringVertex(kRings, s + 1), ringVertex(kRings, s)});
    }
    for (int ring = 1; ring < kRings; ++ring) {
        for (int s = 0; s < kSegments; ++s) {
            const std::uint32_t a = ringVertex(ring, s), b = ringVertex(ring, s + 1);
            const std::uint32_t c = ringVertex(ring + 1, s), d = ringVertex(ring + 1, s + 1);
            idx.insert(idx.end(), {a, c, d, a, d, b});
        }
    }
    for (size_t i = 0; i < idx.size(); i += 3) {
        const Vector3& a = verts[idx[i]];
        const Vector3& b = verts[idx[i + 1]];
        const Vector3& c = verts[idx[i + 2]];
        const Vector3 n = Vector3::Cross(b - a, c - a);
        const Vector3 mid = (a + b + c) / 3.0f;
        // The reference is the point of the inner segment level with the triangle, not the centre,
        // so side faces are tested against the axis beside them and cap faces against the centre
        // of their own cap. A negative dot product means the normal points inwards, and swapping
        // two corners turns it round.
        Vector3 axisPoint = center;
        axisPoint[direction] = std::clamp(mid[direction], center[direction] - halfSegment,
                                          center[direction] + halfSegment);
        if (Vector3::Dot(n, mid - axisPoint) < 0) std::swap(idx[i + 1], idx[i + 2]);
    }
    const int first = triangleCount();
    AddTriangles(localToWorld, verts, idx);
    AddVolume(first);
}

// Works on the stored world-space triangles, so scale, rotation and mirroring are already
// included. The shape must be convex with outward-facing triangles, because the solid is taken as
// the space behind all its planes.
void NavMeshGeometry::AddVolume(int firstTriangle) {
    ConvexVolume v;
    v.firstPlane = int(planes_.size() / 4);
    bool anyVertex = false;
    for (int t = firstTriangle; t < triangleCount(); ++t) {
        const float* p[3];
        for (int k = 0; k < 3; ++k) p[k] = &vertices_[size_t(triangles_[size_t(t) * 3 + k]) * 3];
        const Vector3 a(p[0][0], p[0][1], p[0][2]), b(p[1][0], p[1][1], p[1][2]),
            c(p[2][0], p[2][1], p[2][2]);
        // Corners are added to the bounding box before the test for degenerate faces, so those
        // still extend it. The first corner sets both limits.
        for (const float* q : p) {
            for (int k = 0; k < 3; ++k) {
                v.min[k] = anyVertex ? std::min(v.min[k], q[k]) : q[k];
                v.max[k] = anyVertex ? std::max(v.max[k], q[k]) : q[k];
            }
            anyVertex = true;
        }
        const Vector3 n = Vector3::Cross(b - a, c - a);
        const float length = n.magnitude();
        if (length < 1e-12f) continue;  // a degenerate face bounds nothing
        const Vector3 u = n / length;
        // Four floats per plane: the unit outward normal and its offset d, with points inside
        // satisfying n·p <= d. Faces sharing a plane are not merged, so an ordinary box stores 12
        // planes for its 6 sides.
        planes_.insert(planes_.end(), {u.x, u.y, u.z, Vector3::Dot(u, a)});
        ++v.planeCount;
    }
    // Fewer than four planes cannot enclose a space, as when a box is scaled to nothing along two
    // axes. Its planes are then removed again, but its triangles stay.
    if (v.planeCount >= 4)
        volumes_.push_back(v);
    else
        planes_.resize(size_t(v.firstPlane) * 4);
}

bool NavMeshGeometry::VerticalSpan(const ConvexVolume& volume, float x, float z, float& yMin,
                                   float& yMax) const {
    // Starts from the full height of the bounding box and lets each plane cut the interval down.
    // For the normal (0.6, 0.8, 0) with d = 1, the line at x = 0.5 leaves rest = 0.7, so y can be
    // at most 0.875. Both outputs are overwritten even when the result is false.
    yMin = volume.min[1];
    yMax = volume.max[1];
    for (int i = 0; i < volume.planeCount; ++i) {
        const float* p = &planes_[size_t(volume.firstPlane + i) * 4];
        // n·(x, y, z) <= d  <=>  ny * y <= d - nx * x - nz * z
        const float rest = p[3] - p[0] * x - p[2] * z;
        // An upward-facing plane limits the top; for a downward-facing one, dividing by the
        // negative component reverses the inequality and limits the bottom. Nearly vertical planes
        // would make the division blow up, so they only decide whether the line is inside or
        // outside.
        if (p[1] > 1e-6f)
            yMax = std::min(yMax, rest / p[1]);
        else if (p[1] < -1e-6f)
            yMin = std::max(yMin, rest / p[1]);
        else if (rest < 0)
            return false;
        // Equality passes, so a line that just touches the solid gives an interval of zero height,
        // which the builder widens to one cell.
        if (yMin > yMax) return false;
    }
    return true;
}

bool NavMeshGeometry::WithinLimit(const Mark& since, float limit) const {
    // The mark counts floats, not whole vertices, so only coordinates appended after it are
    // tested. A value exactly at the limit passes.
    for (size_t i = since.vertices; i < vertices_.size(); ++i)
        if (!(std::fabs(vertices_[i]) <= limit)) return false;  // NaN fails too
    return true;
}

void NavMeshGeometry::Truncate(const Mark& to) {
    // The minimum lets a mark only shorten an array; without it, a mark taken before a Clear would
    // grow the arrays with zeros. All four are cut to the same mark, so no remaining triangle or
    // volume refers to a removed entry.
    vertices_.resize(std::min(to.vertices, vertices_.size()));
    triangles_.resize(std::min(to.triangles, triangles_.size()));
    volumes_.resize(std::min(to.volumes, volumes_.size()));
    planes_.resize(std::min(to.planes, planes_.size()));
}

void NavMeshGeometry::Clear() {
    // Clearing a vector keeps its capacity, so refilling the object with a similar amount of
    // geometry needs few new allocations.
    vertices_.clear();
    triangles_.clear();
    volumes_.clear();
    planes_.clear();
}

Bounds NavMeshGeometry::bounds() const {
    if (vertices_.empty()) return Bounds();
    Vector3 lo(vertices_[0], vertices_[1], vertices_[2]), hi = lo;
    // Covers every stored vertex, whether or not a triangle uses it.
    for (size_t i = 3; i < vertices_.size(); i += 3) {
        const Vector3 p(vertices_[i], vertices_[i + 1], vertices_[i + 2]);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

std::uint64_t NavMeshGeometry::Hash(const NavMeshBuildSettings& settings) const {
    std::uint64_t h = 14695981039346656037ull;
    // The lengths go in first, so that the same bytes divided differently between vertices and
    // triangles give different input to the hash.
    const std::uint64_t counts[2] = {vertices_.size(), triangles_.size()};
    HashBytes(h, counts, sizeof(counts));
    HashBytes(h, vertices_.data(), vertices_.size() * sizeof(float));
    HashBytes(h, triangles_.data(), triangles_.size() * sizeof(int));
    HashBytes(h, planes_.data(), planes_.size() * sizeof(float));
    // Field by field: the struct may have padding whose bytes are not part of its value.
    const float values[] = {settings.agentRadius,
                            settings.agentHeight,
                            settings.agentClimb,
                            settings.agentSlope,
                            settings.cellSize,
                            settings.cellHeight,
                            settings.minRegionArea,
                            settings.mergeRegionArea,
                            settings.maxEdgeLength,
                            settings.maxSimplificationError,
                            settings.detailSampleDistance,
                            settings.detailSampleMaxError};
    // A field added to NavMeshBuildSettings has to be added here as well, or settings that differ
    // only in that field would get the same hash.
    HashBytes(h, values, sizeof(values));
    const std::int32_t partition = std::int32_t(settings.partition);
    HashBytes(h, &partition, sizeof(partition));
    return h;
}

}  // namespace engine
