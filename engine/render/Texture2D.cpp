/*
 * Holds an RGBA image in main memory as one byte array and fills it from a colour, an image file
 * or a caller's bytes. LoadFile decodes, flips the rows and hands the result to SetPixels, which
 * like CopyPixels swaps the whole image and raises the version through Apply. SetPixel edits in
 * place and leaves the version alone, so a run of edits needs one Apply at the end.
 */
#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/reflect/ContentError.h"

namespace engine {

namespace {
std::uint8_t ToByte(float v) {
    // Clamping first keeps the cast in range; rounding is to nearest, so 0.5 gives 127.5 and is
    // stored as 128.
    return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
}  // namespace

Texture2D::Texture2D(int width, int height, Color fill) {
    if (width < 1 || height < 1)
        throw std::invalid_argument("Texture2D: size must be at least 1x1");
    width_ = width;
    height_ = height;
    // One conversion, then copies: a 2048 x 2048 font page is made in a few milliseconds.
    const std::uint8_t texel[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    pixels_.resize(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], texel, 4);
}

std::unique_ptr<Texture2D> Texture2D::LoadFile(const std::filesystem::path& file,
                                               const std::string& assetPath) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image return four channels whatever the file holds, so the size is w *
    // h * 4.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        throw ContentError(
            assetPath, "",
            std::string("is not a readable image (") + (why ? why : "unknown") + ")");
    }
    auto tex = std::make_unique<Texture2D>();
    std::vector<std::uint8_t> rgba(size_t(w) * h * 4);
    // With h = 3, row 0 takes file row 2 and row 1 stays in place.
    const size_t row = size_t(w) * 4;
    // Files store the top row first; GL's texture origin is the bottom row.
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[size_t(y) * row], data + size_t(h - 1 - y) * row, row);
    stbi_image_free(data);
    tex->SetPixels(w, h, std::move(rgba));
    return tex;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    // At width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture2D::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Checked before any member changes, so a throw leaves the old image whole.
    if (width < 1 || height < 1 || rgba.size() != size_t(width) * height * 4)
        throw std::invalid_argument("Texture2D::SetPixels: expected width * height * 4 bytes");
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    Apply();
}

void Texture2D::CopyPixels(int width, int height, std::span<const std::uint8_t> rgba) {
    if (width < 1 || height < 1 || rgba.size() != size_t(width) * height * 4)
        throw std::invalid_argument("Texture2D::CopyPixels: expected width * height * 4 bytes");
    width_ = width;
    height_ = height;
    // `rgba` must not view pixels_ itself, since assign overwrites that storage.
    pixels_.assign(rgba.begin(), rgba.end());
    Apply();
}

void Texture2D::Reflect(TypeBuilder<Texture2D>& t) {
    t.Field("filterMode", &Texture2D::filterMode);
    t.Field("wrapMode", &Texture2D::wrapMode);
    t.Property("width", &Texture2D::width);
    t.Property("height", &Texture2D::height);
}

}  // namespace engine
