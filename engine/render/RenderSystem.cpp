#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Room.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MergedMaterials.h"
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

// The items of a list in the order of a list of their places: assigning a vector from it copies
// them all in one go (one size check, then plain copies) rather than through a push_back each.
template <class T>
struct Arranged {
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    const int* at;
    const T* items;
    reference operator*() const { return items[size_t(*at)]; }
    Arranged& operator++() {
        ++at;
        return *this;
    }
    Arranged operator++(int) {
        Arranged was = *this;
        ++at;
        return was;
    }
    bool operator==(const Arranged& o) const { return at == o.at; }
};

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) : device_(std::move(device)) {
    Screen::SetSize(device_->width(), device_->height());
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

void RenderSystem::PrepareCreated() {
    // A renderer hidden when the level starts (the impostor's knife) merges its sub-meshes now
    // rather than on the frame it is first shown, and joins the dormant ones until it is
    // enabled; templates wait in no list (their copies are made renderers of their own).
    for (Renderer* r : RenderRegistry::created()) {
        if (!r->gameObject() || r->gameObject()->isTemplate()) continue;
        if (!r->isActiveAndEnabled()) RenderRegistry::Add(RenderRegistry::dormant(), r);
        if (r->merged_) continue;
        const Mesh* mesh = r->drawnMesh();
        // Room for its slots and one more (a cut adds a cap's), so that no merge grows the list.
        if (mesh) SetAsideRoom(slots_, size_t(mesh->subMeshCount()) + 1);
        if (mesh && mesh->subMeshCount() >= 2) UpdateMerged(*r, *mesh);
    }
    RenderRegistry::created().clear();
}

inline bool RenderSystem::UpdateMerged(Renderer& r, const Mesh& mesh) {
    // Unchanged (every frame, mostly): checked against the renderer's materials in place.
    if (r.merged_ && r.merged_->UpToDate(mesh, r.sharedMaterials)) return r.merged_->mergeable();
    return RemakeMerged(r, mesh);
}

// Out of line: the check above, made every frame, then needs no registers saved.
[[gnu::noinline]] bool RenderSystem::RemakeMerged(Renderer& r, const Mesh& mesh) {
    slots_.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) slots_.push_back(r.MaterialFor(s));
    if (!r.merged_) r.merged_ = std::make_unique<MergedMaterials>();
    return r.merged_->Update(mesh, slots_);
}

void RenderSystem::CountSetAside() {
    setAside_.particleSystems = RenderRegistry::setAsideParticleSystems().size();
    // The copies made ahead change seldom (a crew member starting, a cut): counted again only
    // when their list did, since a level keeps hundreds of them (its blood among them).
    const auto& aside = RenderRegistry::setAside();
    if (aside.size() == setAsideSeen_.size() &&
        std::equal(aside.begin(), aside.end(), setAsideSeen_.begin()))
        return;
    setAsideSeen_.assign(aside.begin(), aside.end());
    const size_t particleSystems = setAside_.particleSystems;
    setAside_ = SetAsideCount();
    setAside_.particleSystems = particleSystems;
    for (const Renderer* r : aside) {
        const Mesh* mesh = r->drawnMesh();
        if (!mesh) continue;
        ++setAside_.renderers;
        // A draw per sub-mesh, and one for the cap a cut adds.
        setAside_.draws += size_t(mesh->subMeshCount()) + 1;
    }
}

void RenderSystem::Prepare() {
    PrepareCreated();
    CountSetAside();
    prepared_.clear();
    preparedDraws_ = 0;
    models_.clear();
    for (Renderer* r : RenderRegistry::renderers()) {
        r->visible_ = false;
        const Mesh* mesh = r->drawnMesh();
        if (!mesh || !r->isActiveAndEnabled()) continue;
        // Filled in place (not built aside and copied in): every renderer, every frame.
        Prepared& p = prepared_.emplace_back(r, mesh, Bounds(), nullptr, 0,
                                             r->gameObject()->layer(), nullptr, false);
        const SkinnedMeshRenderer* skinned = r->asSkinned();
        if (skinned && !skinned->bones.empty()) {
            // The draws read the skin where the renderer keeps it: it stays as it is until the
            // renderer's next CurrentSkin, next frame, so no copy of every matrix is made.
            const std::vector<Matrix4x4>& skin = skinned->CurrentSkin(p.bounds);
            p.bones = skin.data();
            p.boneCount = int(skin.size());
            models_.push_back(Matrix4x4::identity());  // skinned vertices are in world space
        } else {
            p.bounds = r->bounds();
            models_.push_back(r->transform()->localToWorldMatrix());
            p.batchable = mesh->vertices().size() <= MeshBatch::kMaxMemberVertices;
        }
        if (mesh->subMeshCount() >= 2 && UpdateMerged(*r, *mesh)) {
            p.mesh = &r->merged_->mesh();
            p.merged = &r->merged_->material();
        }
        preparedDraws_ += size_t(p.mesh->subMeshCount());
    }
    // Room for the renderers of copies made ahead as well: a cut's piece placed before the next
    // frame grows no list there or in the cameras' lists.
    SetAsideRoom(prepared_, prepared_.size() + setAside_.renderers);
    SetAsideRoom(models_, models_.size() + setAside_.renderers);
    drawRoom_ = preparedDraws_ + setAside_.draws;
    particles_.clear();
    particleMaterials_.clear();
    // Room for every enabled system and every one set aside, with slack, so one that starts
    // emitting mid-level (or arrives with a placed copy, or made at a kill) adds no storage.
    const size_t systems = RenderRegistry::particleSystems().size() + setAside_.particleSystems;
    SetAsideRoom(particles_, systems);
    SetAsideRoom(particleMaterials_, systems);
    for (ParticleSystem* ps : RenderRegistry::particleSystems()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        const Mesh& mesh = ps->BuildMesh();
        Bounds b = mesh.bounds();
        b.Expand(std::fabs(ps->startSize) * 1.5f);
        particles_.emplace_back(&mesh, b);
        particleMaterials_.push_back(ps->material ? ps->material.get() : &particleMaterial_);
    }
}

void RenderSystem::BuildReceiverGrid() {
    // A grid of about kCells x kCells over the receivers' ground plan. A receiver covering more
    // than kWideCells cells (the floor, a long wall) is kept apart and checked by every caster;
    // the others are filed under each cell they cover.
    constexpr int kCells = 16;
    constexpr int kWideCells = 16;
    ReceiverGrid& g = grid_;
    float x0 = INFINITY, z0 = INFINITY, x1 = -INFINITY, z1 = -INFINITY;
    // One pass over the renderers: each receiver's surface, compared with the one kept for its
    // place in the list, and the ground plan they cover.
    const size_t room = prepared_.size() + setAside_.renderers;
    SetAsideRoom(g.surfaces, room);
    SetAsideRoom(g.spans, room);
    SetAsideRoom(g.moved, room);
    // Written through plain pointers (a receiver moves at most once): the surfaces written
    // would otherwise have the lists read again for every receiver.
    g.moved.resize(prepared_.size());
    int* const moved = g.moved.data();
    size_t movedCount = 0;
    ReceiverGrid::Surface* const kept = g.surfaces.data();
    const size_t keptCount = g.surfaces.size();
    const Prepared* const prepared = prepared_.data();
    const size_t count = prepared_.size();
    bool sameReceivers = true;  // the same renderers in the same places
    size_t receivers = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!prepared[i].renderer->receiveShadows) continue;
        const Bounds& b = prepared[i].bounds;
        const Vector3 lo = b.min(), hi = b.max();
        const ReceiverGrid::Surface s{lo.x, hi.x, lo.z, hi.z, hi.y, int(i)};
        x0 = std::min(x0, s.x0), z0 = std::min(z0, s.z0);
        x1 = std::max(x1, s.x1), z1 = std::max(z1, s.z1);
        if (receivers < keptCount) {
            ReceiverGrid::Surface& k = kept[receivers];
            if (std::memcmp(&k, &s, sizeof s) != 0) {
                if (k.receiver != s.receiver) sameReceivers = false;
                k = s;
                moved[movedCount++] = int(receivers);
            }
        } else {
            sameReceivers = false;
            g.surfaces.push_back(s);  // within the room set aside above: `kept` stays valid
        }
        ++receivers;
    }
    g.moved.resize(movedCount);
    if (receivers != g.surfaces.size()) {
        sameReceivers = false;
        g.surfaces.resize(receivers);
    }
    if (!(x0 <= x1 && z0 <= z1)) {
        g.wide.clear();
        g.entries.clear();
        g.spans.clear();
        g.surfaces.clear();
        g.columns = g.rows = 0;
        return;
    }
    const float cell = std::max({(x1 - x0) / kCells, (z1 - z0) / kCells, 1e-3f});
    const int columns = std::clamp(int((x1 - x0) / cell) + 1, 1, kCells + 1);
    const int rows = std::clamp(int((z1 - z0) / cell) + 1, 1, kCells + 1);
    // The grid follows from its layout and each receiver's place in the list and span of cells:
    // when none of them changed (receivers that move within their cells, as crew members at
    // work do), the grid built before is the one this frame would build.
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const bool sameLayout = g.columns == columns && g.rows == rows && same(g.x0, x0) &&
                            same(g.z0, z0) && same(g.cell, cell) &&
                            g.setAside == setAside_.renderers;
    g.cell = cell;
    g.x0 = x0, g.z0 = z0;
    g.columns = columns;
    g.rows = rows;
    g.setAside = setAside_.renderers;
    const int lastColumn = columns - 1, lastRow = rows - 1;
    auto spanOf = [=](const ReceiverGrid::Surface& s) {
        return ReceiverGrid::Span{std::clamp(int((s.x0 - x0) / cell), 0, lastColumn),
                                  std::clamp(int((s.x1 - x0) / cell), 0, lastColumn),
                                  std::clamp(int((s.z0 - z0) / cell), 0, lastRow),
                                  std::clamp(int((s.z1 - z0) / cell), 0, lastRow)};
    };
    auto finiteRect = [](const ReceiverGrid::Surface& s) {
        return std::isfinite(s.x0) && std::isfinite(s.x1) && std::isfinite(s.z0) &&
               std::isfinite(s.z1);
    };
    auto isWide = [](const ReceiverGrid::Span& s) {
        return (s.c1 - s.c0 + 1) * (s.r1 - s.r0 + 1) > kWideCells;
    };
    if (sameLayout && sameReceivers) {
        // Only the receivers that moved can span other cells. One whose rectangle is no longer
        // finite is built in again as well: the wide receivers' masks (below) tell those apart.
        bool unchanged = true;
        ReceiverGrid::Span* const spans = g.spans.data();
        for (size_t m = 0; m < movedCount; ++m) {
            const ReceiverGrid::Surface& surface = kept[moved[m]];
            const ReceiverGrid::Span s = spanOf(surface);
            ReceiverGrid::Span& span = spans[moved[m]];
            if (!span.SameCells(s) || !finiteRect(surface)) unchanged = false;
            span = s;
        }
        if (unchanged) return;
    } else {
        g.spans.clear();
        for (const ReceiverGrid::Surface& s : g.surfaces) g.spans.push_back(spanOf(s));
    }
    g.wide.clear();
    g.entries.clear();
    SetAsideRoom(g.wide, room);
    const int cells = g.columns * g.rows;
    // Room for the largest grid, so that receivers spreading out (a cut's pieces flying) grow
    // none of its lists.
    constexpr size_t kMostCells = size_t(kCells + 1) * size_t(kCells + 1);
    g.cellStart.reserve(kMostCells + 1);
    g.cellFill.reserve(kMostCells);
    g.cellStart.assign(size_t(cells) + 1, 0);
    // Two passes (count, then fill) keep the lists in flat arrays that are reused every frame.
    const ReceiverGrid::Span* const spans = g.spans.data();
    const size_t spanCount = g.spans.size();
    int* const start = g.cellStart.data();
    for (size_t k = 0; k < spanCount; ++k) {
        const ReceiverGrid::Span& s = spans[k];
        if (isWide(s)) {
            g.wide.push_back(int(k));
            continue;
        }
        for (int row = s.r0; row <= s.r1; ++row) {
            int* const counts = start + row * columns + 1;
            for (int col = s.c0; col <= s.c1; ++col) ++counts[col];
        }
    }
    for (int c = 0; c < cells; ++c) start[c + 1] += start[c];
    // A receiver filed under cells covers at most kWideCells of them: with room for that many
    // per receiver, a receiver moving over a cell border grows nothing.
    SetAsideRoom(g.entries, room * kWideCells);
    g.entries.resize(size_t(start[cells]));
    g.cellFill.assign(g.cellStart.begin(), g.cellStart.end() - 1);
    int* const entries = g.entries.data();
    int* const fill = g.cellFill.data();
    for (size_t k = 0; k < spanCount; ++k) {
        const ReceiverGrid::Span& s = spans[k];
        if (isWide(s)) continue;
        for (int row = s.r0; row <= s.r1; ++row) {
            int* const next = fill + row * columns;
            for (int col = s.c0; col <= s.c1; ++col) entries[next[col]++] = int(k);
        }
    }
    g.wideMasked = g.wide.size() <= 64;
    g.wideEverywhere = 0;
    g.wideByColumn.reserve(kCells + 1);
    g.wideByRow.reserve(kCells + 1);
    g.wideByColumn.assign(size_t(g.columns), 0);
    g.wideByRow.assign(size_t(g.rows), 0);
    if (!g.wideMasked) return;
    for (size_t j = 0; j < g.wide.size(); ++j) {
        const std::uint64_t bit = std::uint64_t(1) << j;
        const ReceiverGrid::Surface& r = g.surfaces[size_t(g.wide[j])];
        if (!finiteRect(r)) {
            g.wideEverywhere |= bit;
            continue;
        }
        const ReceiverGrid::Span& s = g.spans[size_t(g.wide[j])];
        for (int col = s.c0; col <= s.c1; ++col) g.wideByColumn[size_t(col)] |= bit;
        for (int row = s.r0; row <= s.r1; ++row) g.wideByRow[size_t(row)] |= bit;
    }
}

void RenderSystem::PrepareBlobs(const Vector3& lightDirection, float strength) {
    blobs_.clear();
    // A blob per caster at most, placed copies' included.
    SetAsideRoom(blobs_, prepared_.size() + setAside_.renderers);
    BuildReceiverGrid();
    const ReceiverGrid& g = grid_;
    // The light's slant, the first factor of each blob's shift (worked out once, not per blob).
    const bool slanted = lightDirection.y < -0.2f;
    const float slantX = slanted ? lightDirection.x / -lightDirection.y : 0;
    const float slantZ = slanted ? lightDirection.z / -lightDirection.y : 0;
    // The grid as plain values and pointers: the blobs written below could, for all the compiler
    // knows, be any of them, which would have them read again for every caster.
    const Prepared* const prepared = prepared_.data();
    const size_t count = prepared_.size();
    const ReceiverGrid::Surface* const surfaces = g.surfaces.data();
    const int* const wideList = g.wide.data();
    const size_t wideCount = g.wide.size();
    const int* const cellStart = g.cellStart.data();
    const int* const entries = g.entries.data();
    const std::uint64_t* const wideByColumn = g.wideByColumn.data();
    const std::uint64_t* const wideByRow = g.wideByRow.data();
    const std::uint64_t wideEverywhere = g.wideEverywhere;
    const bool wideMasked = g.wideMasked;
    const float gridX = g.x0, gridZ = g.z0, cellSize = g.cell;
    const int columns = g.columns;
    const float columnsF = float(g.columns), rowsF = float(g.rows);
    for (size_t i = 0; i < count; ++i) {
        const Prepared& caster = prepared[i];
        if (!caster.renderer->castShadows) continue;
        const Bounds& cb = caster.bounds;
        const Vector3 c = cb.center;
        // The highest receiving surface under the caster's centre and below its middle (a foot
        // sunk a little into the floor still finds the floor).
        float ground = -INFINITY;
        // The caster's own surface, when it receives too, has its top (the same sum) above the
        // caster's middle, which rules it out, unless its box is flat: only then is it looked
        // for among the candidates.
        const bool flat = !(c.y + cb.extents.y > c.y);
        auto search = [&](auto own) {
            auto consider = [&](int k) {
                const ReceiverGrid::Surface& s = surfaces[k];
                if constexpr (decltype(own)::value) {
                    if (s.receiver == int(i)) return;
                }
                if (s.top > c.y || s.top <= ground) return;
                if (c.x < s.x0 || c.x > s.x1 || c.z < s.z0 || c.z > s.z1) return;
                ground = s.top;
            };
            // floor(u) lies in [0, columns) exactly when u does (a NaN in neither).
            const float u = (c.x - gridX) / cellSize;
            const float v = (c.z - gridZ) / cellSize;
            if (u >= 0 && u < columnsF && v >= 0 && v < rowsF) {
                const int col = int(u), row = int(v);
                if (wideMasked) {
                    std::uint64_t wide = (wideByColumn[col] & wideByRow[row]) | wideEverywhere;
                    for (; wide != 0; wide &= wide - 1) consider(wideList[std::countr_zero(wide)]);
                } else {
                    for (size_t w = 0; w < wideCount; ++w) consider(wideList[w]);
                }
                const int cell = row * columns + col;
                for (int e = cellStart[cell], end = cellStart[cell + 1]; e < end; ++e)
                    consider(entries[e]);
            } else {
                for (size_t w = 0; w < wideCount; ++w) consider(wideList[w]);
            }
        };
        if (flat)
            search(std::true_type());
        else
            search(std::false_type());
        if (ground == -INFINITY) continue;
        const float bottom = cb.min().y;
        const float height = std::max(0.0f, bottom - ground);
        const float fade = 1.0f - std::min(1.0f, height / kBlobFadeHeight);
        if (fade <= 0) continue;
        // Slanted light moves the shadow away from the light, by the height of the caster's middle.
        Vector3 centre(c.x, ground + 0.01f, c.z);
        if (slanted) {
            const float lift = c.y - ground;
            centre.x += slantX * lift * 0.5f;
            centre.z += slantZ * lift * 0.5f;
        }
        const Vector3 size(std::max(cb.extents.x, 0.05f) * 2.6f, 1,
                           std::max(cb.extents.z, 0.05f) * 2.6f);
        Blob blob;
        blob.bounds = Bounds(centre, Vector3(size.x, 0.02f, size.z));
        // The corners of a unit quad through TRS(centre, identity, size). With finite numbers,
        // that matrix's zero terms add only zeros of either sign to non-zero sums (the height,
        // ground + 0.01, is never -0), so each corner is the centre plus or minus half the
        // size, to the bit; otherwise the matrix gives them, NaNs and infinities as they come.
        const Vector3 half = blob.bounds.extents;
        if (std::isfinite(centre.x + centre.y + centre.z + size.x + size.z)) {  // all finite
            blob.corners[0] = Vector3(centre.x - half.x, centre.y, centre.z - half.z);
            blob.corners[1] = Vector3(centre.x - half.x, centre.y, centre.z + half.z);
            blob.corners[2] = Vector3(centre.x + half.x, centre.y, centre.z + half.z);
            blob.corners[3] = Vector3(centre.x + half.x, centre.y, centre.z - half.z);
        } else {
            const Matrix4x4 model = Matrix4x4::TRS(centre, Quaternion::identity(), size);
            const Vector3 corners[4] = {
                {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
            for (int k = 0; k < 4; ++k) blob.corners[k] = model.MultiplyPoint3x4(corners[k]);
        }
        blob.alpha = strength * fade;
        blob.layer = caster.layer;
        blobs_.push_back(blob);
    }
}

void RenderSystem::Render() {
    const auto start = std::chrono::steady_clock::now();
    stats_ = FrameStats();
    ++frame_;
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
        view.lightDirection = Vector3(0, -1, 0);
        view.lightColor = Color(0.6f, 0.6f, 0.6f, 1);
        view.ambient = Color(0.5f, 0.5f, 0.55f, 1);
    }
    if (light && light->shadows != LightShadows::None)
        PrepareBlobs(view.lightDirection, std::clamp(light->shadowStrength, 0.0f, 1.0f));
    else
        blobs_.clear();
    stats_.shadows = int(blobs_.size());

    // Ascending depth; equal depths keep enabling order (insertion sort: few cameras, no
    // allocation).
    cameras_.assign(RenderRegistry::cameras().begin(), RenderRegistry::cameras().end());
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j - 1]->depth > cameras_[j]->depth; --j)
            std::swap(cameras_[j - 1], cameras_[j]);
    // The device's lists get room for the draws of copies made ahead too (see drawRoom_).
    device_->ExpectMore(cameras_.size(), cameras_.size() * (drawRoom_ + particles_.capacity() + 1));
    for (Camera* camera : cameras_) {
        if (!camera->isActiveAndEnabled()) continue;
        DrawCamera(*camera, view);
        ++stats_.cameras;
    }
    for (const Prepared& p : prepared_) stats_.visibleRenderers += p.renderer->visible_ ? 1 : 0;
    DropUnusedCaches();
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RenderSystem::EndOfFrame() {
    device_->EndFrame();
}

void RenderSystem::DropUnusedCaches() {
    // A batch or blob mesh unused for seconds (its camera or material gone) is let go; the
    // GPU back end frees its copy on its next sweep.
    constexpr int kKeepFrames = 600;
    std::erase_if(batchSlots_, [&](const auto& s) { return frame_ - s->lastFrame > kKeepFrames; });
    std::erase_if(blobMeshes_, [&](const auto& b) { return frame_ - b->lastFrame > kKeepFrames; });
}

void RenderSystem::Issue(const Item& item, bool transparent, const Color& tint) {
    // Kept from draw to draw: every field is set here, so none is first made a default.
    DrawCall& call = issued_;
    call.mesh = item.mesh;
    call.subMesh = item.subMesh;
    call.material = item.material;
    call.model = *item.model;
    call.bones = item.bones;
    call.boneCount = item.boneCount;
    call.transparent = transparent;
    call.tint = tint;
    call.renderer = item.renderer;
    call.members = {};
    if (item.memberCount > 0) {
        call.members = std::span<const Renderer* const>(batchRenderers_)
                           .subspan(size_t(item.firstMember), size_t(item.memberCount));
        ++stats_.batches;
        stats_.batchedRenderers += item.memberCount;
    }
    device_->Draw(call);
    ++stats_.drawCalls;
}

RenderSystem::BatchSlot& RenderSystem::SlotFor(const Camera& camera, const Material* material,
                                               bool transparent, int run) {
    BatchSlot* idle = nullptr;
    for (auto& s : batchSlots_) {
        if (s->camera == &camera && s->material == material && s->transparent == transparent &&
            s->run == run)
            return *s;
        // An idle batch of the same material first: its room already fits these members.
        if (s->lastFrame < frame_ - 1 && (!idle || idle->material != material)) idle = s.get();
    }
    // A batch unused since before the last frame takes the new key: its buffers are reused, so
    // runs that come and go (cones passing in front of one another) allocate nothing.
    if (!idle) {
        batchSlots_.push_back(std::make_unique<BatchSlot>());
        idle = batchSlots_.back().get();
    }
    idle->camera = &camera;
    idle->material = material;
    idle->transparent = transparent;
    idle->run = run;
    return *idle;
}

void RenderSystem::NoteBatchRoom(const Mesh& mesh, int subMesh, const Material& material) {
    AddRoom(batchRoom_,
            {&material, 1, mesh.vertices().capacity(), mesh.GetTriangles(subMesh).capacity()});
}

void RenderSystem::AddRoom(std::vector<BatchRoom>& rooms, const BatchRoom& more) {
    // Neighbours in the list mostly share a material: the last entry is looked at first, inline;
    // the search (and a new entry) is a call of its own.
    if (!rooms.empty() && rooms.back().material == more.material)
        rooms.back().Add(more);
    else
        AddRoomFound(rooms, more);
}

[[gnu::noinline]] void RenderSystem::AddRoomFound(std::vector<BatchRoom>& rooms,
                                                  const BatchRoom& more) {
    auto room = std::find_if(rooms.begin(), rooms.end(),
                             [&](const BatchRoom& r) { return r.material == more.material; });
    if (room == rooms.end()) {
        rooms.push_back({more.material, 0, 0, 0});
        room = rooms.end() - 1;
    }
    room->Add(more);
}

void RenderSystem::NoteDormantRoom() {
    // The dormant renderers, and those of copies made ahead, change seldom (a crew member
    // starting or ending its work, a cut): their room is counted again only when a list did.
    const auto& dormant = RenderRegistry::dormant();
    const auto& aside = RenderRegistry::setAside();
    const bool same = dormantSeen_.size() == dormant.size() + aside.size() &&
                      std::equal(dormant.begin(), dormant.end(), dormantSeen_.begin()) &&
                      std::equal(aside.begin(), aside.end(),
                                 dormantSeen_.begin() + std::ptrdiff_t(dormant.size()));
    if (!same) {
        SetAsideRoom(dormantSeen_, dormant.size() + aside.size());
        dormantSeen_.assign(dormant.begin(), dormant.end());
        dormantSeen_.insert(dormantSeen_.end(), aside.begin(), aside.end());
        dormantRoom_.clear();
        for (const Renderer* r : dormantSeen_) {
            const Mesh* mesh = r->drawnMesh();
            if (!mesh || r->asSkinned() || r->merged_ ||
                mesh->vertices().size() > MeshBatch::kMaxMemberVertices)
                continue;
            for (int s = 0; s < mesh->subMeshCount(); ++s)
                if (const Material* m = r->MaterialFor(s))
                    AddRoom(dormantRoom_,
                            {m, 1, mesh->vertices().capacity(), mesh->GetTriangles(s).capacity()});
        }
    }
    for (const BatchRoom& room : dormantRoom_) AddRoom(batchRoom_, room);
}

void RenderSystem::KeepDormantBatches(const Camera& camera) {
    // What dormant renderers and those of copies made ahead will draw (blood splats shown at a
    // kill) has its batch kept ready with room for it: the first frame it is drawn makes and grows
    // no batch.
    for (const BatchRoom& dormant : dormantRoom_) {
        const Material* m = dormant.material;
        const bool transparent = m->isDecal() || m->isTransparent();
        BatchSlot& slot = SlotFor(camera, m, transparent, 0);
        slot.lastFrame = frame_;
        if (m->isDecal()) {
            slot.batch.SetAside(decalRoom_.members, decalRoom_.vertices, decalRoom_.indices);
            continue;
        }
        for (const BatchRoom& room : batchRoom_)
            if (room.material == m) slot.batch.SetAside(room.members, room.vertices, room.indices);
    }
}

void RenderSystem::MergeRuns(std::vector<Item>& items, const Camera& camera, bool transparent) {
    runCounts_.clear();
    size_t out = 0;
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        if (items[i].batchable)
            while (j < items.size() && items[j].batchable && items[j].material == items[i].material)
                ++j;
        if (j - i < 2) {
            items[out++] = items[i++];
            continue;
        }
        int run = 0;
        auto count = std::find_if(runCounts_.begin(), runCounts_.end(),
                                  [&](const auto& c) { return c.first == items[i].material; });
        if (count == runCounts_.end())
            runCounts_.emplace_back(items[i].material, 1);
        else
            run = count->second++;
        BatchSlot& slot = SlotFor(camera, items[i].material, transparent, run);
        slot.lastFrame = frame_;
        batchMembers_.clear();
        Item batch = items[i];
        batch.firstMember = int(batchRenderers_.size());
        batch.memberCount = int(j - i);
        for (size_t k = i; k < j; ++k) {
            batchMembers_.push_back({items[k].mesh, items[k].subMesh, items[k].model});
            batchRenderers_.push_back(items[k].renderer);
        }
        // Decals change material as they go (a cone turning suspicious moves to the other
        // cones' batch): each decal batch keeps room for every decal.
        for (const BatchRoom& room : batchRoom_)
            if (room.material == items[i].material) {
                const BatchRoom& r = room.material->isDecal() ? decalRoom_ : room;
                slot.batch.SetAside(r.members, r.vertices, r.indices);
            }
        slot.batch.Update(batchMembers_);
        batch.mesh = &slot.batch.mesh();
        batch.subMesh = 0;
        batch.model = &identity_;
        items[out++] = batch;
        i = j;
    }
    items.resize(out);
}

void RenderSystem::DrawBlobs(const Camera& camera, const Frustum& frustum) {
    blobPositions_.clear();
    blobColors_.clear();
    const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Room for every blob the frame could have, seen or not, and those of copies made ahead: a
    // caster walking into view or placed grows nothing.
    const size_t blobs = std::max(blobs_.size(), prepared_.size() + setAside_.renderers);
    SetAsideRoom(blobPositions_, blobs * 4);
    SetAsideRoom(blobUVs_, blobs * 4);
    SetAsideRoom(blobColors_, blobs * 4);
    SetAsideRoom(blobIndices_, blobs * 6);
    // The UVs and indices follow from the number of blobs alone (each blob's four corners in
    // turn): kept from frame to frame, extended when there are more blobs than ever, and drawn
    // up to the blobs seen.
    for (size_t k = blobUVs_.size(); k < blobs_.size() * 4; ++k) blobUVs_.push_back(uv[k % 4]);
    constexpr std::uint32_t kCornerOrder[6] = {0, 1, 2, 0, 2, 3};
    for (size_t i = blobIndices_.size(); i < blobs_.size() * 6; ++i)
        blobIndices_.push_back(std::uint32_t(i / 6 * 4) + kCornerOrder[i % 6]);
    // Sized for every blob, written in place, then cut to the blobs seen (within the room kept).
    blobPositions_.resize(blobs_.size() * 4);
    blobColors_.resize(blobs_.size() * 4);
    Vector3* position = blobPositions_.data();
    Color* color = blobColors_.data();
    std::uint32_t base = 0;
    for (const Blob& blob : blobs_) {
        if ((camera.cullingMask & (1 << blob.layer)) == 0 || !frustum.Intersects(blob.bounds))
            continue;
        std::memcpy(position, blob.corners, sizeof blob.corners);
        position += 4;
#if defined(__GNUC__)
        // One four-lane store per corner.
        typedef float Lanes __attribute__((vector_size(16)));
        const Lanes tone = {1, 1, 1, blob.alpha};
        static_assert(sizeof(Color) == sizeof tone);
        for (int k = 0; k < 4; ++k) std::memcpy(static_cast<void*>(color + k), &tone, sizeof tone);
        color += 4;
#else
        const Color tone(1, 1, 1, blob.alpha);
        for (int k = 0; k < 4; ++k) *color++ = tone;
#endif
        base += 4;
    }
    blobPositions_.resize(base);
    blobColors_.resize(base);
    if (base == 0) return;
    BlobMesh* target = nullptr;
    for (auto& b : blobMeshes_)
        if (b->camera == &camera) target = b.get();
    if (!target) {
        blobMeshes_.push_back(std::make_unique<BlobMesh>());
        target = blobMeshes_.back().get();
        target->camera = &camera;
        target->mesh.SetName("Blob Shadows");
        target->mesh.MarkDynamic();
    }
    target->lastFrame = frame_;
    Mesh& mesh = target->mesh;
    // As many blobs as the mesh holds: its UVs and triangles, which follow from their number,
    // are those it has (new positions of that length keep the other channels and the indices).
    const size_t indices = size_t(base) / 4 * 6;
    if (mesh.vertices().size() == base && mesh.uv().size() == base && mesh.subMeshCount() == 1 &&
        mesh.GetTriangles(0).size() == indices) {
        mesh.SetVertices(blobPositions_);
        mesh.SetColors(blobColors_);
    } else {
        mesh.Clear();
        mesh.Reserve(blobPositions_.capacity(), blobIndices_.capacity(), true);
        mesh.SetVertices(blobPositions_);
        mesh.SetUVs(std::span<const Vector2>(blobUVs_).first(base));
        mesh.SetColors(blobColors_);
        mesh.SetTriangles(std::span<const std::uint32_t>(blobIndices_).first(indices));
    }
    // Each blob's strength is in its vertices' alpha; the tint gives the shadow's colour.
    Issue({&mesh, 0, &blobMaterial_, &identity_, nullptr, 0, 0, nullptr, false, 0, 0, 0}, true,
          Color(0, 0, 0, 1));
}

template <class Less>
void RenderSystem::SortAsBefore(std::vector<Item>& items, std::vector<int>& before, Less less) {
    if (before.size() == items.size()) {
        const int* places = before.data();
        sortScratch_.assign(Arranged<Item>{places, items.data()},
                            Arranged<Item>{places + before.size(), items.data()});
        bool inOrder = true;
        for (size_t i = 1; i < sortScratch_.size() && inOrder; ++i)
            inOrder = less(sortScratch_[i - 1], sortScratch_[i]);
        if (inOrder) {
            // Both lists have the frame's room (see DrawCamera): swapping them grows neither.
            items.swap(sortScratch_);
            return;
        }
    }
    for (size_t i = 0; i < items.size(); ++i) items[i].at = int(i);
    std::sort(items.begin(), items.end(), less);
    before.clear();
    for (const Item& item : items) before.push_back(item.at);
}

void RenderSystem::DrawCamera(Camera& camera, ViewSetup& view) {
    const Rect r = camera.pixelRect();
    view.x = int(std::lround(r.x));
    view.y = int(std::lround(r.y));
    view.width = int(std::lround(r.width));
    view.height = int(std::lround(r.height));
    view.clearColor = camera.clearFlags == CameraClearFlags::Skybox ||
                      camera.clearFlags == CameraClearFlags::SolidColor;
    view.clearDepth = camera.clearFlags != CameraClearFlags::Nothing;
    view.color =
        camera.clearFlags == CameraClearFlags::SolidColor ? camera.backgroundColor : kSkyColor;
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.viewProjection = view.projection * view.view;
    const Transform* ct = camera.transform();
    view.cameraPosition = ct->position();
    view.cameraRight = ct->right();
    view.cameraUp = ct->up();
    device_->BeginView(view);

    // The camera's frustum of the last frame lends its stamp when the planes are the same, so
    // the renderers' culling answers for it still hold.
    auto memo = std::find_if(cameraMemos_.begin(), cameraMemos_.end(),
                             [&](const CameraMemo& m) { return m.camera == &camera; });
    if (memo == cameraMemos_.end()) {
        cameraMemos_.push_back(CameraMemo{&camera, Frustum(), {}});
        memo = cameraMemos_.end() - 1;
    }
    memo->frustum = Frustum::FromMatrix(view.viewProjection, memo->frustum);
    const Frustum& frustum = memo->frustum;
    std::vector<int>(&sorted)[4] = memo->sorted;
    const Vector3 eye = view.cameraPosition;
    const Vector3 forward = ct->forward();
    opaque_.clear();
    decals_.clear();
    transparent_.clear();
    batchRenderers_.clear();
    batchRoom_.clear();
    // Room for every prepared renderer in any list, seen or not: turning the view onto more of
    // them than ever before grows nothing.
    // The three lists and the sorts' scratch have the same room: a sort swaps a list with the
    // scratch (see SortAsBefore), which then has that room for the next list.
    const size_t listRoom = drawRoom_ + particles_.capacity();
    SetAsideRoom(opaque_, listRoom);
    SetAsideRoom(decals_, listRoom);
    SetAsideRoom(transparent_, listRoom);
    SetAsideRoom(batchRenderers_, drawRoom_);
    SetAsideRoom(batchMembers_, drawRoom_);
    SetAsideRoom(batchRoom_, drawRoom_);  // a material per draw at most
    SetAsideRoom(sortScratch_, listRoom);
    for (std::vector<int>& order : sorted) SetAsideRoom(order, listRoom);
    for (size_t i = 0; i < prepared_.size(); ++i) {
        const Prepared& p = prepared_[i];
        if ((camera.cullingMask & (1 << p.layer)) == 0 ||
            !p.renderer->cull_.Intersects(frustum, p.bounds)) {
            ++stats_.culledRenderers;
            if (p.batchable)
                for (int s = 0; s < p.mesh->subMeshCount(); ++s)
                    if (const Material* m = p.merged ? p.merged : p.renderer->MaterialFor(s))
                        NoteBatchRoom(*p.mesh, s, *m);
            continue;
        }
        p.renderer->visible_ = true;
        const float depth = Vector3::Dot(p.bounds.center - eye, forward);
        for (int s = 0; s < p.mesh->subMeshCount(); ++s) {
            const Material* m = p.merged ? p.merged : p.renderer->MaterialFor(s);
            if (!m) continue;
            if (p.batchable) NoteBatchRoom(*p.mesh, s, *m);
            auto& list = m->isDecal() ? decals_ : m->isTransparent() ? transparent_ : opaque_;
            // Made in place (not built aside and copied in): every visible draw, every frame.
            list.emplace_back(p.mesh, s, m, &models_[i], p.bones, p.boneCount, depth, p.renderer,
                              p.batchable, 0, 0, int(list.size()));
        }
    }
    // Hidden for now (a sight cone while its crew member works, a pooled effect not shown yet),
    // shown later: its batch keeps room for it.
    NoteDormantRoom();
    decalRoom_ = BatchRoom{nullptr, 0, 0, 0};
    for (const BatchRoom& room : batchRoom_)
        if (room.material->isDecal()) decalRoom_.Add(room);
    KeepDormantBatches(camera);
    for (size_t i = 0; i < particles_.size(); ++i) {
        if (!frustum.Intersects(particles_[i].second)) continue;
        const float depth = Vector3::Dot(particles_[i].second.center - eye, forward);
        transparent_.push_back({particles_[i].first, 0, particleMaterials_[i], &identity_, nullptr,
                                0, depth, nullptr, false, 0, 0, int(transparent_.size())});
        ++stats_.particleSystems;
    }

    // Opaque: what shares a material becomes one batch (its members near to far), then every
    // draw near to far, so the depth test rejects hidden fragments before they are shaded.
    // (std::sort with a full order rather than std::stable_sort, which allocates a buffer.)
    SortAsBefore(opaque_, sorted[0], [](const Item& a, const Item& b) {
        if (a.material != b.material) return a.material < b.material;
        if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
        return a.order < b.order;
    });
    MergeRuns(opaque_, camera, false);
    SortAsBefore(opaque_, sorted[1], [](const Item& a, const Item& b) {
        if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
        return a.order < b.order;
    });
    for (const Item& item : opaque_) Issue(item, false, Color::white());

    DrawBlobs(camera, frustum);

    // Decals: by material (in the order materials were made, so that runs draw alike), each
    // material's decals as one batch.
    SortAsBefore(decals_, sorted[2], [](const Item& a, const Item& b) {
        if (a.material != b.material)
            return a.material->GetInstanceID() < b.material->GetInstanceID();
        return a.order < b.order;
    });
    MergeRuns(decals_, camera, true);
    for (const Item& item : decals_) Issue(item, true, Color::white());

    // Transparent: far to near, so what is behind shows through what is in front; neighbours in
    // that order that share a material are drawn together.
    SortAsBefore(transparent_, sorted[3], [](const Item& a, const Item& b) {
        if (a.sortKey != b.sortKey) return a.sortKey > b.sortKey;
        return a.order < b.order;
    });
    MergeRuns(transparent_, camera, true);
    for (const Item& item : transparent_) Issue(item, true, Color::white());
}

}  // namespace engine
