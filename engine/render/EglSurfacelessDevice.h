#pragma once
// EglSurfacelessDevice: OpenGL ES 3.0 without a window or display server, through EGL's
// surfaceless platform (EGL_MESA_platform_surfaceless): the context draws into a framebuffer
// object of the requested size (colour RGBA8 and a 24-bit depth buffer), which ReadPixels reads.
// This is how headless runs and tests produce real frames (on Mesa's software rasteriser when
// there is no GPU).

#include <memory>
#include <string>

#include "engine/render/GlesDevice.h"

namespace engine {

class EglSurfacelessDevice : public GlesDevice {
public:
    /// A device drawing width x height frames, or null with `why` saying what failed (no EGL
    /// platform, no GLES 3 context, an incomplete framebuffer).
    static std::unique_ptr<EglSurfacelessDevice> Create(int width, int height, std::string& why);
    ~EglSurfacelessDevice() override;

    const char* name() const override { return "egl-surfaceless"; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    /// Waits until the GPU has drawn the frame. Offscreen there is no swap to pace the driver, so
    /// without this it queues frames and renders them in bursts: frame times would swing between
    /// nothing and long stalls, and a screenshot could read a frame still being drawn.
    void EndFrame() override;

protected:
    unsigned targetFramebuffer() const override { return framebuffer_; }

private:
    EglSurfacelessDevice() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
