/*
 * Gives a victim its sight and draws it as a cone. StartSearching starts a routine that calls
 * FindVisibleTargets at intervals; it filters colliders by radius, angle and free line, and passes
 * players and bodies on to the victim. Apart from that, LateUpdate turns the cone with the neck
 * and DrawFieldOfView casts a fan of rays, refines the edges of obstacles and lets WriteMesh turn
 * the points into triangles. drawn_ and the two ray sets in rays_ remember the last drawing, so an
 * unchanged view is not drawn again. Both halves depend on isCurrentlySearching.
 */
#include "game/victims/FieldOfView.h"

#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "game/victims/Victim.h"

namespace {

enum Missing : unsigned { kRenderer = 1, kFilter = 2, kVictim = 4, kBodyVictim = 8 };

// Squared length below which a vector counts as the zero vector (the engine's vector equality).
constexpr float kZeroSqr = 9.99999944e-11f;

bool IsZero(const engine::Vector3& v) {
    return v.sqrMagnitude() < kZeroSqr;
}

// Yaw 0 points along +z and 90 along +x, so sine goes to x and cosine to z. A transform's y Euler
// angle can be passed in as it is.
engine::Vector3 DirFromYaw(float degrees) {
    const float a = degrees * engine::Mathf::Deg2Rad;
    return engine::Vector3(std::sin(a), 0.0f, std::cos(a));
}

// The box that holds a fan of horizontal rays of length `radius` from `origin`, with yaws from
// `from` to `to` degrees: the origin, both edges and the compass points between them. A fan of a
// full turn or more (or a broken one) gets the whole square.
void FanBounds(const engine::Vector3& origin, float radius, float from, float to,
               engine::Vector3& min, engine::Vector3& max) {
    const engine::Vector3 reach(radius, 0.0f, radius);
    min = origin - reach;
    max = origin + reach;
    // The comparison is negated so that a NaN width, which fails every comparison, also returns
    // the whole square. An infinite start is refused because the loop below could not step away
    // from it.
    if (!(to - from < 360.0f) || !std::isfinite(from)) return;
    min = max = origin;
    auto add = [&](float yaw) {
        const engine::Vector3 p = origin + DirFromYaw(yaw) * radius;
        min = engine::Vector3::Min(min, p);
        max = engine::Vector3::Max(max, p);
    };
    add(from);
    add(to);
    // A fan bulges past its edges where it crosses an axis. From 30 to 120 degrees the edges reach
    // only 0.5 and 0.87 of the radius along x; the loop starts at ceil(30 / 90) * 90 = 90 and adds
    // the point at the full radius.
    for (float k = std::ceil(from / 90.0f) * 90.0f; k < to; k += 90.0f) add(k);
}

}  // namespace

void FieldOfView::Reflect(engine::TypeBuilder<FieldOfView>& t) {
    t.Field("viewRadius", &FieldOfView::viewRadius);
    t.Field("viewAngle", &FieldOfView::viewAngle);
    t.Field("targetMask", &FieldOfView::targetMask);
    t.Field("obstacleMask", &FieldOfView::obstacleMask);
    t.Field("searchMaterial", &FieldOfView::searchMaterial);
    t.Field("suspectfulMaterial", &FieldOfView::suspectfulMaterial);
    t.Field("detectedMaterial", &FieldOfView::detectedMaterial);
    t.Field("victim", &FieldOfView::victim);
    t.Field("neckTransform", &FieldOfView::neckTransform);
    t.Field("meshResolution", &FieldOfView::meshResolution);
    t.Field("edgeResolveIterations", &FieldOfView::edgeResolveIterations);
    t.Field("edgeDstThreshold", &FieldOfView::edgeDstThreshold);
    t.Field("viewMeshRenderer", &FieldOfView::viewMeshRenderer);
    t.Field("viewMeshFilter", &FieldOfView::viewMeshFilter);
    constexpr auto kShown = engine::FieldFlags::Shown;
    t.Field("hasBeenInit", &FieldOfView::hasBeenInit, kShown);
    t.Field("playerIsDetected", &FieldOfView::playerIsDetected, kShown);
    t.Field("isCurrentlySearching", &FieldOfView::isCurrentlySearching, kShown);
    t.Field("bodiesIDAlreadyDiscovered", &FieldOfView::bodiesIDAlreadyDiscovered, kShown);
    t.Method("Init", &FieldOfView::Init);
    t.Method("StartSearching", &FieldOfView::StartSearching);
    t.Method("StopSearching", &FieldOfView::StopSearching);
    t.Method("StopBeingSuspectful", &FieldOfView::StopBeingSuspectful);
    t.Method("DestroyView", &FieldOfView::DestroyView);
}

void FieldOfView::Awake() {
    // Without a renderer this stays null, and the steps that turn the cone are skipped.
    if (engine::MeshRenderer* r = viewMeshRenderer.get()) meshTransform = r->transform();
}

void FieldOfView::Init() {
    if (hasBeenInit) return;
    // Set before StartSearching is called below, which calls Init while this is false; the two
    // would otherwise call each other without end.
    hasBeenInit = true;
    // A copy made ahead has its mesh already (SetAsideStorage).
    const bool drawn = viewMesh.get() || MakeViewMesh();
    if (!drawn && !(reported_ & kFilter)) {
        reported_ |= kFilter;
        engine::Log::Error("FieldOfView on '{}': no viewMeshFilter set; the cone is not drawn",
                           gameObject()->path());
    }
    ReserveBuffers();
    StartSearching();
}

// The filter takes ownership of the mesh and viewMesh only refers to it. Without a filter there is
// no mesh, and the search still runs.
bool FieldOfView::MakeViewMesh() {
    engine::MeshFilter* filter = viewMeshFilter.get();
    if (!filter) return false;
    auto mesh = std::make_unique<engine::Mesh>();
    mesh->SetName("View Mesh");
    mesh->MarkDynamic();
    viewMesh = filter->SetOwnedMesh(std::move(mesh));
    return true;
}

void FieldOfView::SetAsideStorage() {
    // Makes the mesh and buffers ahead of Init, which then finds viewMesh set and does not make a
    // second one.
    if (viewMesh.get() || !MakeViewMesh()) return;
    ReserveBuffers();
}

void FieldOfView::ReserveBuffers() {
    // A negative product would become a huge size, hence the floor at 0. An angle of 90 at
    // resolution 0.5 gives 45 steps, so 46 rays, room for 138 points, 139 vertices with the tip of
    // the fan, and 414 triangle indices.
    const int steps = std::max(0, engine::Mathf::RoundToInt(viewAngle * meshResolution));
    // Every ray adds its own point and, at an edge, up to two more.
    const size_t points = size_t(steps + 1) * 3;
    viewPoints_.reserve(points);
    vertices_.reserve(points + 1);
    normals_.reserve(points + 1);
    triangles_.reserve(points * 3);
    if (engine::Mesh* mesh = viewMesh.get()) mesh->Reserve(points + 1, points * 3);
}

void FieldOfView::StartSearching() {
    if (isCurrentlySearching) return;
    if (!hasBeenInit) {
        Init();  // starts the search itself
        return;
    }
    if (engine::MeshRenderer* r = viewMeshRenderer.get()) {
        r->gameObject()->SetActive(true);
    } else if (!(reported_ & kRenderer)) {
        reported_ |= kRenderer;
        engine::Log::Error("FieldOfView on '{}': no viewMeshRenderer set; the cone is not shown",
                           gameObject()->path());
    }
    isCurrentlySearching = true;
    if (gameObject()->activeInHierarchy())
        findTargetsCoroutine = StartCoroutine(FindTargetsWithDelay(kSearchDelay));
}

// What has been seen is kept: after a later StartSearching, a body already in
// bodiesIDAlreadyDiscovered is not reported again.
void FieldOfView::StopSearching() {
    if (!isCurrentlySearching) return;
    isCurrentlySearching = false;
    if (findTargetsCoroutine) {
        StopCoroutine(findTargetsCoroutine);
        findTargetsCoroutine = {};
    }
    if (engine::MeshRenderer* r = viewMeshRenderer.get()) r->gameObject()->SetActive(false);
}

// Ends both halves of the work: the routine is stopped here, and disabling the component ends the
// drawing done from LateUpdate.
void FieldOfView::DestroyView() {
    if (findTargetsCoroutine) {
        StopCoroutine(findTargetsCoroutine);
        findTargetsCoroutine = {};
    }
    if (engine::MeshFilter* filter = viewMeshFilter.get()) filter->gameObject()->SetActive(false);
    SetEnabled(false);
}

void FieldOfView::StopBeingSuspectful() {
    // A detected player outranks suspicion, so the detected look stays.
    if (!playerIsDetected) SetLook(searchMaterial.get());
}

engine::Routine FieldOfView::FindTargetsWithDelay(float delay) {
    while (true) {
        // The wait comes first, so nothing is seen in the first `delay` seconds after a search
        // starts.
        co_await engine::WaitForSeconds(delay);
        FindVisibleTargets();
    }
}

void FieldOfView::FindVisibleTargets() {
    // A fixed array on the stack spares an allocation on every pass; a single pass looks at no
    // more than kMaxTargets colliders.
    std::array<engine::Collider*, kMaxTargets> found{};
    const engine::Vector3 p = transform()->position();
    const engine::Vector3 forward = transform()->forward();
    const int count = engine::Physics::OverlapSphereNonAlloc(p, viewRadius, found, targetMask);
    for (int i = 0; i < count; ++i) {
        engine::Transform* target = found[size_t(i)]->transform();
        const engine::Vector3 toTarget = target->position() - p;
        const engine::Vector3 d = toTarget.normalized();
        // viewAngle is the full width, so 90 lets through targets less than 45 degrees off forward
        // on either side. The negated test also skips a NaN angle.
        if (!(engine::Vector3::Angle(forward, d) < viewAngle * 0.5f)) continue;
        // The ray ends at the target's position, so an obstacle behind the target does not hide
        // it.
        if (engine::Physics::Raycast(p, d, toTarget.magnitude(), obstacleMask)) continue;
        const int layer = target->gameObject()->layer();
        if (layer == Victim::kPlayerLayer)
            DetectPlayer(target);
        else if (layer == Victim::kDeadLayer)
            DetectBody(target);
    }
}

void FieldOfView::DetectPlayer(engine::Transform* playerTransform) {
    // The search goes on after a detection, so this keeps the victim from being told again on
    // later passes.
    if (playerIsDetected) return;
    playerIsDetected = true;
    SetLook(detectedMaterial.get());
    // LateUpdate stops following the neck once the player is detected. The reset lines the cone up
    // with its parent instead of leaving it at the neck's last yaw.
    if (engine::Transform* m = meshTransform.get())
        m->SetLocalRotation(engine::Quaternion::identity());
    if (Victim* v = victim.get()) {
        v->DetectPlayer(playerTransform);
    } else if (!(reported_ & kVictim)) {
        reported_ |= kVictim;
        engine::Log::Error("FieldOfView on '{}': no victim set; what it sees is not reported",
                           gameObject()->path());
    }
}

void FieldOfView::DetectBody(engine::Transform* bodyTarget) {
    // A collider on a body's bone reports the body it belongs to.
    const Victim* body = bodyTarget->gameObject()->GetComponentInParent<Victim>();
    if (!body) {
        if (!(reported_ & kBodyVictim)) {
            reported_ |= kBodyVictim;
            engine::Log::Warning(
                "FieldOfView on '{}': '{}' is on the dead layer but is no victim; "
                "it is ignored",
                gameObject()->path(), bodyTarget->gameObject()->path());
        }
        return;
    }
    const int id = body->GetID();
    // A body can have several colliders in view in one pass. With ten bones of body 7, the first
    // stores the 7 and the other nine return here.
    for (int seen : bodiesIDAlreadyDiscovered)
        if (seen == id) return;
    bodiesIDAlreadyDiscovered.push_back(id);
    Victim* own = victim.get();
    engine::EventLog::Write("body_found", {{"victim", own ? own->GetID() : -1}, {"body", id}});
    // The victim gets the transform of the body as a whole, not the bone that was seen. The id is
    // already stored, so the body is not offered again even if the victim ignores it.
    if (own) own->DetectBody(body->transform());
    SetLook(suspectfulMaterial.get());
}

void FieldOfView::SetLook(engine::Material* material) {
    engine::MeshRenderer* r = viewMeshRenderer.get();
    // A material that is not set leaves the present look in place.
    if (r && material) r->SetSharedMaterial(material);
}

void FieldOfView::LateUpdate() {
    if (!playerIsDetected) {
        engine::Transform* m = meshTransform.get();
        const engine::Transform* neck = neckTransform.get();
        if (m && neck) {
            const engine::Vector3 e = m->eulerAngles();
            // Only the yaw is taken from the neck; its nodding and tilting would otherwise tip the
            // cone out of the horizontal.
            m->SetEulerAngles(engine::Vector3(e.x, neck->eulerAngles().y, e.z));
        }
    }
    if (isCurrentlySearching) DrawFieldOfView();
}

// Casts against the physics scene itself. DrawFieldOfView calls CastAt with its gathered obstacles
// instead.
ViewCastInfo FieldOfView::ViewCast(float globalAngle) const {
    return CastAt(globalAngle, nullptr);
}

EdgeInfo FieldOfView::FindEdge(const ViewCastInfo& minViewCast,
                               const ViewCastInfo& maxViewCast) const {
    return FindEdgeWith(minViewCast, maxViewCast, nullptr);
}

// When `rays` is given, it must have been gathered with obstacleMask for a box that holds this
// ray; an obstacle outside that box would be missed.
ViewCastInfo FieldOfView::CastAt(float globalAngle, const engine::NearbyRaycaster* rays) const {
    const engine::Vector3 dir = DirFromYaw(globalAngle);
    const engine::Vector3 origin = transform()->position();
    engine::RaycastHit hit;
    const bool hitSomething =
        rays ? rays->Raycast(origin, dir, hit, viewRadius)
             : engine::Physics::Raycast(origin, dir, hit, viewRadius, obstacleMask);
    if (hitSomething) return {true, hit.point, hit.distance, globalAngle};
    // A miss still yields a point, at the full radius, so the open parts of the cone get their
    // outer rim.
    return {false, origin + dir * viewRadius, viewRadius, globalAngle};
}

// Narrows down by halving where the view changes between two neighbouring rays. With a hit at 10
// degrees and a miss at 12, a hit at 11 moves the lower bound there and a miss at 11.5 the upper
// one: two passes leave 0.5 degrees of the 2.
EdgeInfo FieldOfView::FindEdgeWith(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast,
                                   const engine::NearbyRaycaster* rays) const {
    float minAngle = minViewCast.angle, maxAngle = maxViewCast.angle;
    // Zero stands for a bound that has not moved. The caller leaves such a point out, since the
    // ray on that side adds its own.
    engine::Vector3 minPoint = engine::Vector3::zero(), maxPoint = engine::Vector3::zero();
    for (int i = 0; i < edgeResolveIterations; ++i) {
        const float angle = (minAngle + maxAngle) * 0.5f;
        const ViewCastInfo c = CastAt(angle, rays);
        // Against the ray passed in, not the moving bound: the side the bisection keeps is the
        // one that looks like where it started.
        const bool exceeded = std::fabs(minViewCast.dst - c.dst) > edgeDstThreshold;
        if (c.hit == minViewCast.hit && !exceeded) {
            minAngle = angle;
            minPoint = c.point;
        } else {
            maxAngle = angle;
            maxPoint = c.point;
        }
    }
    return {minPoint, maxPoint};
}

FieldOfView::Drawn FieldOfView::DrawnNow() const {
    const engine::Mesh* mesh = viewMesh.get();
    return {transform()->localToWorldMatrix(),
            transform()->rotation(),
            viewAngle,
            meshResolution,
            viewRadius,
            edgeDstThreshold,
            edgeResolveIterations,
            mesh,
            mesh ? mesh->version() : 0};
}

// Compares the bytes, so any change in a float, even from 0 to -0, leads to a new drawing, while
// an unchanged NaN counts as equal. A new setting that affects the cone has to be added to Drawn
// and to this test, or changing it could leave the old cone on show.
bool FieldOfView::SameAsDrawn(const Drawn& now) const {
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const Drawn& d = drawn_;
    return drawnValid_ && same(d.world.m, now.world.m) && same(d.rotation, now.rotation) &&
           same(d.viewAngle, now.viewAngle) && same(d.meshResolution, now.meshResolution) &&
           same(d.viewRadius, now.viewRadius) && same(d.edgeDstThreshold, now.edgeDstThreshold) &&
           d.edgeResolveIterations == now.edgeResolveIterations && d.mesh == now.mesh &&
           d.meshVersion == now.meshVersion;
}

void FieldOfView::DrawFieldOfView() {
    engine::Mesh* mesh = viewMesh.get();
    const int stepCount = engine::Mathf::RoundToInt(viewAngle * meshResolution);
    if (stepCount < 1) {
        // No ray to cast (no angle or no resolution): an empty cone rather than a division by 0.
        viewPoints_.clear();
        // The mesh no longer holds the last cone, so the next drawing must be neither skipped nor
        // limited to moving vertices.
        drawnValid_ = false;
        if (mesh) mesh->Clear();
        return;
    }
    // Catches an angle or resolution raised since the buffers were reserved.
    if (viewPoints_.capacity() < size_t(stepCount + 1) * 3) ReserveBuffers();
    // Dividing by the rounded count puts the last ray exactly on the far edge: 44 degrees at
    // resolution 0.1 round to 4 steps of 11, so five rays run from -22 to +22 around forward.
    const float stepAngleSize = viewAngle / float(stepCount);
    const float firstAngle = transform()->eulerAngles().y + viewAngle * -0.5f;
    // Every ray is horizontal, no longer than viewRadius and within the cone's angle: the box
    // around that fan at the victim's height holds all they can meet.
    const engine::Vector3 origin = transform()->position();
    engine::Vector3 fanMin, fanMax;
    FanBounds(origin, viewRadius, firstAngle, firstAngle + viewAngle, fanMin, fanMax);
    // Fills the set that the last drawing did not use, so both can be compared. The index changes
    // over only when a new cone is drawn; after a skipped frame the same spare set is filled
    // again.
    engine::NearbyRaycaster& rays = rays_[1 - lastRays_];
    rays.Gather(fanMin, fanMax, obstacleMask);
    const Drawn now = DrawnNow();
    // Every ray of the last drawing was answered by obstacles that are all still there, as they
    // were: the same placement gives the same cone, which the mesh still holds.
    const engine::NearbyRaycaster& last = rays_[lastRays_];
    if (SameAsDrawn(now) && last.answeredAll() && rays.SameAs(last)) return;
    lastRays_ = 1 - lastRays_;
    viewPoints_.clear();
    ViewCastInfo old;
    for (int i = 0; i <= stepCount; ++i) {
        const ViewCastInfo cast = CastAt(stepAngleSize * float(i) + firstAngle, &rays);
        if (i > 0) {
            const bool edgeDstExceeded = std::fabs(old.dst - cast.dst) > edgeDstThreshold;
            // An edge lies between two rays if one hits and the other misses, or if both hit at
            // clearly different depths. With a threshold of 0.5, distances of 3.0 and 3.2 pass as
            // one surface, while 3.0 and 6.0 are two.
            if (old.hit != cast.hit || (old.hit && cast.hit && edgeDstExceeded)) {
                const EdgeInfo edge = FindEdgeWith(old, cast, &rays);
                // Lower edge point, upper edge point, then the ray's own: the list stays in order
                // of yaw, which the triangles in WriteMesh rely on.
                if (!IsZero(edge.pointA)) viewPoints_.push_back(edge.pointA);
                if (!IsZero(edge.pointB)) viewPoints_.push_back(edge.pointB);
            }
        }
        viewPoints_.push_back(cast.point);
        old = cast;
    }
    if (mesh) WriteMesh(*mesh);
    // The placement and settings are those read above; only the mesh moved on.
    drawn_ = now;
    // Read again because writing the mesh changed its version; with the one in `now`, the next
    // frame would not match and would draw again for nothing.
    drawn_.meshVersion = mesh ? mesh->version() : 0;
    drawnValid_ = true;
}

void FieldOfView::WriteMesh(engine::Mesh& mesh) {
    const engine::Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    const size_t n = viewPoints_.size();
    vertices_.clear();
    // Vertex 0 is the tip of the fan, at the origin of this object's local space; the view points
    // follow from index 1.
    vertices_.push_back(engine::Vector3::zero());
    for (const engine::Vector3& p : viewPoints_) vertices_.push_back(toLocal.MultiplyPoint3x4(p));
    // The fan's triangles and normals follow from its number of points alone: while the mesh
    // holds what the last drawing wrote and that number stays, only the points move.
    const bool sameFan = drawnValid_ && drawn_.mesh == &mesh &&
                         drawn_.meshVersion == mesh.version() &&
                         mesh.vertices().size() == vertices_.size();
    if (sameFan) {
        // After the swap vertices_ no longer holds this drawing's points; the next call clears it
        // before filling it.
        mesh.SwapVertices(vertices_);
        return;
    }
    triangles_.clear();
    // Four points give the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4). Written as j + 2 <= n
    // because n is unsigned and n - 2 would wrap round to a huge number for an empty list.
    for (size_t j = 0; j + 2 <= n; ++j) {
        triangles_.push_back(0);
        triangles_.push_back(std::uint32_t(j + 1));
        triangles_.push_back(std::uint32_t(j + 2));
    }
    // The fan is flat in the victim's floor plane and winds clockwise seen from above: every
    // normal is up, and working them out from the triangles would cost more than the rays.
    normals_.resize(vertices_.size(), engine::Vector3::up());
    // Cleared first, and the vertices set before the triangles, so that no index points past the
    // end of a vertex list shorter than the last one.
    mesh.Clear();
    mesh.SetVertices(vertices_);
    mesh.SetNormals(normals_);
    mesh.SetTriangles(triangles_);
}
