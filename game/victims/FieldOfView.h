#pragma once
// FieldOfView: a victim's sight. Two jobs on one component:
//   - a target search five times a second (a routine): every collider on targetMask within
//     viewRadius, strictly inside half of viewAngle from the forward direction (in 3D), with no
//     obstacle on the ray to its origin, is reported: the player (layer 7) once, for good; a body
//     (layer 10: a collider on a dead victim's object or on its ragdoll below it) once per victim
//     ID, so a piece and its parent count as one body;
//   - a vision cone drawn flat every frame while searching: a fan of horizontal rays against
//     obstacleMask, sharpened at obstacle edges by bisection, drawn with one of three shared
//     materials: searching, suspicious (a body was reported), detected (the player was seen).
// After the frame's updates the cone copies the neck's yaw, unless the player was seen.
//
// States: created → searching (Init / StartSearching: cone shown, first search 0.2 s later) ⇄
// paused (StopSearching: cone hidden, no search) → destroyed (DestroyView: for good).
//
// Events log: "body_found" {victim, body} (once per body for this field of view).
//
// Cost: the cone's mesh keeps its storage and the view points live in a buffer reserved once, so
// drawing allocates nothing per frame. A drawing's rays all start at the victim and end within
// viewRadius: the obstacles there are gathered once per drawing (NearbyRaycaster) and each ray is
// tested against those alone, with the hits Physics::Raycast gives. A drawing from the same
// placement and settings as the last one, among the same obstacles, would give the same cone: it
// is skipped (a worker at its station, a crew member between two turns).

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Mesh.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/NearbyRaycaster.h"
#include "engine/reflect/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

class Victim;

/// One ray of the cone: did it hit an obstacle, where it ended, how long it was, its world yaw.
struct ViewCastInfo {
    bool hit = false;
    engine::Vector3 point;
    float dst = 0.0f;
    float angle = 0.0f;
};

/// The two sides of an obstacle edge found by bisection (zero vectors when not found).
struct EdgeInfo {
    engine::Vector3 pointA;
    engine::Vector3 pointB;
};

class FieldOfView : public engine::Behaviour {
    ENGINE_TYPE(FieldOfView, engine::Behaviour)
public:
    /// Seconds between two target searches.
    static constexpr float kSearchDelay = 0.2f;
    /// Largest number of colliders one search considers.
    static constexpr int kMaxTargets = 64;

    // -- Set in the editor --
    float viewRadius = 0.0f;
    /// Full opening angle, degrees (0 to 360), centred on forward.
    float viewAngle = 0.0f;
    /// Searched layers; must hold 7 (player) and 10 (bodies).
    int targetMask = 0;
    /// Layers that block sight and cut the cone.
    int obstacleMask = 0;
    engine::Ref<engine::Material> searchMaterial;
    engine::Ref<engine::Material> suspectfulMaterial;
    engine::Ref<engine::Material> detectedMaterial;
    engine::Ref<Victim> victim;
    /// Neck bone whose yaw the cone copies.
    engine::Ref<engine::Transform> neckTransform;
    /// Rays per degree of viewAngle when drawing.
    float meshResolution = 0.0f;
    /// Bisection steps per edge.
    int edgeResolveIterations = 0;
    /// Hit-distance difference between neighbouring rays that counts as an edge.
    float edgeDstThreshold = 0.0f;
    engine::Ref<engine::MeshRenderer> viewMeshRenderer;
    engine::Ref<engine::MeshFilter> viewMeshFilter;

    // -- Run time --
    /// Transform of the object carrying viewMeshRenderer, found at creation.
    engine::Ref<engine::Transform> meshTransform;
    /// Made by Init, named "View Mesh", owned by viewMeshFilter.
    engine::Ref<engine::Mesh> viewMesh;
    engine::RoutineHandle findTargetsCoroutine;
    bool hasBeenInit = false;
    bool playerIsDetected = false;
    bool isCurrentlySearching = false;
    std::vector<int> bodiesIDAlreadyDiscovered;

    /// Once: makes the cone mesh, then StartSearching.
    void Init();
    /// Shows the cone and starts the periodic search (Init first when not yet done).
    void StartSearching();
    /// Hides the cone and stops the search.
    void StopSearching();
    /// Back to the searching look unless the player was seen.
    void StopBeingSuspectful();
    /// Stops everything for good (the victim died).
    void DestroyView();

    /// One cone ray at world yaw `globalAngle`.
    ViewCastInfo ViewCast(float globalAngle) const;
    /// Bisection between two rays that straddle an edge.
    EdgeInfo FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const;
    /// One search now (the routine calls it every kSearchDelay seconds).
    void FindVisibleTargets();
    /// Rebuilds the cone mesh now.
    void DrawFieldOfView();
    /// The cone's view points of the last drawing, in order of increasing yaw.
    const std::vector<engine::Vector3>& viewPoints() const { return viewPoints_; }

    static void Reflect(engine::TypeBuilder<FieldOfView>& t);

protected:
    void Awake() override;
    void LateUpdate() override;
    /// A copy made ahead (a cut's piece): its cone's mesh is made now with the room it draws in,
    /// so that the renderer keeps batch room for it before it is placed.
    void SetAsideStorage() override;

private:
    engine::Routine FindTargetsWithDelay(float delay);
    void DetectPlayer(engine::Transform* playerTransform);
    void DetectBody(engine::Transform* bodyTarget);
    void SetLook(engine::Material* material);
    /// Sizes the drawing buffers for the current settings (once, and again only if they grow).
    void ReserveBuffers();
    /// The cone's own mesh, given to viewMeshFilter (false when there is no filter).
    bool MakeViewMesh();
    /// ViewCast and FindEdge through `rays` (null: through Physics::Raycast).
    ViewCastInfo CastAt(float globalAngle, const engine::NearbyRaycaster* rays) const;
    EdgeInfo FindEdgeWith(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast,
                          const engine::NearbyRaycaster* rays) const;

    /// What the last drawing was made from: the same again gives the same cone.
    struct Drawn {
        engine::Matrix4x4 world;
        engine::Quaternion rotation;
        float viewAngle, meshResolution, viewRadius, edgeDstThreshold;
        int edgeResolveIterations;
        const engine::Mesh* mesh;
        std::uint64_t meshVersion;
    };
    Drawn DrawnNow() const;
    void WriteMesh(engine::Mesh& mesh);
    bool SameAsDrawn(const Drawn& now) const;

    std::vector<engine::Vector3> viewPoints_;
    // The obstacles of the last drawing and of this one, in turn.
    engine::NearbyRaycaster rays_[2];
    int lastRays_ = 0;
    bool drawnValid_ = false;
    Drawn drawn_{};
    std::vector<engine::Vector3> vertices_;
    std::vector<engine::Vector3> normals_;  // all up; only ever grows
    std::vector<std::uint32_t> triangles_;
    unsigned reported_ = 0;
};
