#pragma once
// SdlWindowDevice: OpenGL ES 3.0 in a desktop window made with SDL2 (portrait 540 x 960 unless told
// otherwise, resizable). PollEvents pumps SDL's event queue once per frame, keeps Screen's size in
// step with the drawable and hands every event to the handler the input layer installs.
// EndFrame presents the frame.

#include <functional>
#include <memory>
#include <string>

#include "engine/render/GlesDevice.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class SdlWindowDevice : public GlesDevice {
public:
    /// A window, or null with `why` saying what failed (no display, no GLES 3 context).
    static std::unique_ptr<SdlWindowDevice> Create(int width, int height, const std::string& title,
                                                   std::string& why);
    ~SdlWindowDevice() override;

    const char* name() const override { return "sdl-window"; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool PollEvents() override;
    void EndFrame() override;
    /// Presented frames are gone from the back buffer; screenshots use the offscreen back end.
    bool ReadPixels(PixelImage& out, std::string& why) override;

    /// Receives every SDL event (keys, touches, focus) after the window has seen it.
    void SetEventHandler(std::function<void(const SDL_Event&)> handler) {
        handler_ = std::move(handler);
    }
    bool closeRequested() const { return closeRequested_; }

private:
    SdlWindowDevice() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    bool closeRequested_ = false;
    std::function<void(const SDL_Event&)> handler_;
};

}  // namespace engine
