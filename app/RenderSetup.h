#pragma once
// RenderSetup: how the crewfall executable draws — the choice of render back end from its flags,
// and the screenshot written at the end of a run.
//
//   --screenshot FILE.png [--size WxH]  offscreen frames through EGL (default 1080x1920); the last
//                                       frame is written to FILE.png when the run ends;
//   --headless [--size WxH]             no drawing at all (the null back end; default 1080x1920);
//   otherwise                           a window (portrait 540x960 by default), or the null back
//   end
//                                       when there is no display to open one on.

#include <string>
#include <string_view>

namespace engine {
class Engine;
class RenderSystem;
}  // namespace engine

namespace crewfall {

struct RenderOptions {
    bool headless = false;
    /// Set: render offscreen and write the last frame here.
    std::string screenshotFile;
    /// 0: the default for the back end.
    int width = 0;
    int height = 0;
};

/// Registers the render module and adds the RenderSystem with the back end the options call for.
/// Throws std::runtime_error when a screenshot is asked for and offscreen rendering cannot start.
engine::RenderSystem& InstallRenderer(engine::Engine& engine, const RenderOptions& options);

/// Models loaded from now on get renderers: a MeshFilter and MeshRenderer, or a SkinnedMeshRenderer
/// bound to the model's bones, with one Standard material per sub-mesh in the file's colour.
/// InstallRenderer calls it; tools and tests that load models without a renderer may call it alone.
void InstallModelRenderers();

/// Writes the last rendered frame as PNG. False, with `why` filled, when there is no renderer, the
/// back end keeps no pixels, or the file cannot be written.
bool WriteScreenshot(engine::Engine& engine, const std::string& file, std::string& why);

/// False once the user closed the window (always true without one).
bool RenderWindowOpen(engine::Engine& engine);

}  // namespace crewfall
