#pragma once
// Texture2D: an RGBA8 image for materials — loaded from a PNG file (content/**.png) or made in code
// from pixels. Pixel rows run bottom to top, as GL samples them (a PNG is flipped on load), so
// texture coordinate (0, 0) is the image's lower left corner. Changes reach the GPU after Apply().

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture2D : public Asset {
    ENGINE_TYPE(Texture2D, Asset)
public:
    Texture2D() = default;
    /// A texture of the given size, every pixel `fill`. Sizes below 1 throw std::invalid_argument.
    Texture2D(int width, int height, Color fill = Color::white());

    /// Decodes a PNG (or any format stb_image reads); throws ContentError naming `assetPath` when
    /// the file is missing or not an image.
    static std::unique_ptr<Texture2D> LoadFile(const std::filesystem::path& file,
                                               const std::string& assetPath);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Four bytes per pixel, rows bottom to top.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    Color GetPixel(int x, int y) const;
    /// Out-of-range pixels are ignored.
    void SetPixel(int x, int y, const Color& c);
    /// Replaces the whole image: `rgba` must hold width * height * 4 bytes (else
    /// std::invalid_argument).
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    /// As SetPixels, copying `rgba` into the texture's own storage: an image redrawn often at one
    /// size (a font atlas gaining glyphs) takes nothing from the heap.
    void CopyPixels(int width, int height, std::span<const std::uint8_t> rgba);
    /// Marks the pixels as changed so the GPU copy is refreshed before the next draw.
    void Apply() { ++version_; }
    std::uint64_t version() const { return version_; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    static void Reflect(TypeBuilder<Texture2D>& t);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
