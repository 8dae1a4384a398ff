/*
 * Fetches a device's pixels and encodes them as PNG, passing on the device's reason if reading
 * fails.
 */
#include "engine/render/Screenshot.h"

#include <stb/stb_image_write.h>

namespace engine {

bool Screenshot::WritePng(const PixelImage& image, const std::string& file) {
    if (image.width < 1 || image.height < 1) return false;
    // Rows are packed four-byte pixels, so the stride is width * 4: 800 pixels take 3200 bytes.
    return stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

bool Screenshot::Write(RenderDevice& device, const std::string& file, std::string& why) {
    PixelImage image;
    if (!device.ReadPixels(image, why)) return false;
    if (!WritePng(image, file)) {
        why = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace engine
