#include "engine/ui/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/Log.h"

namespace engine {

namespace {
constexpr int kPadding = 1;  // empty pixels around each glyph, so bilinear sampling stays inside

// Blank texels (white, no coverage) from byte `from` on.
void FillBlank(std::vector<std::uint8_t>& pixels, size_t from) {
    const std::uint8_t blank[4] = {255, 255, 255, 0};
    for (size_t i = from; i < pixels.size(); i += 4) std::memcpy(&pixels[i], blank, 4);
}
}  // namespace

FontAtlas::FontAtlas(const stbtt_fontinfo& font, int pixelSize)
    : font_(font), pixelSize_(std::max(1, pixelSize)) {
    scale_ = stbtt_ScaleForMappingEmToPixels(&font_, float(pixelSize_));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font_, &ascent, &descent, &gap);
    ascent_ = float(ascent) * scale_;
    descent_ = float(descent) * scale_;
    lineHeight_ = float(ascent - descent + gap) * scale_;
    // Rows about a dozen glyphs wide; the page starts a row high and grows as characters come.
    // An atlas is made the first time a text of its size shows (a panel's big title, say): making
    // a full page and every printable character then would stall that frame for tens of ms.
    while (width_ < 2048 && width_ < pixelSize_ * 12) width_ *= 2;
    height_ = 64;
    while (height_ < width_ && height_ < pixelSize_ + 2 * kPadding) height_ *= 2;
    pixels_.resize(size_t(width_) * height_ * 4);
    FillBlank(pixels_, 0);
    // Room for the bitmap of a glyph twice the size high and wide: rasterising a character the
    // first time a text shows it takes no list from the heap.
    scratch_.reserve(size_t(2 * pixelSize_) * size_t(2 * pixelSize_));
    texture_ = std::make_unique<Texture2D>(width_, height_, Color(1, 1, 1, 0));
    texture_->SetName("Font Atlas");
    texture_->wrapMode = TextureWrapMode::Clamp;
}

FontAtlas::~FontAtlas() = default;

// The reference stays valid as more glyphs are added, since neither the array nor the map's nodes
// move, but a later Grow rewrites its v0 and v1.
const FontAtlas::Glyph& FontAtlas::GetGlyph(std::uint32_t codepoint) {
    if (codepoint < 128) {
        if (!asciiReady_[codepoint]) {
            ascii_[codepoint] = Rasterise(codepoint);
            asciiReady_[codepoint] = true;
        }
        return ascii_[codepoint];
    }
    auto it = others_.find(codepoint);
    if (it != others_.end()) return it->second;
    return others_.emplace(codepoint, Rasterise(codepoint)).first->second;
}

float FontAtlas::Kerning(std::uint32_t left, std::uint32_t right) const {
    return float(stbtt_GetCodepointKernAdvance(&font_, int(left), int(right))) * scale_;
}

// Fills the current shelf left to right and opens a new one above its tallest glyph when the width
// runs out. At shelfX_ 250 on a 256 page, a glyph 10 wide needs 261 and starts a new shelf.
// Growing repeats until the height fits or kMaxHeight is reached.
bool FontAtlas::Reserve(int w, int h, int& x, int& y) {
    while (true) {
        if (shelfX_ + w + kPadding > width_) {
            shelfY_ += shelfHeight_ + kPadding;
            shelfX_ = kPadding;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h + kPadding <= height_) break;
        if (height_ >= kMaxHeight) return false;
        Grow();
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void FontAtlas::Grow() {
    // Rows run bottom to top, so the new rows go on top and old glyphs keep their pixels.
    const int oldHeight = height_;
    height_ *= 2;
    pixels_.resize(size_t(width_) * height_ * 4);
    FillBlank(pixels_, size_t(width_) * oldHeight * 4);
    auto fix = [&](Glyph& g) {
        if (!g.hasBitmap) return;
        g.v0 = float(g.atlasY) / float(height_);
        g.v1 = (g.atlasY + (g.y1 - g.y0)) / float(height_);
    };
    for (int c = 0; c < 128; ++c)
        if (asciiReady_[c]) fix(ascii_[c]);
    for (auto& [_, g] : others_) fix(g);
    ++generation_;
    ++growths_;
    dirty_ = true;
}

FontAtlas::Glyph FontAtlas::Rasterise(std::uint32_t codepoint) {
    Glyph g;
    int index = stbtt_FindGlyphIndex(&font_, int(codepoint));
    // Index 0 is the font's missing-glyph box; control characters draw nothing.
    if (codepoint < 32) index = stbtt_FindGlyphIndex(&font_, ' ');
    g.glyphIndex = index;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font_, index, &advance, &bearing);
    g.advance = float(advance) * scale_;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBox(&font_, index, scale_, scale_, &ix0, &iy0, &ix1, &iy1);
    const int w = ix1 - ix0, h = iy1 - iy0;
    // Blank glyphs such as the space, and new glyphs once the atlas is full, keep their advance,
    // so the text after them stays in position.
    if (w <= 0 || h <= 0 || full_) return g;
    int ax = 0, ay = 0;
    if (!Reserve(w, h, ax, ay)) {
        // Stays set, so later glyphs skip the search and the warning is logged once per atlas.
        full_ = true;
        Log::Warning("font atlas of size {} is full; further characters are not drawn", pixelSize_);
        return g;
    }
    scratch_.assign(size_t(w) * h, 0);
    stbtt_MakeGlyphBitmap(&font_, scratch_.data(), w, h, w, scale_, scale_, index);
    // The bitmap's first row is its top; the atlas's rows run bottom to top.
    for (int row = 0; row < h; ++row) {
        const int ty = ay + (h - 1 - row);
        for (int col = 0; col < w; ++col)
            pixels_[(size_t(ty) * width_ + size_t(ax + col)) * 4 + 3] =
                scratch_[size_t(row) * w + col];
    }
    g.hasBitmap = true;
    g.atlasX = ax;
    g.atlasY = ay;
    g.x0 = float(ix0);
    g.x1 = float(ix1);
    // stb_truetype measures y downwards from the baseline, so the signs flip and the ends swap:
    // iy0 -14 and iy1 3 become y0 -3 and y1 14.
    g.y0 = float(-iy1);
    g.y1 = float(-iy0);
    g.u0 = float(ax) / float(width_);
    g.u1 = float(ax + w) / float(width_);
    g.v0 = float(ay) / float(height_);
    g.v1 = float(ay + h) / float(height_);
    dirty_ = true;
    return g;
}

void FontAtlas::Flush() {
    if (!dirty_) return;
    dirty_ = false;
    texture_->CopyPixels(width_, height_, pixels_);
    texture_->Apply();
}

}  // namespace engine
