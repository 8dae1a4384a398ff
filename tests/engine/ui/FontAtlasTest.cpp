// The font atlas: a new size costs a small page and only the characters asked for; the page grows
// as characters come, and every glyph keeps its pixels and gets texture coordinates for the new
// height.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/MemoryCounters.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontAtlas.h"

namespace {

using engine::FontAtlas;

float AlphaAt(const engine::Texture2D& t, int x, int y) {
    return t.GetPixel(x, y).a;
}

TEST(FontAtlas, ABigSizeStartsSmallAndGrowsKeepingEveryGlyph) {
    auto font = engine::Font::LoadFile(engine::Font::kDefaultPath, "DejaVuSans.ttf");
    ASSERT_NE(font, nullptr);
    FontAtlas* atlas = font->AtlasFor(150);
    ASSERT_NE(atlas, nullptr);
    EXPECT_LE(atlas->texture()->height(), 256) << "no full page for a size's first text";

    const FontAtlas::Glyph first = atlas->GetGlyph('W');
    ASSERT_TRUE(first.hasBitmap);
    const std::uint32_t generation = atlas->generation();
    const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (char c : all) atlas->GetGlyph(std::uint32_t(c));
    atlas->Flush();
    const engine::Texture2D& page = *atlas->texture();
    EXPECT_GT(page.height(), 256);
    EXPECT_NE(atlas->generation(), generation);

    for (char c : all + "W") {
        const FontAtlas::Glyph& g = atlas->GetGlyph(std::uint32_t(c));
        ASSERT_TRUE(g.hasBitmap) << c;
        EXPECT_FLOAT_EQ(g.v0, float(g.atlasY) / float(page.height())) << c;
        EXPECT_FLOAT_EQ(g.u0, float(g.atlasX) / float(page.width())) << c;
        // Some coverage inside its box, in the uploaded texture.
        const int w = int(g.x1 - g.x0), h = int(g.y1 - g.y0);
        float coverage = 0;
        for (int y = g.atlasY; y < g.atlasY + h; ++y)
            for (int x = g.atlasX; x < g.atlasX + w; ++x) coverage += AlphaAt(page, x, y);
        EXPECT_GT(coverage, 1.0f) << c;
    }
    // The first glyph kept its place.
    const FontAtlas::Glyph& again = atlas->GetGlyph('W');
    EXPECT_EQ(again.atlasX, first.atlasX);
    EXPECT_EQ(again.atlasY, first.atlasY);
}

// A character drawn the first time, while the page has room, takes nothing from the heap: its
// bitmap goes through kept room, and the upload copies into the texture's own storage.
TEST(FontAtlas, ANewCharacterWithinThePageTakesNothingFromTheHeap) {
    auto font = engine::Font::LoadFile(engine::Font::kDefaultPath, "DejaVuSans.ttf");
    ASSERT_NE(font, nullptr);
    FontAtlas* atlas = font->AtlasFor(24);
    atlas->GetGlyph('a');
    atlas->Flush();
    const int height = atlas->texture()->height();
    const std::uint64_t before = engine::MemoryCounters::allocationCount();
    const FontAtlas::Glyph& g = atlas->GetGlyph('W');
    atlas->Flush();
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), before);
    ASSERT_EQ(atlas->texture()->height(), height) << "the page grew: pick a smaller size";
    EXPECT_TRUE(g.hasBitmap);
    float coverage = 0;  // the upload reached the texture
    for (int y = g.atlasY; y < g.atlasY + int(g.y1 - g.y0); ++y)
        for (int x = g.atlasX; x < g.atlasX + int(g.x1 - g.x0); ++x)
            coverage += AlphaAt(*atlas->texture(), x, y);
    EXPECT_GT(coverage, 1.0f);
}

}  // namespace
