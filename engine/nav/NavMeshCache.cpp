/*
 * Keeps finished meshes in a list ordered by use and searches it from the front. GetOrBuild hashes
 * the input once, passes that hash to Find and, on a miss, runs the builder and passes the same
 * hash to Store. A hit moves its entry to the front, which is what lets Store evict from the back.
 */
#include "engine/nav/NavMeshCache.h"

#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

std::shared_ptr<const NavMeshData> NavMeshCache::Find(const NavMeshGeometry& geometry,
                                                      const NavMeshBuildSettings& settings) {
    return Find(geometry.Hash(settings), geometry, settings);
}

std::shared_ptr<const NavMeshData> NavMeshCache::Find(std::uint64_t hash,
                                                      const NavMeshGeometry& geometry,
                                                      const NavMeshBuildSettings& settings) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // The hash is compared first because it is cheap; settings and geometry are compared only
        // when it matches.
        if (it->hash != hash || it->settings != settings || it->geometry != geometry) continue;
        // Relinks the node without copying its geometry, so front() is now the entry just found.
        entries_.splice(entries_.begin(), entries_, it);
        return entries_.front().mesh;
    }
    return nullptr;
}

void NavMeshCache::Store(std::uint64_t hash, const NavMeshGeometry& geometry,
                         const NavMeshBuildSettings& settings,
                         std::shared_ptr<const NavMeshData> mesh) {
    if (capacity_ == 0 || !mesh) return;
    entries_.push_front(Entry{hash, geometry, settings, std::move(mesh)});
    while (entries_.size() > capacity_) entries_.pop_back();
}

std::shared_ptr<const NavMeshData> NavMeshCache::GetOrBuild(const NavMeshGeometry& geometry,
                                                            const NavMeshBuildSettings& settings,
                                                            bool* wasCached) {
    const std::uint64_t hash = geometry.Hash(settings);
    if (auto mesh = Find(hash, geometry, settings)) {
        if (wasCached) *wasCached = true;
        return mesh;
    }
    if (wasCached) *wasCached = false;
    auto mesh = NavMeshBuilder::Build(geometry, settings);
    // Empty meshes are stored too, so input with nothing walkable is not built again while its
    // entry lasts.
    Store(hash, geometry, settings, mesh);
    return mesh;
}

}  // namespace engine
