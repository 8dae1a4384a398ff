#pragma once
// Screenshot: the last rendered frame as a PNG file.

#include <string>

#include "engine/render/RenderDevice.h"

namespace engine {

class Screenshot {
public:
    /// Reads the device's last frame and writes it to `file` (PNG). False, with `why` filled, when
    /// the back end has no pixels or the file cannot be written; nothing is thrown.
    static bool Write(RenderDevice& device, const std::string& file, std::string& why);
    /// Writes an image as PNG; false when the file cannot be written.
    static bool WritePng(const PixelImage& image, const std::string& file);
};

}  // namespace engine
