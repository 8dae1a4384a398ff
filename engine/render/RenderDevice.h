#pragma once
// RenderDevice: the back end the RenderSystem draws through. One frame is
//   BeginFrame, then per camera BeginView and its Draw calls, then EndFrame (present).
// Back ends: GlesDevice (OpenGL ES 3.0) in an SDL2 window (SdlWindowDevice) or in an offscreen
// frame of EGL's surfaceless platform (EglSurfacelessDevice), and NullDevice, which only records
// what it was asked to draw (tests, headless runs).
//
// A draw names engine data (mesh, material) rather than GPU objects: each back end keeps its own
// GPU copies, refreshed when Mesh::version() or Texture2D::version() changes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

class Material;
class Mesh;
class Renderer;

struct ViewSetup {
    /// Viewport in pixels, origin at the lower left.
    int x = 0, y = 0, width = 1, height = 1;
    bool clearColor = true;
    bool clearDepth = true;
    Color color;
    Matrix4x4 view;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Vector3 cameraPosition;
    Vector3 cameraRight{1, 0, 0};
    Vector3 cameraUp{0, 1, 0};
    /// The way the light travels (unit), its colour times intensity, and the ambient light.
    Vector3 lightDirection{0, -1, 0};
    Color lightColor = Color::white();
    Color ambient{0.4f, 0.4f, 0.45f, 1};
};

struct DrawCall {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    Matrix4x4 model;
    /// Skin matrices (skinned variant) or null.
    const Matrix4x4* bones = nullptr;
    int boneCount = 0;
    bool transparent = false;
    /// Per-draw multiplier the shader may use (uTint).
    Color tint = Color::white();
    /// For records and statistics only: the renderer drawn, or the first of a batch.
    const Renderer* renderer = nullptr;
    /// A batch's renderers (a mesh combined from theirs); empty for a single renderer's draw.
    std::span<const Renderer* const> members;
};

/// RGBA8 pixels, rows top to bottom (as image files store them).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    /// "null", "egl-surfaceless", "sdl-window".
    virtual const char* name() const = 0;
    /// The drawable size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    /// Window events (SdlWindowDevice); false once the user asked to close.
    virtual bool PollEvents() { return true; }
    virtual void BeginFrame() {}
    /// At most `views` more views and `draws` more draws (with as many batched members) are
    /// coming this frame: a back end that records them sets the room aside, so a frame drawing
    /// more than any before grows nothing.
    virtual void ExpectMore(size_t /*views*/, size_t /*draws*/) {}
    virtual void BeginView(const ViewSetup& view) = 0;
    virtual void Draw(const DrawCall& call) = 0;
    /// Finishes the frame (presents it in a window).
    virtual void EndFrame() {}
    /// The last finished frame. False (with `why` filled) when the back end has no pixels.
    virtual bool ReadPixels(PixelImage& out, std::string& why) = 0;
};

}  // namespace engine
