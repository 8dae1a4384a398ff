#pragma once
// Text: a string drawn in its rectangle with a TrueType font.
//
// fontSize is in canvas units; glyphs are rasterised at the size they cover on screen (fontSize
// times the canvas's scale), so text stays sharp on any screen. Lines break at '\n' and, with
// horizontalOverflow Wrap, at spaces before the rectangle's width (a word longer than the width
// breaks between letters). alignment places the block of lines on the 3 x 3 grid of the
// rectangle; lines that do not fit below it are dropped with verticalOverflow Truncate.
// Characters the font lacks draw its missing-glyph box.
//
// Its preferred width is that of its longest line unwrapped, its preferred height that of its
// lines wrapped at the current width, so layouts and size fitters can size around it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Ref.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic, public ILayoutElement {
    ENGINE_TYPE(Text, Graphic)
public:
    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    Font* font() const;
    void SetFont(Font* font);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m);

    Texture2D* mainTexture() const override;
    void Refresh() override;

    float preferredWidth() const override;
    float preferredHeight() const override;
    void CalculateLayoutInputVertical() override;

    /// Where the caret before the `index`-th character (code point) stands, in rectangle space:
    /// the x and the baseline-to-top span (x, bottom, top) of its line, as of the last build.
    Vector3 CaretPosition(int index);
    /// The caret index nearest to a point in rectangle space.
    int CaretIndexAt(const Vector2& localPoint);
    /// Code points laid out in the last build.
    int characterCount();

    static void Reflect(TypeBuilder<Text>& t);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    void GeometryRoom(size_t& vertices, size_t& indices) const override;
    void SetAsideBuildStorage() override;

private:
    struct Line {
        size_t begin, end;  // byte range of the drawn characters
        float width;        // pixels
    };
    struct Caret {
        float x, bottom, top;
    };
    FontAtlas* Atlas(float& pixelsPerUnit) const;
    /// Breaks the text into lines_ for a width in pixels (<= 0: no wrapping).
    void BreakLines(FontAtlas& atlas, float maxWidth) const;
    void Changed();
    /// The characters its storage keeps room for (see kShortTextRoom).
    size_t CharacterRoom() const;
    static constexpr size_t kShortTextRoom = 16;
    static constexpr size_t kShortLineRoom = 4;

    std::string text_;
    Ref<Font> font_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;

    mutable std::vector<Line> lines_;
    std::vector<Caret> carets_;
    mutable float preferredHeight_ = 0;
    std::uint32_t atlasGeneration_ = 0;
    float builtScale_ = 0;
    FontAtlas* builtAtlas_ = nullptr;
};

}  // namespace engine
