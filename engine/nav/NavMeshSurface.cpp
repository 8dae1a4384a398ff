/*
 * Gathers level geometry from colliders and registered collectors, obtains a navigation mesh for
 * it through the navigation system's cache, and hands that mesh to the system as this surface's
 * live one. BuildNavMesh runs the whole path: CollectGeometry fills a temporary triangle soup,
 * buildSettings derives the voxel sizes, and the result is kept in data_. Enabling and disabling
 * only publish or withdraw what data_ holds, so a mesh outlives a disabled phase without a
 * rebuild. The collector list is shared by all surfaces.
 */
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// A function-local static is constructed on first call, so a collector registered during another
// file's static initialisation still finds a valid list.
std::vector<NavMeshSurface::GeometryCollector>& Collectors() {
    static std::vector<NavMeshSurface::GeometryCollector> collectors;
    return collectors;
}

// The primitives are placed with unit scale, so the sizes in ColliderGeometry must already include
// the object's scale; only the mesh case passes a scale on.
void AddCollider(const Collider& collider, NavMeshGeometry& out) {
    const ColliderGeometry g = collider.geometry();
    const Matrix4x4 placed = Matrix4x4::TRS(g.center, g.rotation, Vector3::one());
    switch (g.type) {
        case ColliderShapeType::Box:
            out.AddBox(placed, Vector3::zero(), g.halfExtents * 2.0f);
            break;
        case ColliderShapeType::Sphere:
            out.AddSphere(placed, Vector3::zero(), g.radius);
            break;
        case ColliderShapeType::Capsule:
            // AddCapsule takes the length with both caps, while halfHeight leaves them out:
            // halfHeight 0.5 and radius 0.5 give 2.0.
            out.AddCapsule(placed, Vector3::zero(), g.radius, 2.0f * (g.halfHeight + g.radius),
                           g.axis);
            break;
        case ColliderShapeType::Mesh:
            // A missing mesh is the physics' to report; here it simply adds nothing. Convex
            // colliders are built from their triangles too: the difference to the hull matters
            // little for where agents can walk.
            if (g.mesh) out.AddMesh(Matrix4x4::TRS(g.center, g.rotation, g.scale), *g.mesh);
            break;
    }
}

}  // namespace

NavMeshSurface::~NavMeshSurface() = default;

NavMeshBuildSettings NavMeshSurface::buildSettings() const {
    NavMeshBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentClimb = agentClimb;
    s.agentSlope = agentSlope;
    // Half the radius by default, but at least 0.05: radius 0.4 gives 0.2, radius 0.06 is raised
    // from 0.03 to 0.05.
    s.cellSize = voxelSize > 0 ? voxelSize : std::max(0.05f, agentRadius * 0.5f);
    // Takes the finer of half a cell and a third of the climb, so that a climbable step spans
    // several voxels. With cell size 0.2 and climb 0.3 both give 0.1; a climb of 0 uses 0.1 as the
    // second bound.
    s.cellHeight =
        std::max(0.02f, std::min(s.cellSize * 0.5f, agentClimb > 0 ? agentClimb / 3 : 0.1f));
    return s;
}

bool NavMeshSurface::Accepts(const GameObject& object) const {
    // The unsigned cast makes a mask of -1 accept each of the 32 layer bits.
    if (!(static_cast<unsigned>(layerMask) & (1u << object.layer()))) return false;
    return object.GetComponentInParent<NavMeshAgent>() == nullptr;
}

void NavMeshSurface::CollectGeometry(NavMeshGeometry& out) const {
    const std::vector<Collider*> colliders =
        collectObjects == NavMeshCollectObjects::All
            ? FindObjectsOfType<Collider>()
            : gameObject()->GetComponentsInChildren<Collider>();
    for (const Collider* c : colliders) {
        if (!c->isActiveAndEnabled() || c->isTrigger || !Accepts(*c->gameObject())) continue;
        // Taken before each collider adds anything, so that Truncate drops this collider's
        // geometry alone and keeps what earlier ones added.
        const NavMeshGeometry::Mark before = out.mark();
        AddCollider(*c, out);
        // One absurd collider (a scale of 9e15, a size of 1e30) must not take the whole build
        // down with it: it is left out, and the level designer told which one it was.
        if (!out.WithinLimit(before, NavMeshBuilder::kMaxWorldExtent)) {
            out.Truncate(before);
            Log::Error(
                "NavMeshSurface on '{}': the {} of '{}' reaches beyond {} m from the origin (or "
                "is not finite); it is left out of the navigation mesh",
                gameObject()->path(), c->GetType().name(), c->gameObject()->path(),
                NavMeshBuilder::kMaxWorldExtent);
        }
    }
    // A collector must not add or remove collectors while it runs, because that would change the
    // list being iterated here.
    for (GeometryCollector collect : Collectors()) collect(*this, out);
}

void NavMeshSurface::BuildNavMesh() {
    NavMeshGeometry geometry;
    CollectGeometry(geometry);
    const NavMeshBuildSettings settings = buildSettings();
    // No early return: the empty mesh still goes through to Publish and replaces the surface's
    // former one, so agents do not keep walking on outdated ground.
    if (geometry.empty())
        Log::Warning(
            "NavMeshSurface on '{}': no level geometry on layer mask {:#x} ({}); the navigation "
            "mesh is empty",
            gameObject()->path(), static_cast<unsigned>(layerMask),
            collectObjects == NavMeshCollectObjects::All ? "whole scene" : "this object's subtree");
    NavigationSystem& system = NavigationSystem::Get();
    data_ = system.cache().GetOrBuild(geometry, settings, &lastBuildCached_);
    // Tested only when there were triangles, so that a build without geometry is not reported
    // twice.
    if (!geometry.empty() && data_->empty())
        Log::Warning(
            "NavMeshSurface on '{}': {} triangles gave no walkable area for an agent of radius "
            "{} and height {}; the navigation mesh is empty",
            gameObject()->path(), geometry.triangleCount(), agentRadius, agentHeight);
    // A disabled surface just keeps the mesh in data_; OnEnable publishes it later.
    if (isActiveAndEnabled()) system.Publish(*this, data_);
}

void NavMeshSurface::RemoveData() {
    data_.reset();
    // Find, unlike Get, does not create a system, which matters when this runs during shutdown.
    if (NavigationSystem* system = NavigationSystem::Find()) system->Withdraw(*this);
}

void NavMeshSurface::OnEnable() {
    if (data_) NavigationSystem::Get().Publish(*this, data_);
}

void NavMeshSurface::OnDisable() {
    // data_ is left in place so that OnEnable can publish the same mesh again.
    if (NavigationSystem* system = NavigationSystem::Find()) system->Withdraw(*this);
}

void NavMeshSurface::AddGeometryCollector(GeometryCollector collector) {
    auto& list = Collectors();
    if (collector && std::find(list.begin(), list.end(), collector) == list.end())
        list.push_back(collector);
}

void NavMeshSurface::RemoveGeometryCollector(GeometryCollector collector) {
    std::erase(Collectors(), collector);
}

void NavMeshSurface::Start() {
    if (buildOnStart) BuildNavMesh();
}

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
    t.Field("agentRadius", &NavMeshSurface::agentRadius);
    t.Field("agentHeight", &NavMeshSurface::agentHeight);
    t.Field("agentClimb", &NavMeshSurface::agentClimb);
    t.Field("agentSlope", &NavMeshSurface::agentSlope);
    t.Field("voxelSize", &NavMeshSurface::voxelSize);
    t.Field("layerMask", &NavMeshSurface::layerMask);
    t.Field("collectObjects", &NavMeshSurface::collectObjects);
    t.Field("buildOnStart", &NavMeshSurface::buildOnStart);
    t.Method("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
    t.Method("RemoveData", &NavMeshSurface::RemoveData);
}

}  // namespace engine
