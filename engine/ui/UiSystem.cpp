/*
 * Collects the graphics under each root canvas, batches them into one mesh per canvas, draws them
 * and finds those under a pointer. Refresh runs before the update and again before drawing; when
 * something changed it sizes the canvases, settles layout and gathers a flat list of entries in
 * hierarchy order. A list that differs from the one last built marks its canvas dirty, and Draw
 * rebuilds dirty meshes just before using them. Raycast reads the same entries, so hits follow the
 * latest Refresh and not the latest mesh. Clip rectangles, bounds and mesh vertices are all in
 * canvas space.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Room.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// A canvas-space vertex with everything that has to be interpolated where a clip edge cuts a
// triangle.
struct ClipVertex {
    Vector3 p;
    Vector2 uv;
    Color c;
};

ClipVertex Mix(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t, a.c + (b.c - a.c) * t};
}

// One Sutherland-Hodgman step: keeps the part of the polygon where sign * (p[axis] - limit) >= 0.
int ClipAgainst(const ClipVertex* in, int n, ClipVertex* out, int axis, float limit, float sign) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % n];
        const float da = sign * ((axis == 0 ? a.p.x : a.p.y) - limit);
        const float db = sign * ((axis == 0 ? b.p.x : b.p.y) - limit);
        if (da >= 0) out[m++] = a;
        // The edge crosses the limit, so one distance is negative and the other is not, and the
        // divisor cannot be zero. From x = -2 to x = 6 against limit 0 with sign 1: t = -2 / (-2 -
        // 6) = 0.25, which lands on x = 0.
        if ((da >= 0) != (db >= 0)) out[m++] = Mix(a, b, da / (da - db));
    }
    return m;
}

// Strict comparisons: rectangles that only share an edge do not overlap, so graphics laid side by
// side can stay at the same depth in Rebuild.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Edges count as inside, so a graphic that exactly fills its mask skips the clipping path.
bool Inside(const Rect& outer, const Rect& inner) {
    return inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() &&
           inner.yMin() >= outer.yMin() && inner.yMax() <= outer.yMax();
}

}  // namespace

// Tells whether a graphic would build the same mesh data as before. The matrices are compared bit
// by bit, so 0 and -0 differ, which costs one extra rebuild at worst. clip is only an index;
// RefreshCanvas compares the rectangles themselves.
bool UiSystem::Entry::operator==(const Entry& o) const {
    return graphic == o.graphic && clip == o.clip && version == o.version &&
           rectVersion == o.rectVersion &&
           std::memcmp(toCanvas.m, o.toCanvas.m, sizeof toCanvas.m) == 0;
}

UiSystem::UiSystem() {
    whiteMaterial_ = std::make_unique<Material>("UI");
    whiteMaterial_->SetName("UI Default");
    whiteMaterial_->renderQueue = RenderQueue::Transparent;
    whiteMaterial_->cull = CullMode::Off;
}

UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<UiSystem>() : nullptr;
}

// Hands out one material per texture. Rebuild groups graphics by material pointer, so graphics
// with the same texture and no material of their own can share a draw call.
Material* UiSystem::DefaultMaterial(Texture2D* texture) {
    if (!texture) return whiteMaterial_.get();
    DefaultEntry& d = defaults_[texture];
    // The map is keyed by address: a texture freed and another made at its place gets a fresh one.
    if (!d.material || d.texture.get() != texture) {
        d.texture = texture;
        d.material = std::make_unique<Material>("UI");
        d.material->SetName("UI Default");
        d.material->renderQueue = RenderQueue::Transparent;
        d.material->cull = CullMode::Off;
        d.material->SetTexture("_MainTex", texture);
    }
    return d.material.get();
}

// Finds the canvas's data or creates it. The elements are held by pointer, so the returned
// reference stays valid when canvases_ grows. The canvas is assigned before SetAsideFor, which
// walks its hierarchy.
UiSystem::CanvasData& UiSystem::DataFor(Canvas* canvas) {
    for (auto& d : canvases_)
        if (d->canvas.get() == canvas) return *d;
    canvases_.push_back(std::make_unique<CanvasData>());
    canvases_.back()->canvas = canvas;
    canvases_.back()->mesh.SetName("Canvas");
    canvases_.back()->mesh.MarkDynamic();
    SetAsideFor(*canvases_.back());
    return *canvases_.back();
}

void UiSystem::SetAsideFor(CanvasData& data) {
    // Graphics hidden when the canvas first shows (pooled progress bars, panels opened later)
    // get their room now, and the canvas room for all of them: showing one grows nothing.
    std::vector<const Material*> kinds;
    for (Graphic* g : data.canvas->gameObject()->GetComponentsInChildren<Graphic>(true)) {
        g->SetAsideGeometry();
        const VertexHelper& vh = g->geometry_;
        ++data.roomGraphics;
        data.roomVertices += vh.vertices().capacity();
        data.roomIndices += vh.indices().capacity();
        const Material* m = g->material() ? g->material() : DefaultMaterial(g->mainTexture());
        if (std::find(kinds.begin(), kinds.end(), m) == kinds.end()) kinds.push_back(m);
    }
    // A batch per material and as many again, where graphics of one material lie above and
    // below another's, each with room for any of the graphics (see Rebuild).
    const size_t batches = std::min(data.roomGraphics, 2 * kinds.size() + 1);
    // Ten graphics of two materials give min(10, 5) = 5 submeshes. They are opened only to reserve
    // their index room, then the count drops to one until Rebuild sets the real number.
    data.mesh.SetSubMeshCount(int(batches));
    for (size_t b = 0; b < batches; ++b) data.mesh.ReserveTriangles(int(b), data.roomIndices);
    data.mesh.SetSubMeshCount(1);
    data.entries.reserve(data.roomGraphics);
    data.built.reserve(data.roomGraphics);
    data.batches.reserve(data.roomGraphics);
    data.ranges.reserve(data.roomGraphics);
    data.rangeRoom.reserve(data.roomGraphics);
}

// Refresh comes first so that the events are tested against the present layout and entries.
void UiSystem::BeforeUpdate() {
    Refresh();
    if (EventSystem* events = EventSystem::current()) events->Process();
}

// Cheap counters are compared first, then each canvas's transforms, and last a snapshot of the
// canvas list. An idle UI passes all of them and skips the gathering.
bool UiSystem::NeedsRefresh() {
    if (!refreshed_ || LayoutRebuilder::hasPending() || Graphic::changeCount() != graphicChanges_ ||
        FontAtlas::growths() != atlasGrowths_ || Screen::width() != screenWidth_ ||
        Screen::height() != screenHeight_)
        return true;
    scratch_.clear();
    for (Canvas* canvas : Canvas::allCanvases()) {
        if (canvas->transform()->SubtreeChangedSince(epoch_)) return true;
        // The scaler runs before the factor is recorded, so a new scale shows up in the comparison
        // with seen_ below.
        if (canvas->isRootCanvas() && canvas->renderMode == RenderMode::ScreenSpaceOverlay)
            if (CanvasScaler* scaler = canvas->scaler(); scaler && scaler->enabled())
                scaler->Handle();
        scratch_.push_back({canvas, int(canvas->renderMode), canvas->scaleFactor()});
    }
    // Element order counts too, so a canvas that was added, removed or moved in the list also asks
    // for a refresh.
    return scratch_ != seen_;
}

// Stores what NeedsRefresh compares, so a new trigger has to be added in both places. It runs at
// the end of Refresh; an atlas that grows later, during Rebuild, makes the next check refresh
// again.
void UiSystem::RememberState() {
    refreshed_ = true;
    graphicChanges_ = Graphic::changeCount();
    atlasGrowths_ = FontAtlas::growths();
    screenWidth_ = Screen::width();
    screenHeight_ = Screen::height();
    seen_.clear();
    for (Canvas* canvas : Canvas::allCanvases())
        seen_.push_back({canvas, int(canvas->renderMode), canvas->scaleFactor()});
    // Changes made by the refresh itself are taken in; the next ones are news.
    epoch_ = Transform::AdvanceChangeEpoch();
}

// The order matters: root canvases get their size first, pending layouts are then solved inside
// those sizes, and the gathering reads the settled transforms. Nested canvases are skipped here
// because the walk from their root reaches their graphics.
void UiSystem::Refresh() {
    if (!NeedsRefresh()) return;
    ++refreshes_;
    for (auto& d : canvases_) d->seen = false;
    for (Canvas* canvas : Canvas::allCanvases()) {
        if (!canvas->isRootCanvas()) continue;
        RectTransform* rt = canvas->rectTransform();
        if (!rt) continue;
        DataFor(canvas).seen = true;
        if (canvas->renderMode == RenderMode::ScreenSpaceOverlay) {
            if (CanvasScaler* scaler = canvas->scaler(); scaler && scaler->enabled())
                scaler->Handle();
            const float s = canvas->scaleFactor();
            const Vector2 screen(float(Screen::width()), float(Screen::height()));
            rt->SetPivot(Vector2(0.5f, 0.5f));
            // The canvas measures the screen in its own units, and its local scale brings that
            // back to pixels: 1920 x 1080 at factor 1.5 gives 1280 x 720, centred at (960, 540).
            rt->SetSizeDelta(screen / s);
            rt->SetAnchoredPosition(screen * 0.5f);
            const Vector3 scale(s, s, 1);
            if (!(canvas->transform()->localScale() == scale))
                canvas->transform()->SetLocalScale(scale);
        }
        rt->Apply();
    }
    LayoutRebuilder::RebuildPending();
    // Drops canvases that were destroyed, left the list or are no longer roots, together with
    // their meshes. One that returns later is set up afresh by DataFor.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [](const auto& d) { return !d->seen || !d->canvas; }),
                    canvases_.end());
    for (auto& d : canvases_) RefreshCanvas(*d);
    RememberState();
}

// Only ever raises dirty; Rebuild clears it. A change noticed by the refresh before the update
// therefore survives until Draw, even if the second refresh finds nothing new. Using canvas space
// leaves the canvas's own placement to the model matrix in Draw.
void UiSystem::RefreshCanvas(CanvasData& data) {
    data.entries.clear();
    data.clips.clear();
    Canvas* canvas = data.canvas.get();
    const Matrix4x4 canvasFromWorld = canvas->transform()->worldToLocalMatrix();
    Gather(data, *canvas->transform(), -1, canvasFromWorld);
    if (data.entries != data.built || data.clips != data.builtClips) data.dirty = true;
}

// Walks depth first, parents before children and siblings in order, so an entry's index is its
// painting order; Rebuild and Raycast both depend on that. An inactive object ends the walk for
// its whole subtree. clip is an index into data.clips, or -1 for none, and is passed by value, so
// a mask affects its own subtree and not its siblings.
void UiSystem::Gather(CanvasData& data, Transform& t, int clip, const Matrix4x4& canvasFromWorld) {
    GameObject* go = t.gameObject();
    if (!go->activeInHierarchy()) return;
    Graphic* graphic = nullptr;
    RectMask2D* mask = nullptr;
    RectTransform* rt = nullptr;
    // Reflected types answer "is a" by walking their base chain: far cheaper than dynamic_cast,
    // which compares type names, and this runs for every UI object twice a frame.
    static const TypeInfo& graphicType = TypeOf<Graphic>();
    static const TypeInfo& maskType = TypeOf<RectMask2D>();
    static const TypeInfo& rectType = TypeOf<RectTransform>();
    for (const auto& c : go->components()) {
        Component* comp = c.get();
        const TypeInfo& type = comp->GetType();
        if (!graphic && type.IsA(graphicType)) graphic = static_cast<Graphic*>(comp);
        if (!mask && type.IsA(maskType)) mask = static_cast<RectMask2D*>(comp);
        if (!rt && type.IsA(rectType)) rt = static_cast<RectTransform*>(comp);
    }
    const Matrix4x4 toCanvas = canvasFromWorld * t.localToWorldMatrix();
    // Handled before the object's own graphic, so the mask clips that one too. The clip is the
    // axis-aligned box around the transformed corners; a rotated mask thus clips to its bounding
    // box, not to its slanted edges.
    if (mask && mask->isActiveAndEnabled() && rt) {
        Vector3 corners[4];
        rt->GetLocalCorners(corners);
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const Vector3& corner : corners) {
            const Vector3 p = toCanvas.MultiplyPoint3x4(corner);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        Rect r = Rect::MinMaxRect(x0, y0, x1, y1);
        // A nested mask can only narrow the area its parents left.
        if (clip >= 0) r = Intersect(data.clips[size_t(clip)], r);
        data.clips.push_back(r);
        clip = int(data.clips.size()) - 1;
    }
    if (graphic && graphic->isActiveAndEnabled()) {
        // The canvas is assigned before Refresh because a Text picks its atlas by the scale of its
        // canvas. Refresh in turn precedes version(), so that whatever it marks is part of this
        // entry.
        if (graphic->canvas_.get() != data.canvas.get()) graphic->canvas_ = data.canvas.get();
        graphic->Refresh();
        data.entries.push_back(
            {graphic, clip, graphic->version(), rt ? rt->version() : 0, toCanvas});
    }
    for (Transform* child : t.children()) Gather(data, *child, clip, canvasFromWorld);
}

// Sums over placed_ and sorted_, so Rebuild must have filled both before calling this.
void UiSystem::ReserveFor(CanvasData& data) {
    // Grown once to the room the placed graphics set aside for their triangles (a sliced bar has
    // room for all nine cells while it fills up; clipping may add a few), not by doubling through
    // every size on the way when more of them show at once than ever before.
    size_t vertices = 0, indices = 0;
    for (int i : sorted_) {
        const VertexHelper& g = data.entries[size_t(placed_[size_t(i)].entry)].graphic->geometry();
        vertices += g.vertices().capacity();
        indices += g.indices().capacity();
    }
    vertices = std::max(vertices, data.roomVertices);
    indices = std::max(indices, data.roomIndices);
    data.positions.reserve(vertices);
    data.uvs.reserve(vertices);
    data.colors.reserve(vertices);
    data.indices.reserve(indices);
    data.mesh.Reserve(vertices, 0, true);
}

// Appends one graphic to the canvas mesh in canvas space. Without a clip the vertices stay shared
// between triangles; with one, each triangle is cut on its own and emitted with vertices of its
// own.
void UiSystem::AppendClipped(CanvasData& data, const Graphic& g, const Entry& e, const Rect* clip) {
    const auto& verts = const_cast<Graphic&>(g).geometry().vertices();
    const auto& idx = const_cast<Graphic&>(g).geometry().indices();
    if (!clip) {
        // Read before any vertex is added: the graphic's indices start at zero and need this
        // offset in the shared arrays.
        const auto base = std::uint32_t(data.positions.size());
        for (const UiVertex& v : verts) {
            data.positions.push_back(e.toCanvas.MultiplyPoint3x4(v.position));
            data.uvs.push_back(v.uv);
            data.colors.push_back(v.color);
        }
        for (std::uint32_t i : idx) data.indices.push_back(base + i);
        return;
    }
    // Each cut of a convex polygon adds at most one vertex, so a triangle ends with at most 3 + 4
    // = 7 and the buffers have room to spare.
    ClipVertex a[16], b[16];
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const UiVertex& v = verts[idx[t + size_t(k)]];
            a[k] = {e.toCanvas.MultiplyPoint3x4(v.position), v.uv, v.color};
        }
        int n = 3;
        // The four cuts alternate between the buffers, and the even count leaves the result in a,
        // which the code below reads. A fifth cut would leave it in b.
        n = ClipAgainst(a, n, b, 0, clip->xMin(), 1);
        n = ClipAgainst(b, n, a, 0, clip->xMax(), -1);
        n = ClipAgainst(a, n, b, 1, clip->yMin(), 1);
        n = ClipAgainst(b, n, a, 1, clip->yMax(), -1);
        if (n < 3) continue;
        const auto base = std::uint32_t(data.positions.size());
        for (int k = 0; k < n; ++k) {
            data.positions.push_back(a[k].p);
            data.uvs.push_back(a[k].uv);
            data.colors.push_back(a[k].c);
        }
        // Splits the convex remainder into a fan around its first vertex: five vertices give
        // triangles (0,1,2), (0,2,3) and (0,3,4).
        for (int k = 1; k + 1 < n; ++k) {
            data.indices.push_back(base);
            data.indices.push_back(base + std::uint32_t(k));
            data.indices.push_back(base + std::uint32_t(k + 1));
        }
    }
}

// Works in four stages: build all geometry, give each visible graphic a depth, sort by depth and
// material, then write the vertices with one index range per run of equal material. Sorting moves
// graphics of one material together without changing which of two overlapping graphics is on top.
void UiSystem::Rebuild(CanvasData& data) {
    // Texts rasterise new characters as they are built; when that grows a shared atlas, the texts
    // built before it hold stale texture coordinates, so they are built again before any draw.
    const std::uint64_t growths = FontAtlas::growths();
    for (const Entry& e : data.entries) e.graphic->geometry();
    if (FontAtlas::growths() != growths) {
        for (const Entry& e : data.entries) {
            e.graphic->Refresh();
            e.graphic->geometry();
        }
    }
    placed_.clear();
    keys_.clear();
    keyInfo_.clear();
    // The scratch lists hold every graphic the canvas can show, so that showing more of them at
    // once than ever before grows nothing.
    const size_t room = std::max(data.entries.size(), data.roomGraphics);
    SetAsideRoom(placed_, room);
    SetAsideRoom(sorted_, room);
    SetAsideRoom(keys_, room);
    SetAsideRoom(keyInfo_, room);
    for (size_t i = 0; i < data.entries.size(); ++i) {
        const Entry& e = data.entries[i];
        Graphic& g = *e.graphic;
        const VertexHelper& vh = g.geometry();
        Material* m = g.material() ? g.material() : DefaultMaterial(g.mainTexture());
        int key = -1;
        for (size_t k = 0; k < keys_.size(); ++k)
            if (keys_[k] == m) key = int(k);
        if (key < 0) {
            keys_.push_back(m);
            key = int(keys_.size()) - 1;
        }
        // Starts out empty and stays so when there are no vertices or the colour is fully
        // transparent.
        Placed p{int(i), key, 0, Rect(), true, false};
        // A wholly transparent graphic (a hidden button's hit area) draws nothing, so it costs no
        // triangles and no draw call; it stays an entry, so it still takes pointer events.
        if (vh.vertexCount() > 0 && g.vertexColor().a > 0.0f) {
            float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
            for (const UiVertex& v : vh.vertices()) {
                const Vector3 q = e.toCanvas.MultiplyPoint3x4(v.position);
                x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
                x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
            }
            p.bounds = Rect::MinMaxRect(x0, y0, x1, y1);
            if (e.clip >= 0) {
                const Rect& c = data.clips[size_t(e.clip)];
                // Wholly outside its clip: nothing to draw, nothing to overlap.
                p.empty = !Overlaps(c, p.bounds);
                // Has to be tested on the full bounds, before the next line cuts them to the clip.
                // The cut bounds then keep hidden parts from counting as overlaps.
                p.needsClip = !Inside(c, p.bounds);
                p.bounds = Intersect(c, p.bounds);
            } else {
                p.empty = false;
            }
        }
        // A graphic goes one level above any earlier one of another material that it overlaps, and
        // at least level with those of its own. Image A, text B over it and a separate image C get
        // depths 0, 1, 0 and sort to A, C, B: two batches. If C covered B it would get depth 2,
        // making three. Each graphic is compared with all before it, so the cost grows with the
        // square of their number.
        if (!p.empty)
            for (const Placed& q : placed_)
                if (!q.empty && Overlaps(q.bounds, p.bounds))
                    p.depth = std::max(p.depth, q.depth + (q.key == p.key ? 0 : 1));
        placed_.push_back(p);
    }
    sorted_.clear();
    for (size_t i = 0; i < placed_.size(); ++i)
        if (!placed_[i].empty) sorted_.push_back(int(i));
    // Ties keep their gathering order through the index itself: std::stable_sort would take a
    // heap buffer on every rebuild, and a progress bar rebuilds its canvas every frame.
    std::sort(sorted_.begin(), sorted_.end(), [&](int a, int b) {
        const Placed &pa = placed_[size_t(a)], &pb = placed_[size_t(b)];
        if (pa.depth != pb.depth) return pa.depth < pb.depth;
        if (pa.key != pb.key) return pa.key < pb.key;
        return a < b;
    });

    data.positions.clear();
    data.uvs.clear();
    data.colors.clear();
    data.indices.clear();
    data.ranges.clear();
    data.rangeRoom.clear();
    data.batches.clear();
    ReserveFor(data);
    int currentKey = -1;
    for (int i : sorted_) {
        const Placed& p = placed_[size_t(i)];
        const Entry& e = data.entries[size_t(p.entry)];
        // Only a change of material starts a batch, so a run continues across depths: material 1
        // ending depth 0 and opening depth 1 stays one draw. A range's length is known once the
        // next run starts, or after the loop for the last.
        if (p.key != currentKey) {
            if (!data.ranges.empty())
                data.ranges.back().second = data.indices.size() - data.ranges.back().first;
            data.ranges.push_back({data.indices.size(), 0});
            data.rangeRoom.push_back(0);
            data.batches.push_back(
                {static_cast<const Material*>(keys_[size_t(p.key)]), int(data.batches.size())});
            currentKey = p.key;
        }
        AppendClipped(data, *e.graphic, e, p.needsClip ? &data.clips[size_t(e.clip)] : nullptr);
        data.rangeRoom.back() += e.graphic->geometry().indices().capacity();
    }
    if (!data.ranges.empty())
        data.ranges.back().second = data.indices.size() - data.ranges.back().first;

    Mesh& mesh = data.mesh;
    mesh.SetVertices(data.positions);
    mesh.SetUVs(data.uvs);
    mesh.SetColors(data.colors);
    mesh.SetSubMeshCount(std::max<int>(1, int(data.batches.size())));
    for (size_t b = 0; b < data.ranges.size(); ++b) {
        // A batch may come to hold any of the canvas's graphics.
        mesh.ReserveTriangles(
            int(b), std::max({data.rangeRoom[b], data.ranges[b].second, data.roomIndices}));
        // Ranges and batches are pushed together, so b is also the batch's submesh number. The
        // indices already point into the shared vertex arrays and need no further offset.
        mesh.SetTriangles(std::span<const std::uint32_t>(data.indices.data() + data.ranges[b].first,
                                                         data.ranges[b].second),
                          int(b));
    }
    // Nothing is visible, but the mesh keeps one submesh; it is emptied so that the previous
    // triangles do not stay in it.
    if (data.ranges.empty()) mesh.SetTriangles(std::span<const std::uint32_t>(), 0);
    // Copied, not moved: Raycast still reads entries, and the copy is what the next RefreshCanvas
    // compares with.
    data.built = data.entries;
    data.builtClips = data.clips;
    data.dirty = false;
    ++stats_.rebuilds;
}

// Refreshes again because the update may have moved or changed graphics since BeforeUpdate. The
// overlay view clears the colour only when no camera has rendered; otherwise it would wipe the
// scene.
void UiSystem::Render() {
    Refresh();
    Engine* engine = Engine::TryCurrent();
    RenderSystem* render = engine ? engine->GetSystem<RenderSystem>() : nullptr;
    if (!render) return;
    Draw(render->device(), render->stats().cameras == 0);
}

// Expects a Refresh just before it, which removes the data of destroyed canvases; the canvas
// pointers are followed here without a test. The statistics restart with each call, before Rebuild
// adds to them.
void UiSystem::Draw(RenderDevice& device, bool clear) {
    stats_ = Stats();
    order_.clear();
    for (auto& d : canvases_) order_.push_back(d.get());
    // World canvases first (they belong to the scene), then overlays by sorting order; a stable
    // insertion sort keeps enabling order among equals and allocates nothing.
    auto before = [](const CanvasData* a, const CanvasData* b) {
        const Canvas& ca = *a->canvas;
        const Canvas& cb = *b->canvas;
        const bool wa = ca.renderMode == RenderMode::WorldSpace,
                   wb = cb.renderMode == RenderMode::WorldSpace;
        if (wa != wb) return wa;
        if (ca.sortingOrder != cb.sortingOrder) return ca.sortingOrder < cb.sortingOrder;
        return ca.enableOrder_ < cb.enableOrder_;
    };
    for (size_t i = 1; i < order_.size(); ++i)
        for (size_t j = i; j > 0 && before(order_[j], order_[j - 1]); --j)
            std::swap(order_[j - 1], order_[j]);

    // A view per world canvas and one for the overlays; a draw per graphic at most.
    size_t graphics = 0;
    for (const CanvasData* data : order_)
        graphics += std::max(data->roomGraphics, data->entries.size());
    device.ExpectMore(order_.size() + 1, graphics);
    bool overlayBegun = false;
    for (CanvasData* data : order_) {
        Canvas& canvas = *data->canvas;
        if (data->dirty) Rebuild(*data);
        ++stats_.canvases;
        stats_.graphics += int(data->built.size());
        stats_.batches += int(data->batches.size());
        stats_.vertices += int(data->positions.size());
        ViewSetup view;
        if (canvas.renderMode == RenderMode::WorldSpace) {
            Camera* camera = canvas.eventCamera();
            // Without a camera a world canvas is not drawn, though its mesh was brought up to date
            // and counted above.
            if (!camera) continue;
            const Rect r = camera->pixelRect();
            view.x = int(r.x), view.y = int(r.y), view.width = int(r.width),
            view.height = int(r.height);
            view.clearColor = view.clearDepth = false;
            view.view = camera->worldToCameraMatrix();
            view.projection = camera->projectionMatrix();
            view.viewProjection = view.projection * view.view;
            view.cameraPosition = camera->transform()->position();
            device.BeginView(view);
        } else if (!overlayBegun) {
            // All overlays share the view begun by the first of them. This works because the sort
            // put every world canvas earlier, so no other view can begin in between.
            overlayBegun = true;
            view.width = device.width();
            view.height = device.height();
            view.clearColor = clear;
            view.color = Color(0, 0, 0, 1);
            // Depth is cleared even when the colour is kept, so the depth left by the scene cannot
            // hide the overlays.
            view.clearDepth = true;
            // One unit is one pixel with the origin at the lower left, the space in which Refresh
            // placed and scaled the overlay canvases.
            view.projection = Matrix4x4::Ortho(0, float(device.width()), 0, float(device.height()),
                                               -10000, 10000);
            view.viewProjection = view.projection;
            device.BeginView(view);
        }
        const Matrix4x4& model = canvas.transform()->localToWorldMatrix();
        for (const Batch& b : data->batches) {
            DrawCall call;
            call.mesh = &data->mesh;
            call.subMesh = b.subMesh;
            call.material = b.material;
            call.model = model;
            call.transparent = true;
            device.Draw(call);
            ++stats_.drawCalls;
        }
    }
}

// An upper bound for Raycast, which adds at most one result per entry. Graphics counted when the
// canvas was set up are included even while hidden.
size_t UiSystem::roomForHits() const {
    size_t room = 0;
    for (const auto& d : canvases_) room += std::max(d->roomGraphics, d->entries.size());
    return room;
}

// Appends to results and sorts only its own part, leaving earlier elements in place. It walks
// entries, not batches, so fully transparent graphics can be hit as well.
void UiSystem::Raycast(const Vector2& position, std::vector<RaycastResult>& results) const {
    const size_t first = results.size();
    for (const auto& d : canvases_) {
        Canvas* canvas = d->canvas.get();
        if (!canvas) continue;
        const Camera* camera = canvas->eventCamera();
        if (canvas->renderMode == RenderMode::WorldSpace && !camera) continue;
        for (size_t i = 0; i < d->entries.size(); ++i) {
            const Entry& e = d->entries[i];
            Graphic* g = e.graphic;
            if (!g->raycastTarget) continue;
            RectTransform* rt = g->rectTransform();
            if (!rt) continue;
            Vector3 world;
            if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, position, camera,
                                                                          world))
                continue;
            // The rectangle test is done in the graphic's local space, so it also holds for
            // rotated and scaled graphics.
            const Vector3 l3 = rt->transform()->InverseTransformPoint(world);
            const Vector2 local(l3.x, l3.y);
            if (!rt->rect().Contains(local)) continue;
            if (e.clip >= 0) {
                // Clips are stored in canvas space, so the local point goes through the entry's
                // matrix before the comparison. A graphic masked out at this point takes no hit
                // there.
                const Vector3 c = e.toCanvas.MultiplyPoint3x4(l3);
                if (!d->clips[size_t(e.clip)].Contains(Vector2(c.x, c.y))) continue;
            }
            if (!g->IsRaycastLocationValid(local)) continue;
            RaycastResult r;
            r.gameObject = g->gameObject();
            r.graphic = g;
            r.canvas = canvas;
            // The gathering index, not the place in the sorted batches; of two overlapping
            // graphics the higher index is drawn on top.
            r.depth = int(i);
            r.sortingOrder = canvas->sortingOrder;
            r.screenPosition = position;
            r.worldPosition = world;
            r.distance = camera ? (world - camera->transform()->position()).magnitude() : 0;
            results.push_back(r);
        }
    }
    // Overlays before world canvases, higher sorting orders first, then later-drawn first. The keys
    // tell every two hits apart (a canvas's graphics by their drawing index), so std::sort gives
    // the one order without the heap buffer std::stable_sort takes on each pointer move.
    std::sort(results.begin() + long(first), results.end(),
              [](const RaycastResult& a, const RaycastResult& b) {
                  const bool wa = a.canvas->renderMode == RenderMode::WorldSpace;
                  const bool wb = b.canvas->renderMode == RenderMode::WorldSpace;
                  if (wa != wb) return wb;
                  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
                  if (a.canvas != b.canvas) return a.canvas->enableOrder_ > b.canvas->enableOrder_;
                  // Reached only by two hits on one canvas, since the line above settles different
                  // canvases. On a world canvas the nearer hit wins, and equal distances fall
                  // through to the drawing index.
                  if (wa && a.distance != b.distance) return a.distance < b.distance;
                  return a.depth > b.depth;
              });
}

}  // namespace engine
