#pragma once
// FontAtlas: the glyphs of one font at one pixel size, rasterised on demand into one texture
// (white, coverage in alpha) that every text of that size shares — so texts of a size batch into
// one draw.
//
// Each character is rasterised the first time a text asks for it; the page starts a row high.
// When the texture is full it doubles in height (up to kMaxHeight): glyphs keep
// their pixels, their texture coordinates change, and generation() tells the texts to rebuild.
// A character the font lacks draws the font's "missing glyph" box, so it shows rather than
// vanishing.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture2D.h"

struct stbtt_fontinfo;

namespace engine {

class FontAtlas {
public:
    static constexpr int kMaxHeight = 4096;

    struct Glyph {
        /// Pen advance in pixels.
        float advance = 0;
        /// The bitmap's box relative to the pen on the baseline, y up, in pixels.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        /// Texture coordinates of the box (computed for the atlas's current height).
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int glyphIndex = 0;
        int atlasX = 0, atlasY = 0;  // lower-left pixel in the atlas
        bool hasBitmap = false;
    };

    FontAtlas(const stbtt_fontinfo& font, int pixelSize);
    ~FontAtlas();

    int pixelSize() const { return pixelSize_; }
    /// The glyph for a Unicode code point (rasterised now if new).
    const Glyph& GetGlyph(std::uint32_t codepoint);
    /// Extra advance between two characters (kerning), in pixels.
    float Kerning(std::uint32_t left, std::uint32_t right) const;
    /// Baseline to top of the tallest glyphs / to the bottom of the deepest (negative), and the
    /// distance between baselines, in pixels.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineHeight() const { return lineHeight_; }

    /// Uploads new glyphs to the texture (no work when nothing was added).
    void Flush();
    Texture2D* texture() const { return texture_.get(); }
    /// Changes when glyph texture coordinates change (the atlas grew).
    std::uint32_t generation() const { return generation_; }
    /// Growths of every atlas so far (the UI refreshes its texts when this moved).
    static std::uint64_t growths() { return growths_; }

private:
    Glyph Rasterise(std::uint32_t codepoint);
    bool Reserve(int w, int h, int& x, int& y);
    void Grow();

    const stbtt_fontinfo& font_;
    int pixelSize_;
    float scale_;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    std::unique_ptr<Texture2D> texture_;
    int width_ = 256, height_ = 256;
    std::vector<std::uint8_t> pixels_;  // RGBA, rows bottom to top
    std::vector<std::uint8_t> scratch_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    Glyph ascii_[128];
    bool asciiReady_[128] = {};
    std::unordered_map<std::uint32_t, Glyph> others_;
    bool dirty_ = false;
    bool full_ = false;
    std::uint32_t generation_ = 1;
    static inline std::uint64_t growths_ = 0;
};

}  // namespace engine
