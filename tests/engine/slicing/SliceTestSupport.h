#pragma once
// Shapes and checks shared by the slicing tests: a closed box with split faces (every corner is
// three vertices, as a real model's hard edges are), watertightness and enclosed volume.

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/slicing/SliceMeshData.h"

namespace slicing_test {

using engine::SliceMeshData;
using engine::Vector2;
using engine::Vector3;

// A box around the origin, faces wound so that Cross(b - a, c - a) points out.
inline SliceMeshData MakeBox(const Vector3& half, int subMeshes = 1) {
    SliceMeshData m;
    m.subMeshes.resize(size_t(subMeshes));
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    int face = 0;
    for (int a = 0; a < 3; ++a) {
        for (float s : {1.0f, -1.0f}) {
            const Vector3 n = axes[a] * s;
            const Vector3 t = axes[(a + 1) % 3], b = Vector3::Cross(n, t);
            const std::uint32_t base = std::uint32_t(m.vertices.size());
            const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            const float cs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k = 0; k < 4; ++k) {
                const Vector3 p = n + t * cs[k][0] + b * cs[k][1];
                m.vertices.push_back(Vector3::Scale(p, half));
                m.normals.push_back(n);
                m.uv.push_back(uv[k]);
            }
            // Cross(t, b) = Cross(t, Cross(n, t)) = n: corners 0, 1, 2 run t then b.
            auto& tris = m.subMeshes[size_t(face++ % subMeshes)];
            tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    return m;
}

inline std::tuple<long, long, long> Key(const Vector3& p) {
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

// Closed and consistently wound: after joining equal positions and dropping triangles that
// collapse, every directed edge appears once and its reverse once.
inline bool Watertight(const SliceMeshData& m, std::string* why = nullptr) {
    std::map<std::tuple<long, long, long>, int> ids;
    auto id = [&](std::uint32_t v) {
        return ids.try_emplace(Key(m.vertices[v]), int(ids.size())).first->second;
    };
    std::map<std::pair<int, int>, int> edges;
    for (const auto& s : m.subMeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const int a = id(s[i]), b = id(s[i + 1]), c = id(s[i + 2]);
            if (a == b || b == c || c == a) continue;
            ++edges[{a, b}];
            ++edges[{b, c}];
            ++edges[{c, a}];
        }
    for (const auto& [e, count] : edges) {
        const auto rev = edges.find({e.second, e.first});
        if (count != 1 || rev == edges.end() || rev->second != 1) {
            if (why)
                *why = "edge " + std::to_string(e.first) + "-" + std::to_string(e.second) +
                       " used " + std::to_string(count) + " times, its reverse " +
                       std::to_string(rev == edges.end() ? 0 : rev->second);
            return false;
        }
    }
    return !edges.empty();
}

// Enclosed volume (positive for outward winding).
inline double Volume(const SliceMeshData& m) {
    double v = 0;
    for (const auto& s : m.subMeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vector3& a = m.vertices[s[i]];
            const Vector3& b = m.vertices[s[i + 1]];
            const Vector3& c = m.vertices[s[i + 2]];
            v += double(Vector3::Dot(a, Vector3::Cross(b, c))) / 6.0;
        }
    return v;
}

}  // namespace slicing_test
