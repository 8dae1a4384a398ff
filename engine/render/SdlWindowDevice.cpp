/*
 * Opens a window with an OpenGL ES 3.0 context, pumps its events and presents its frames. Create
 * acquires the video subsystem, the window and the context in that order, and each failure path
 * releases what it already holds before returning null with a reason. A finished device therefore
 * owns all three, and the destructor gives them back in reverse order. PollEvents keeps the cached
 * drawable size and Screen equal.
 */
#include "engine/render/SdlWindowDevice.h"

#include <SDL.h>

#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/SdlInputEvents.h"

namespace engine {

std::unique_ptr<SdlWindowDevice> SdlWindowDevice::Create(int width, int height,
                                                         const std::string& title,
                                                         std::string& why) {
    // GLES through EGL, as on the phones the game ships to.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no video device: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw where nobody can see (offscreen, dummy,
    // a console's framebuffer): that is no window for a player.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "x11" && driver != "wayland" && driver != "cocoa" && driver != "windows" &&
        driver != "android") {
        why = "no screen (SDL's video driver is \"" + driver + "\")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL chooses the window's pixel format from these attributes, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        why = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // The error text is copied before the cleanup calls, which could replace it.
        why = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(1);
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<SdlWindowDevice> d(new SdlWindowDevice());
    d->window_ = window;
    d->context_ = context;
    // The drawable is measured in pixels and can exceed the requested size: 540 x 960 on a display
    // scaled by 2 gives 1080 x 1920.
    SDL_GL_GetDrawableSize(window, &d->width_, &d->height_);
    Screen::SetSize(d->width_, d->height_);
    d->InitGl();
    Log::Info("render: window {}x{} on {}", d->width_, d->height_, d->description());
    return d;
}

SdlWindowDevice::~SdlWindowDevice() {
    // GL deletes objects in the current context, so this one is made current first, and ReleaseGl
    // must run before the context is deleted.
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    ReleaseGl();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Drains the whole queue. Nothing in this class clears closeRequested_, so after one quit event
// each later call returns false too.
bool SdlWindowDevice::PollEvents() {
    // The window's size in its own units maps mouse positions onto the drawable's pixels.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closeRequested_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SDL_GL_GetDrawableSize(window_, &width_, &height_);
            // Refreshed before the event is passed on, so the resize event and those queued behind
            // it are mapped with the new sizes.
            SDL_GetWindowSize(window_, &ww, &wh);
            Screen::SetSize(width_, height_);
        }
        EnqueueSdlInput(e, ww, wh, width_, height_);
        if (handler_) handler_(e);
    }
    return !closeRequested_;
}

void SdlWindowDevice::EndFrame() {
    SDL_GL_SwapWindow(window_);
}

bool SdlWindowDevice::ReadPixels(PixelImage&, std::string& why) {
    why = "a window's presented frame cannot be read back; --screenshot renders offscreen";
    return false;
}

}  // namespace engine
