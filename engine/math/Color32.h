#pragma once

#include <cstdint>

namespace engine {

// A colour as four bytes (0..255), the layout of textures and vertex colours. Converts to and
// from Color implicitly (see Color.h); == is exact.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
        : r(r), g(g), b(b), a(a) {}

    // The bytes packed as 0xAABBGGRR, which is r, g, b, a in memory order on little-endian CPUs.
    constexpr std::uint32_t rgba() const {
        return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 |
               std::uint32_t(a) << 24;
    }

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace engine
