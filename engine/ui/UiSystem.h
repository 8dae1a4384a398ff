#pragma once
// UiSystem: the engine subsystem behind every canvas — layout, the pointer events, batching and
// drawing. Added to the engine by the first Canvas or EventSystem enabled.
//
// Input phase (after Input has read the frame): canvases are sized to the screen, rectangles
// applied, pending layouts rebuilt, each canvas's drawing list gathered, then the current
// EventSystem handles the frame's pointer events against that list.
//
// Render phase (after the 3D scene): the same refresh again (updates may have changed things),
// then each canvas whose drawing list changed — a graphic's look, rectangle, placement, clip or
// the order of graphics — rebuilds its batches; unchanged canvases re-issue the batches they
// have. World-space canvases draw first with their camera and the scene's depth, overlays after,
// in ascending sorting order, over the whole frame (cleared to black when no camera drew).
//
// Batching: a graphic's depth is one above the highest earlier graphic it overlaps that draws
// with another material or texture (equal to it when they share one); graphics are then drawn by
// depth and grouped by material and texture. So texts of one size, or icons of one sheet, that
// do not cover each other's neighbours draw in one call, while what overlaps keeps its order.
// One draw call per batch, one dynamic mesh per canvas, no allocation when nothing changes.
//
// Drawing needs a RenderSystem in the engine; without one (headless logic tests) the UI lays out
// and takes events but draws nothing.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Mesh.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/reflect/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Canvas;
class Graphic;
class RenderDevice;
class Texture2D;
class Transform;

class UiSystem : public EngineSystem {
public:
    struct Stats {
        int canvases = 0;
        int graphics = 0;
        int batches = 0;
        int drawCalls = 0;
        /// Canvases whose batches were rebuilt this frame.
        int rebuilds = 0;
        int vertices = 0;
    };

    UiSystem();
    ~UiSystem() override;

    /// The current engine's UI system, or null.
    static UiSystem* Find();

    /// After input (-1000) and the window (-100); after the 3D scene in the render phase.
    int order() const override { return 100; }
    void BeforeUpdate() override;
    void Render() override;

    /// Sizes, layouts and drawing lists up to date now (both phases call it). Nothing is done when
    /// nothing the UI draws from changed since the last refresh: no object under a canvas changed
    /// (placement, hierarchy, active state, components, their enabled flags), no graphic changed
    /// its look, no layout is pending, the screen, the canvases, their modes and scales are the
    /// same. So a still HUD costs a few comparisons per frame.
    void Refresh();
    /// Every raycast-target graphic under the screen point, front to back (appended).
    void Raycast(const Vector2& screenPosition, std::vector<RaycastResult>& results) const;
    /// The most hits one raycast can give: every graphic each canvas can show.
    size_t roomForHits() const;

    /// Drawing lists rebuilt and draws issued to `device` (the render phase does this with the
    /// RenderSystem's device; benchmarks may call it directly).
    void Draw(RenderDevice& device, bool clear);

    const Stats& stats() const { return stats_; }
    /// Refreshes that did the work so far (a still UI adds none).
    std::uint64_t refreshes() const { return refreshes_; }
    /// The material graphics draw with when they have none: the "UI" shader over `texture`.
    Material* DefaultMaterial(Texture2D* texture);

private:
    struct Entry {
        Graphic* graphic;
        int clip;
        std::uint64_t version;
        std::uint64_t rectVersion;
        Matrix4x4 toCanvas;
        bool operator==(const Entry& o) const;
    };
    struct Batch {
        const Material* material;
        int subMesh;
    };
    struct Placed {
        int entry;
        int key;
        int depth;
        Rect bounds;
        bool empty;
        bool needsClip;
    };
    struct CanvasData {
        Ref<Canvas> canvas;
        std::vector<Entry> entries, built;
        std::vector<Rect> clips, builtClips;
        bool dirty = true;
        Mesh mesh;
        std::vector<Batch> batches;
        std::vector<Vector3> positions;
        std::vector<Vector2> uvs;
        std::vector<Color> colors;
        std::vector<std::uint32_t> indices;
        std::vector<std::pair<size_t, size_t>> ranges;  // per batch: first index, count
        std::vector<size_t> rangeRoom;  // per batch: the room its graphics set aside for indices
        bool seen = false;
        // The room of every graphic under the canvas when it was first seen, shown or not.
        size_t roomGraphics = 0, roomVertices = 0, roomIndices = 0;
    };

    struct CanvasState {
        const Canvas* canvas;
        int renderMode;
        float scaleFactor;
        bool operator==(const CanvasState&) const = default;
    };
    bool NeedsRefresh();
    void RememberState();
    CanvasData& DataFor(Canvas* canvas);
    void RefreshCanvas(CanvasData& data);
    void Gather(CanvasData& data, Transform& t, int clip, const Matrix4x4& canvasFromWorld);
    void Rebuild(CanvasData& data);
    void ReserveFor(CanvasData& data);
    void SetAsideFor(CanvasData& data);
    void AppendClipped(CanvasData& data, const Graphic& g, const Entry& e, const Rect* clip);

    std::vector<std::unique_ptr<CanvasData>> canvases_;
    std::vector<CanvasData*> order_;
    struct DefaultEntry {
        Ref<Texture2D> texture;
        std::unique_ptr<Material> material;
    };
    std::unordered_map<const Texture2D*, DefaultEntry> defaults_;
    std::unique_ptr<Material> whiteMaterial_;
    std::vector<Placed> placed_;
    std::vector<int> sorted_;
    std::vector<const void*> keys_;
    std::vector<std::pair<const Material*, Texture2D*>> keyInfo_;
    Stats stats_;
    // What the last refresh saw (see Refresh).
    bool refreshed_ = false;
    std::uint64_t refreshes_ = 0;
    std::uint64_t epoch_ = 0;
    std::uint64_t graphicChanges_ = 0;
    std::uint64_t atlasGrowths_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    std::vector<CanvasState> seen_, scratch_;
};

}  // namespace engine
