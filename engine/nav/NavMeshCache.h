#pragma once
// NavMeshCache: the navigation meshes built lately, keyed by a hash of their input geometry and
// settings. Reloading a level hands the surface the same triangles, so it gets the mesh it built
// before without running Recast again. A hash match is confirmed against the stored input, so two
// different levels can never share a mesh by a hash collision.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

class NavMeshData;

class NavMeshCache {
public:
    /// Keeps at most `capacity` meshes, dropping the least recently used.
    explicit NavMeshCache(size_t capacity = 4) : capacity_(capacity) {}

    /// The mesh built from exactly this input, or null.
    std::shared_ptr<const NavMeshData> Find(const NavMeshGeometry& geometry,
                                            const NavMeshBuildSettings& settings);
    std::shared_ptr<const NavMeshData> Find(std::uint64_t hash, const NavMeshGeometry& geometry,
                                            const NavMeshBuildSettings& settings);
    void Store(std::uint64_t hash, const NavMeshGeometry& geometry,
               const NavMeshBuildSettings& settings, std::shared_ptr<const NavMeshData> mesh);
    /// Finds, or builds and stores.
    std::shared_ptr<const NavMeshData> GetOrBuild(const NavMeshGeometry& geometry,
                                                  const NavMeshBuildSettings& settings,
                                                  bool* wasCached = nullptr);

    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::uint64_t hash;
        NavMeshGeometry geometry;
        NavMeshBuildSettings settings;
        std::shared_ptr<const NavMeshData> mesh;
    };
    size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
};

}  // namespace engine
