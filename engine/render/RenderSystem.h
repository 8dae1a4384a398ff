#pragma once
// RenderSystem: draws the frame through a RenderDevice, in the engine's Render phase.
//
// Per frame: every enabled renderer is prepared once (skin matrices, world bounds, its blob shadow
// on the surface below it, its sub-meshes merged into one draw where their materials allow — see
// MergedMaterials); then each enabled camera, in ascending depth, clears its viewport as its clear
// mode says and draws what its frustum and culling mask let through — opaque meshes front to
// back, then the blob shadows, then transparent meshes and particle systems back to front.
// Renderers seen by any camera read isVisible() == true until the next frame.
//
// Batching: whatever component made them, visible meshes of up to MeshBatch::kMaxMemberVertices
// vertices that share a material are drawn together as one world-space mesh (MeshBatch): every
// opaque one of a material in one draw, and transparent ones where they follow each other in the
// back-to-front order (so what shows through what is kept). Each camera keeps its batches from
// frame to frame; a batch is rebuilt only when its members, their placement or their meshes
// change. Skinned meshes are drawn one by one (their bones are per draw).
//
// Blob shadows: a soft dark ellipse under each enabled renderer that casts shadows, on the top of
// the highest shadow-receiving renderer beneath its centre (nothing beneath: no shadow), shifted
// along the light's direction and fading with the height above that surface. Receivers are found
// through a grid over the ground, so the cost grows with the casters, not casters times
// receivers; the grid is built again only when a receiver comes, goes or reaches other cells, or
// the ground plan changes (receivers moving within their cells leave it as it is). All of a
// camera's blobs are one mesh and one draw.
//
// Steady state allocates nothing: the per-frame lists keep their capacity, and room for the
// renderers of copies made ahead (RenderRegistry::setAside), so placing one (a cut's piece, its
// blood) grows no list, blob or batch.

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Mesh.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBatch.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;
class Renderer;

class RenderSystem : public EngineSystem {
public:
    struct FrameStats {
        int cameras = 0;
        int drawCalls = 0;
        int visibleRenderers = 0;
        int culledRenderers = 0;  // (renderer, camera) pairs left out
        int shadows = 0;
        int particleSystems = 0;
        /// Draws that combined several renderers, and the renderers they combined.
        int batches = 0;
        int batchedRenderers = 0;
        /// CPU time spent in Render (culling, sorting, issuing the draws).
        double cpuMilliseconds = 0;
    };

    explicit RenderSystem(std::unique_ptr<RenderDevice> device);
    ~RenderSystem() override;

    /// Early in every phase: window events before input is read; the 3D scene before overlays.
    int order() const override { return -100; }
    void BeforeUpdate() override;
    void Render() override;
    void EndOfFrame() override;

    RenderDevice& device() { return *device_; }
    const FrameStats& stats() const { return stats_; }
    /// False once the window was asked to close.
    bool windowOpen() const { return windowOpen_; }

private:
    struct Prepared {
        Renderer* renderer;
        const Mesh* mesh;
        Bounds bounds;
        const Matrix4x4* bones;  // the skin's own matrices (kept by the renderer until next frame)
        int boneCount;
        int layer;
        const Material* merged;  // all sub-meshes as one, with this material
        bool batchable;
    };
    // A blob as drawn: its quad's corners in world space (worked out once with the blob, for
    // every camera that draws it), its box for culling, its strength and its caster's layer.
    struct Blob {
        Vector3 corners[4];
        Bounds bounds;
        float alpha;
        int layer;
    };
    struct Item {
        const Mesh* mesh;
        int subMesh;
        const Material* material;
        const Matrix4x4* model;
        const Matrix4x4* bones;
        int boneCount;
        float sortKey;
        const Renderer* renderer;
        bool batchable;
        int firstMember;  // a batch's renderers in batchRenderers_
        int memberCount;
        int order;   // gathering order: ties in the sorts keep it, so frames are reproducible
        int at = 0;  // place in its list before a sort (see SortAsBefore)
    };
    // A camera's batch of one material; `run` tells apart the transparent runs of one material.
    struct BatchSlot {
        const Camera* camera;
        const Material* material;
        bool transparent;
        int run;
        int lastFrame;
        MeshBatch batch;
    };
    struct BlobMesh {
        const Camera* camera;
        int lastFrame;
        Mesh mesh;
    };

    void Prepare();
    void PrepareBlobs(const Vector3& lightDirection, float strength);
    void BuildReceiverGrid();
    void DrawCamera(Camera& camera, ViewSetup& view);
    void PrepareCreated();
    /// Brings the renderer's merged sub-meshes up to date (made on first use); true when they
    /// stand for its mesh.
    bool UpdateMerged(Renderer& r, const Mesh& mesh);
    /// UpdateMerged's work once something changed (made or merged again).
    bool RemakeMerged(Renderer& r, const Mesh& mesh);
    void MergeRuns(std::vector<Item>& items, const Camera& camera, bool transparent);
    BatchSlot& SlotFor(const Camera& camera, const Material* material, bool transparent, int run);
    void DrawBlobs(const Camera& camera, const Frustum& frustum);
    void DropUnusedCaches();
    void Issue(const Item& item, bool transparent, const Color& tint);

    std::unique_ptr<RenderDevice> device_;
    FrameStats stats_;
    bool windowOpen_ = true;
    int frame_ = 0;
    std::vector<Prepared> prepared_;
    std::vector<Matrix4x4> models_;
    std::vector<const Material*> slots_;
    std::vector<Blob> blobs_;
    std::vector<Item> opaque_, decals_, transparent_;
    std::vector<Camera*> cameras_;
    // Per camera, its frustum of the last frame (its stamp is kept while the planes are) and how
    // its sorts of the last frame arranged their lists (see SortAsBefore).
    struct CameraMemo {
        const Camera* camera;
        Frustum frustum;
        std::vector<int> sorted[4];  // opaque by material, opaque drawn, decals, transparent
    };
    std::vector<CameraMemo> cameraMemos_;
    std::vector<Item> sortScratch_;
    /// Sorts `items` by `less`, a full order (no two items tie). `before` holds, per place in
    /// last frame's sorted list, the place its item had before that sort: the list is first put
    /// in that arrangement and, when it is in order (the same items whose keys kept their ranks,
    /// as still scenery and crew at work keep them), kept, at the cost of one pass; otherwise it
    /// is sorted and `before` written anew. A full order has a single sorted arrangement, so both
    /// ways give the same list.
    template <class Less>
    void SortAsBefore(std::vector<Item>& items, std::vector<int>& before, Less less);
    std::vector<std::pair<const Mesh*, Bounds>> particles_;
    std::vector<const Material*> particleMaterials_;
    std::vector<std::unique_ptr<BatchSlot>> batchSlots_;
    std::vector<MeshBatch::Member> batchMembers_;
    std::vector<const Renderer*> batchRenderers_;
    std::vector<std::pair<const Material*, int>> runCounts_;
    // Per material, the room its batchable renderers set aside, seen or not: a batch (the sight
    // cones, the level's pieces) grows once for all of them, not each time one more comes into
    // view.
    struct BatchRoom {
        const Material* material;
        size_t members, vertices, indices;
        void Add(const BatchRoom& more) {
            members += more.members;
            vertices += more.vertices;
            indices += more.indices;
        }
    };
    // Draws the prepared renderers could make (one per sub-mesh).
    size_t preparedDraws_ = 0;
    // What the renderers of copies made ahead will bring once placed (RenderRegistry::setAside).
    struct SetAsideCount {
        size_t renderers = 0, draws = 0, particleSystems = 0;
    } setAside_;
    std::vector<const Renderer*> setAsideSeen_;  // the list setAside_ was counted from
    void CountSetAside();
    // The room of the frame's lists: the prepared draws and those set aside.
    size_t drawRoom_ = 0;
    std::vector<BatchRoom> batchRoom_;
    BatchRoom decalRoom_{nullptr, 0, 0, 0};  // every decal's room together
    // The dormant and set-aside renderers' room, counted again when their lists change.
    std::vector<BatchRoom> dormantRoom_;
    std::vector<Renderer*> dormantSeen_;
    static void AddRoom(std::vector<BatchRoom>& rooms, const BatchRoom& more);
    /// AddRoom for another material than the last entry's: found in the list, or added.
    static void AddRoomFound(std::vector<BatchRoom>& rooms, const BatchRoom& more);
    void NoteDormantRoom();
    void KeepDormantBatches(const Camera& camera);
    void NoteBatchRoom(const Mesh& mesh, int subMesh, const Material& material);
    std::vector<std::unique_ptr<BlobMesh>> blobMeshes_;
    std::vector<Vector3> blobPositions_;
    std::vector<Color> blobColors_;
    // The same for every frame, for as many blobs as there ever were: a blob's UVs and indices
    // depend on its place in the mesh only (see DrawBlobs). A camera's blob mesh holding as many
    // blobs as it draws keeps its own copy of them: only positions and colours are set again.
    std::vector<Vector2> blobUVs_;
    std::vector<std::uint32_t> blobIndices_;
    // Shadow receivers on a grid over the ground (see BuildReceiverGrid).
    struct ReceiverGrid {
        float x0 = 0, z0 = 0, cell = 1;
        int columns = 0, rows = 0;
        // Per receiver, in list order: what a caster compares, its ground rectangle and its top
        // (its box's min and max, worked out once a frame), and its place in prepared_. Kept
        // from frame to frame: a receiver whose surface is the same to the bit is still scenery.
        struct Surface {
            float x0, x1, z0, z1, top;
            int receiver;
        };
        std::vector<Surface> surfaces;
        // The lists below hold places in `surfaces`.
        std::vector<int> wide;       // receivers spanning many cells, checked by every caster
        std::vector<int> cellStart;  // per cell, its first entry in `entries` (one past: next)
        std::vector<int> entries;    // receivers by cell
        std::vector<int> cellFill;
        // Per receiver, as `surfaces`, the cells its rectangle spans: with the layout above and
        // the set-aside count its room was sized for, all the grid is built from.
        struct Span {
            int c0, c1, r0, r1;
            bool SameCells(const Span& o) const {
                return c0 == o.c0 && c1 == o.c1 && r0 == o.r0 && r1 == o.r1;
            }
        };
        std::vector<Span> spans;
        size_t setAside = 0;
        // The surfaces that changed this frame (places in `surfaces`).
        std::vector<int> moved;
        // The wide receivers (bit j: wide[j]) whose span of cells reaches each column and each
        // row, when there are at most 64: a caster over cell (column, row) looks only at those
        // in both, in list order. One whose rectangle is not finite (its span says nothing of
        // where it lies) is looked at everywhere. A caster inside a rectangle lies in one of the
        // cells that rectangle spans, so the others could not have been its ground.
        bool wideMasked = false;
        std::uint64_t wideEverywhere = 0;
        std::vector<std::uint64_t> wideByColumn, wideByRow;
    } grid_;
    Material blobMaterial_{"BlobShadow"};
    Material particleMaterial_{"Particle"};
    Matrix4x4 identity_;
    DrawCall issued_;  // Issue's call, filled anew for every draw
};

}  // namespace engine
