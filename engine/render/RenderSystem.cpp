/*
 * Turns the registered components into draw calls, once per frame. Render runs Prepare, then
 * PrepareBlobs if the main light has shadows, then DrawCamera for each active camera, and Issue
 * passes each chosen item to the device. The per-frame vectors are shared state: items and draw
 * calls point into models_, bones_ and blobs_, so these must be complete before the first camera
 * draws and unchanged until the last one is done. BeforeUpdate polls the window, and EndOfFrame
 * ends the device frame that Render began.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

namespace {

// Skybox clears to this: there is no sky material, and a plain sky tone reads better than black.
constexpr Color kSkyColor{0.47f, 0.62f, 0.80f, 1};
// Lower than this above the surface, a blob is at full strength; it fades out by kBlobFadeHeight.
constexpr float kBlobFadeHeight = 3.0f;

}  // namespace

// The device must not be null, as its size is read at once. Screen is set here so that code
// running before the first Render already has the real dimensions.
RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) : device_(std::move(device)) {
    Screen::SetSize(device_->width(), device_->height());
    // A unit quad on the XZ plane; the blob shader fades it radially by its uv.
    const Vector3 corners[4] = {
        {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
    const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The two triangles share the diagonal from corner 0 to corner 2. The blob material turns
    // culling off, so their winding does not matter.
    const std::uint32_t tri[6] = {0, 1, 2, 0, 2, 3};
    blobQuad_.SetName("Blob Shadow");
    blobQuad_.SetVertices(corners);
    blobQuad_.SetUVs(uv);
    blobQuad_.SetTriangles(tri);
    blobMaterial_.SetName("Blob Shadow");
    blobMaterial_.renderQueue = RenderQueue::Transparent;
    blobMaterial_.cull = CullMode::Off;
    particleMaterial_.SetName("Default-Particle");
    particleMaterial_.renderQueue = RenderQueue::Transparent;
    particleMaterial_.cull = CullMode::Off;
    particleMaterial_.SetColor("_Color", Color::white());
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::BeforeUpdate() {
    // PollEvents stands first so that it still runs after a close request; the && then keeps
    // windowOpen_ false for good.
    windowOpen_ = device_->PollEvents() && windowOpen_;
}

// Fills prepared_ and models_ in step: entry i of one belongs to entry i of the other, and
// DrawCamera relies on that. Every path that reaches the final push_back must therefore add
// exactly one matrix.
void RenderSystem::Prepare() {
    prepared_.clear();
    models_.clear();
    bones_.clear();
    for (Renderer* r : RenderRegistry::renderers()) {
        // Reset before the skip below, so a renderer that has lost its mesh does not keep last
        // frame's answer.
        r->visible_ = false;
        const Mesh* mesh = r->drawnMesh();
        if (!mesh || !r->isActiveAndEnabled()) continue;
        // A bone offset of -1 marks an unskinned mesh, for which Issue passes no bones.
        Prepared p{r, mesh, {}, -1, 0, r->gameObject()->layer()};
        if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r);
            skinned && !skinned->bones.empty()) {
            skinned->ComputeSkinMatrices(skinScratch_);
            // Taken before the append: with 20 matrices already stored, a skeleton of 30 gets
            // offset 20 and count 30. It is an index and not a pointer because later inserts may
            // reallocate bones_.
            p.boneOffset = int(bones_.size());
            p.boneCount = int(skinScratch_.size());
            bones_.insert(bones_.end(), skinScratch_.begin(), skinScratch_.end());
            p.bounds = skinned->BoundsFor(skinScratch_);
            models_.push_back(Matrix4x4::identity());  // skinned vertices are in world space
        } else {
            p.bounds = r->bounds();
            models_.push_back(r->transform()->localToWorldMatrix());
        }
        prepared_.push_back(p);
    }
    particles_.clear();
    particleMaterials_.clear();
    for (ParticleSystem* ps : RenderRegistry::particleSystems()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        const Mesh& mesh = ps->BuildMesh();
        Bounds b = mesh.bounds();
        // Pads the box in proportion to the particle size; fabs keeps a negative size from
        // shrinking it.
        b.Expand(std::fabs(ps->startSize) * 1.5f);
        // Only the mesh's address is kept, so the mesh must stay in place until the last camera
        // has drawn. particleMaterials_ runs parallel to this list.
        particles_.emplace_back(&mesh, b);
        particleMaterials_.push_back(ps->material ? ps->material.get() : &particleMaterial_);
    }
}

// Works on bounding boxes alone, a box's top standing for its surface, and compares each caster
// with the whole list, so the cost grows with the square of the renderer count.
void RenderSystem::PrepareBlobs(const Vector3& lightDirection, float strength) {
    blobs_.clear();
    for (const Prepared& caster : prepared_) {
        if (!caster.renderer->castShadows) continue;
        const Bounds& cb = caster.bounds;
        const Vector3 c = cb.center;
        const float bottom = cb.min().y;
        // The highest receiving surface under the caster's centre and below its middle (a foot
        // sunk a little into the floor still finds the floor).
        float ground = -INFINITY;
        for (const Prepared& receiver : prepared_) {
            if (&receiver == &caster || !receiver.renderer->receiveShadows) continue;
            const Bounds& rb = receiver.bounds;
            const float top = rb.max().y;
            // Keeps the highest top that is not above the caster's middle. For a caster centred at
            // y 1 over tops at 0, 0.5 and 2, the 2 is rejected and ground ends at 0.5.
            if (top > c.y || top <= ground) continue;
            if (c.x < rb.min().x || c.x > rb.max().x || c.z < rb.min().z || c.z > rb.max().z)
                continue;
            ground = top;
        }
        if (ground == -INFINITY) continue;
        // A caster sunk into the surface would give a negative height, hence the clamp. The fade
        // is linear: a bottom 0.75 above the ground gives 1 - 0.75 / 3 = 0.75, and from 3 upwards
        // no blob is made.
        const float height = std::max(0.0f, bottom - ground);
        const float fade = 1.0f - std::min(1.0f, height / kBlobFadeHeight);
        if (fade <= 0) continue;
        // Slanted light moves the shadow away from the light, by the height of the caster's middle.
        Vector3 centre(c.x, ground + 0.01f, c.z);
        // A light near the horizontal would divide by almost zero and throw the blob far away, so
        // only a clearly downward one shifts it. Direction (0.6, -0.8, 0) with a lift of 1 moves
        // it 0.6 / 0.8 * 0.5 = 0.375 along x.
        if (lightDirection.y < -0.2f) {
            const float lift = c.y - ground;
            centre.x += lightDirection.x / -lightDirection.y * lift * 0.5f;
            centre.z += lightDirection.z / -lightDirection.y * lift * 0.5f;
        }
        // Extents are half sizes, so 2.6 makes the blob 1.3 times as wide as the box. The floor of
        // 0.05 leaves even a very thin caster a blob 0.13 wide.
        const Vector3 size(std::max(cb.extents.x, 0.05f) * 2.6f, 1,
                           std::max(cb.extents.z, 0.05f) * 2.6f);
        Blob blob;
        blob.model = Matrix4x4::TRS(centre, Quaternion::identity(), size);
        blob.bounds = Bounds(centre, Vector3(size.x, 0.02f, size.z));
        blob.alpha = strength * fade;
        blob.layer = caster.layer;
        blobs_.push_back(blob);
    }
}

void RenderSystem::Render() {
    const auto start = std::chrono::steady_clock::now();
    stats_ = FrameStats();
    // Read again each frame, so that Screen follows a change of the device's size before anything
    // is prepared or drawn.
    Screen::SetSize(device_->width(), device_->height());
    device_->BeginFrame();
    Prepare();

    ViewSetup view;
    const Light* light = Light::main();
    if (light) {
        view.lightDirection = light->transform()->forward().normalized();
        view.lightColor = light->color * light->intensity;
        view.ambient = light->ambientColor;
    } else {
        // With no light, a grey one shines straight down and no blobs are made.
        view.lightDirection = Vector3(0, -1, 0);
        view.lightColor = Color(0.6f, 0.6f, 0.6f, 1);
        view.ambient = Color(0.5f, 0.5f, 0.55f, 1);
    }
    // The else branch matters: without it, blobs from the last frame with shadows would be drawn
    // again.
    if (light && light->shadows != LightShadows::None)
        PrepareBlobs(view.lightDirection, std::clamp(light->shadowStrength, 0.0f, 1.0f));
    else
        blobs_.clear();
    stats_.shadows = int(blobs_.size());

    // Ascending depth; equal depths keep enabling order (insertion sort: few cameras, no
    // allocation).
    cameras_.assign(RenderRegistry::cameras().begin(), RenderRegistry::cameras().end());
    // Sorts the copy, leaving the registry's enabling order intact to settle ties next frame. Only
    // a strictly greater depth is passed: 1, 0, 0 becomes 0, 0, 1 and the two zeros never swap.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j - 1]->depth > cameras_[j]->depth; --j)
            std::swap(cameras_[j - 1], cameras_[j]);
    for (Camera* camera : cameras_) {
        if (!camera->isActiveAndEnabled()) continue;
        DrawCamera(*camera, view);
        ++stats_.cameras;
    }
    // Counted after all cameras, so a renderer seen by two of them counts once here, though its
    // draws count twice.
    for (const Prepared& p : prepared_) stats_.visibleRenderers += p.renderer->visible_ ? 1 : 0;
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RenderSystem::EndOfFrame() {
    device_->EndFrame();
}

void RenderSystem::Issue(const Item& item, bool transparent, const Color& tint) {
    DrawCall call;
    call.mesh = item.mesh;
    call.subMesh = item.subMesh;
    call.material = item.material;
    call.model = *item.model;
    // The address is taken only now, when Prepare has finished growing bones_.
    call.bones = item.boneOffset >= 0 ? &bones_[size_t(item.boneOffset)] : nullptr;
    call.boneCount = item.boneCount;
    call.transparent = transparent;
    call.tint = tint;
    call.renderer = item.renderer;
    device_->Draw(call);
    ++stats_.drawCalls;
}

// The view arrives with its light fields set by Render. Only the camera's fields are overwritten
// here, so one ViewSetup serves all cameras in turn.
void RenderSystem::DrawCamera(Camera& camera, ViewSetup& view) {
    const Rect r = camera.pixelRect();
    view.x = int(std::lround(r.x));
    view.y = int(std::lround(r.y));
    view.width = int(std::lround(r.width));
    view.height = int(std::lround(r.height));
    view.clearColor = camera.clearFlags == CameraClearFlags::Skybox ||
                      camera.clearFlags == CameraClearFlags::SolidColor;
    // A mode that keeps the colour but clears the depth lets this camera draw over the earlier
    // picture without being hidden by it.
    view.clearDepth = camera.clearFlags != CameraClearFlags::Nothing;
    view.color =
        camera.clearFlags == CameraClearFlags::SolidColor ? camera.backgroundColor : kSkyColor;
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    // The projection stands on the left because points are multiplied from the right and must pass
    // through the view matrix first.
    view.viewProjection = view.projection * view.view;
    const Transform* ct = camera.transform();
    view.cameraPosition = ct->position();
    view.cameraRight = ct->right();
    view.cameraUp = ct->up();
    device_->BeginView(view);

    const Frustum frustum = Frustum::FromMatrix(view.viewProjection);
    const Vector3 eye = view.cameraPosition;
    const Vector3 forward = ct->forward();
    opaque_.clear();
    transparent_.clear();
    for (size_t i = 0; i < prepared_.size(); ++i) {
        const Prepared& p = prepared_[i];
        // The layer is a bit position: layer 3 tests the mask's bit of value 8.
        if ((camera.cullingMask & (1 << p.layer)) == 0 || !frustum.Intersects(p.bounds)) {
            ++stats_.culledRenderers;
            continue;
        }
        // Cameras only ever set this flag, so one that misses the renderer cannot undo what
        // another saw.
        p.renderer->visible_ = true;
        // This is distance along the view direction, not in a straight line: a centre at (3, 0, 4)
        // from an eye looking along z gets 4. All sub-meshes of the renderer share it.
        const float depth = Vector3::Dot(p.bounds.center - eye, forward);
        for (int s = 0; s < p.mesh->subMeshCount(); ++s) {
            const Material* m = p.renderer->MaterialFor(s);
            if (!m) continue;
            Item item{p.mesh, s, m, &models_[i], p.boneOffset, p.boneCount, depth, p.renderer};
            (m->isTransparent() ? transparent_ : opaque_).push_back(item);
        }
    }
    for (size_t i = 0; i < particles_.size(); ++i) {
        if (!frustum.Intersects(particles_[i].second)) continue;
        const float depth = Vector3::Dot(particles_[i].second.center - eye, forward);
        // Particle vertices are treated as world space already: their bounds met the frustum
        // untransformed, and the model matrix is identity_.
        transparent_.push_back(
            {particles_[i].first, 0, particleMaterials_[i], &identity_, -1, 0, depth, nullptr});
        ++stats_.particleSystems;
    }

    // Opaque: by material (fewer state changes), then near to far (early depth rejection).
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        // The pointer order has no meaning of its own; it only brings draws with the same material
        // together.
        if (a.material != b.material) return a.material < b.material;
        return a.sortKey < b.sortKey;
    });
    for (const Item& item : opaque_) Issue(item, false, Color::white());

    // Drawn between the two lists, so blobs darken the opaque surfaces and transparent items blend
    // over them. A blob follows its caster's layer, so a camera that masks out the caster drops
    // its shadow too.
    for (const Blob& blob : blobs_) {
        if ((camera.cullingMask & (1 << blob.layer)) == 0 || !frustum.Intersects(blob.bounds))
            continue;
        Issue({&blobQuad_, 0, &blobMaterial_, &blob.model, -1, 0, 0, nullptr}, true,
              Color(0, 0, 0, blob.alpha));
    }

    // Transparent: far to near, so what is behind shows through what is in front.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item& a, const Item& b) { return a.sortKey > b.sortKey; });
    for (const Item& item : transparent_) Issue(item, true, Color::white());
}

}  // namespace engine
