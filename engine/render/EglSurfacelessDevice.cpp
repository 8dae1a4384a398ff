/*
 * Renders without a window: it opens an OpenGL ES 3.0 context on Mesa's surfaceless EGL platform
 * and draws into an offscreen framebuffer. Create works in stages, display, context, then
 * framebuffer, and on failure sets why and returns null. Until the device object exists each
 * failure cleans up by hand; afterwards the destructor does it.
 */
#include "engine/render/EglSurfacelessDevice.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>

#include "engine/platform/Log.h"

namespace engine {

std::unique_ptr<EglSurfacelessDevice> EglSurfacelessDevice::Create(int width, int height,
                                                                   std::string& why) {
    if (width < 1 || height < 1 || width > 8192 || height > 8192) {
        why = "frame size must be between 1x1 and 8192x8192";
        return nullptr;
    }
    // Asked without a display, this lists the client extensions. The result is null where EGL
    // doesn't support that query, hence the test before strstr.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        why = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        why = "eglGetPlatformDisplayEXT is missing";
        return nullptr;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        why = "the surfaceless EGL display does not initialise";
        return nullptr;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    // The surface type is set to 0 because its default asks for window support, which a
    // surfaceless display need not offer.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &configs);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                        EGL_NONE};
    // When no config matched, the context is requested without one; the framebuffer below defines
    // its own formats, so no config is needed for them.
    EGLContext context = eglCreateContext(display, configs > 0 ? config : EGL_NO_CONFIG_KHR,
                                          EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        why = "no OpenGL ES 3.0 context on the surfaceless display";
        eglTerminate(display);
        return nullptr;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        why = "the context cannot be made current without a surface";
        eglDestroyContext(display, context);
        eglTerminate(display);
        return nullptr;
    }
    // The handles are stored before any GL object is made, so the destructor can release
    // everything from here on.
    std::unique_ptr<EglSurfacelessDevice> d(new EglSurfacelessDevice());
    d->display_ = display;
    d->context_ = context;
    d->width_ = width;
    d->height_ = height;
    glGenFramebuffers(1, &d->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, d->framebuffer_);
    glGenRenderbuffers(1, &d->colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, d->colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              d->colorBuffer_);
    glGenRenderbuffers(1, &d->depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, d->depthBuffer_);
    // Depth and stencil share one packed buffer, 24 and 8 bits per pixel, attached to both points
    // at once.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              d->depthBuffer_);
    // Returning here destroys the device before InitGl has run, so ReleaseGl must cope with that
    // state.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        why = "the offscreen framebuffer is incomplete";
        return nullptr;  // the destructor releases what was made
    }
    d->InitGl();
    Log::Info("render: offscreen {}x{} frames on {}", width, height, d->description());
    return d;
}

// There is no surface to swap, so the frame ends by waiting until the GPU has completed all
// commands.
void EglSurfacelessDevice::EndFrame() {
    glFinish();
}

EglSurfacelessDevice::~EglSurfacelessDevice() {
    auto display = static_cast<EGLDisplay>(display_);
    auto context = static_cast<EGLContext>(context_);
    // GL deletes act on the current context, and another device may have made its own current
    // since.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
    ReleaseGl();
    glDeleteRenderbuffers(1, &colorBuffer_);
    glDeleteRenderbuffers(1, &depthBuffer_);
    glDeleteFramebuffers(1, &framebuffer_);
    // A context that is still current is only marked for destruction, so it is released first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    // The display stays initialised: Mesa shares it per process, and terminating it under another
    // device (a test that makes several in turn) would pull the context from under it.
}

}  // namespace engine
