#pragma once
// RenderSystem: draws the frame through a RenderDevice, in the engine's Render phase.
//
// Per frame: every enabled renderer is prepared once (skin matrices, world bounds, its blob shadow
// on the surface below it); then each enabled camera, in ascending depth, clears its viewport as
// its clear mode says and draws what its frustum and culling mask let through — opaque sub-meshes
// grouped by material and front to back, then blob shadows, then transparent sub-meshes and
// particle systems back to front. Renderers seen by any camera read isVisible() == true until the
// next frame.
//
// Blob shadows: a soft dark ellipse under each enabled renderer that casts shadows, on the top of
// the highest shadow-receiving renderer beneath its centre (nothing beneath: no shadow), shifted
// along the light's direction and fading with the height above that surface.
//
// Steady state allocates nothing: the per-frame lists keep their capacity.

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Mesh.h"
#include "engine/render/Material.h"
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
        int boneOffset;
        int boneCount;
        int layer;
    };
    struct Blob {
        Matrix4x4 model;
        Bounds bounds;
        float alpha;
        int layer;
    };
    struct Item {
        const Mesh* mesh;
        int subMesh;
        const Material* material;
        const Matrix4x4* model;
        int boneOffset;
        int boneCount;
        float sortKey;
        const Renderer* renderer;
    };

    void Prepare();
    void PrepareBlobs(const Vector3& lightDirection, float strength);
    void DrawCamera(Camera& camera, ViewSetup& view);
    void Issue(const Item& item, bool transparent, const Color& tint);

    std::unique_ptr<RenderDevice> device_;
    FrameStats stats_;
    bool windowOpen_ = true;
    std::vector<Prepared> prepared_;
    std::vector<Matrix4x4> models_;
    std::vector<Matrix4x4> bones_;
    std::vector<Matrix4x4> skinScratch_;
    std::vector<Blob> blobs_;
    std::vector<Item> opaque_, transparent_;
    std::vector<Camera*> cameras_;
    std::vector<std::pair<const Mesh*, Bounds>> particles_;
    std::vector<const Material*> particleMaterials_;
    Mesh blobQuad_;
    Material blobMaterial_{"BlobShadow"};
    Material particleMaterial_{"Particle"};
    Matrix4x4 identity_;
};

}  // namespace engine
