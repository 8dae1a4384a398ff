/*
 * Lays a string out as glyph quads and caret positions. The setters mark the vertices dirty and,
 * where the measured size can change, the layout too. Measuring and building share one path: Atlas
 * picks the glyph size in pixels, then BreakLines fills lines_. That list is scratch shared by
 * preferredWidth, preferredHeight and OnPopulateMesh, so each of them breaks the lines again
 * before reading it. The caret queries call geometry() first and then read carets_, which
 * OnPopulateMesh fills.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// For changes that alter the measured size. Alignment and vertical overflow enter neither
// preferred size, so their setters mark the vertices alone and spare a layout pass.
void Text::Changed() {
    SetVerticesDirty();
    if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    Changed();
}

Font* Text::font() const {
    return font_ ? font_.get() : Font::Default();
}

void Text::SetFont(Font* f) {
    font_ = f;
    Changed();
}

void Text::SetFontSize(int size) {
    size = std::max(1, size);
    if (size == fontSize_) return;
    fontSize_ = size;
    Changed();
}

void Text::SetAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    SetVerticesDirty();
}

void Text::SetLineSpacing(float s) {
    if (s == lineSpacing_) return;
    lineSpacing_ = s;
    Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    if (m == horizontalOverflow_) return;
    horizontalOverflow_ = m;
    Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode m) {
    if (m == verticalOverflow_) return;
    verticalOverflow_ = m;
    SetVerticesDirty();
}

// The size is rounded to whole pixels, so pixelsPerUnit is the ratio really used and not the
// canvas scale: size 14 at scale 1.25 gives 17.5, rounded to 18, and 18 / 14 = 1.286. On null the
// argument keeps the caller's value.
FontAtlas* Text::Atlas(float& pixelsPerUnit) const {
    Font* f = font();
    if (!f) return nullptr;
    const Canvas* c = canvas() ? canvas() : GetComponentInParent<Canvas>();
    const float scale = c ? c->scaleFactor() : 1.0f;
    const int pixels = std::max(1, int(std::lround(float(fontSize_) * scale)));
    pixelsPerUnit = float(pixels) / float(fontSize_);
    return f->AtlasFor(pixels);
}

// Prefers the atlas of the last build, because the mesh's texture coordinates belong to that one.
Texture2D* Text::mainTexture() const {
    float ppu = 1;
    FontAtlas* atlas = builtAtlas_ ? builtAtlas_ : Atlas(ppu);
    return atlas ? atlas->texture() : nullptr;
}

// A build goes stale when the canvas scale or font now selects another atlas, or when the same
// atlas has grown. A null atlas differs from builtAtlas_, so the first test ends the condition
// before the dereference.
void Text::Refresh() {
    if (!builtAtlas_) return;
    float ppu = 1;
    FontAtlas* now = Atlas(ppu);
    if (now != builtAtlas_ || now->generation() != atlasGeneration_) SetVerticesDirty();
}

void Text::BreakLines(FontAtlas& atlas, float maxWidth) const {
    lines_.clear();
    const char* const start = text_.data();
    const char* const end = start + text_.size();
    const char* p = start;
    size_t lineBegin = 0;
    float width = 0;
    size_t lastSpace = std::string::npos;  // byte of the last space on this line
    float widthBeforeSpace = 0, widthAfterSpace = 0;
    const bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap && maxWidth > 0;
    while (p < end) {
        const size_t at = size_t(p - start);
        const std::uint32_t cp = Font::NextCodepoint(p, end);
        if (cp == '\n') {
            lines_.push_back({lineBegin, at, width});
            lineBegin = size_t(p - start);
            width = 0;
            lastSpace = std::string::npos;
            continue;
        }
        if (cp == '\r') continue;
        const float advance = atlas.GetGlyph(cp == '\t' ? ' ' : cp).advance;
        // Requiring at > lineBegin puts at least one character on each wrapped line, so a very
        // narrow width still moves forward. Spaces may hang past the edge; the next visible
        // character triggers the break.
        if (wrap && at > lineBegin && width + advance > maxWidth + 0.01f && cp != ' ') {
            if (lastSpace != std::string::npos) {
                lines_.push_back({lineBegin, lastSpace, widthBeforeSpace});
                lineBegin = lastSpace + 1;
                // The letters since the space move down with their width. With advances of 10 and
                // a limit of 35, "ab cd" breaks at 'c' (30 + 10): the first line is bytes 0 to 2,
                // width 20, and the next begins at byte 3 with width 0.
                width -= widthAfterSpace;
            } else {
                lines_.push_back({lineBegin, at, width});
                lineBegin = at;
                width = 0;
            }
            lastSpace = std::string::npos;
        }
        if (cp == ' ') {
            lastSpace = at;
            widthBeforeSpace = width;
            widthAfterSpace = width + advance;
        }
        width += advance;
    }
    // Pushed even for empty text or after a final newline, so lines_ has at least one element;
    // preferredHeight subtracts 1 from its size and relies on that.
    lines_.push_back({lineBegin, text_.size(), width});
    // Spaces ending a line take no room for alignment.
    for (Line& line : lines_) {
        size_t e = line.end;
        // Only the width shrinks. line.end stays, so the spaces still get carets.
        while (e > line.begin && text_[e - 1] == ' ') {
            --e;
            line.width -= atlas.GetGlyph(' ').advance;
        }
    }
}

// Rounds up in pixels before converting to units, so a rectangle given this width does not wrap:
// 100.3 pixels at 2 per unit become 101 / 2 = 50.5 units.
float Text::preferredWidth() const {
    float ppu = 1;
    FontAtlas* atlas = Atlas(ppu);
    if (!atlas) return 0;
    BreakLines(*atlas, 0);
    float widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    return std::ceil(widest) / ppu;
}

// Full line steps separate the baselines, and one ascent-to-descent span covers the rest. With
// steps of 20, ascent 15 and descent -4, three lines take 40 + 19 = 59 pixels.
float Text::preferredHeight() const {
    float ppu = 1;
    FontAtlas* atlas = Atlas(ppu);
    if (!atlas) return 0;
    const RectTransform* rt = rectTransform();
    BreakLines(*atlas, rt ? rt->rect().width * ppu : 0);
    const float lh = atlas->lineHeight() * lineSpacing_;
    const float h = float(lines_.size() - 1) * lh + (atlas->ascent() - atlas->descent());
    return std::ceil(h) / ppu;
}

void Text::CalculateLayoutInputVertical() {
    preferredHeight_ = preferredHeight();
}

size_t Text::CharacterRoom() const {
    // Short texts (counters, labels) keep room for kShortTextRoom characters: a counter gaining a
    // digit, or a label first shown, grows nothing.
    return std::max(text_.size(), kShortTextRoom);
}

void Text::GeometryRoom(size_t& vertices, size_t& indices) const {
    // A quad per byte: at least one per drawn character.
    vertices = CharacterRoom() * 4;
    indices = CharacterRoom() * 6;
}

void Text::SetAsideBuildStorage() {
    // A caret per byte and one per line's end; a line per few characters at most.
    carets_.reserve(CharacterRoom() + kShortLineRoom + 1);
    lines_.reserve(kShortLineRoom);
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    carets_.clear();
    SetAsideBuildStorage();
    vh.Reserve(CharacterRoom() * 4, CharacterRoom() * 6);
    RectTransform* rt = rectTransform();
    float ppu = 1;
    FontAtlas* atlas = Atlas(ppu);
    // Stored before the early return: with no atlas, Refresh has nothing to compare and carets_
    // stays empty, which the caret queries handle.
    builtAtlas_ = atlas;
    if (!rt || !atlas) return;
    const Rect r = rt->rect();
    const float widthPx = r.width * ppu, heightPx = r.height * ppu;
    BreakLines(*atlas, widthPx);
    // Breaking the lines rasterised every character (which may have grown the atlas); the
    // texture coordinates taken below are those of this generation.
    atlasGeneration_ = atlas->generation();
    const float asc = atlas->ascent(), desc = atlas->descent();
    const float lh = atlas->lineHeight() * lineSpacing_;
    size_t shown = lines_.size();
    if (verticalOverflow_ == VerticalWrapMode::Truncate) {
        // The first line needs only its own span, later ones a full step. A height of 50 with a
        // span of 19 and steps of 20 shows floor(31.5 / 20) + 1 = 2 lines; half a pixel is
        // forgiven.
        const float first = asc - desc;
        shown =
            heightPx + 0.5f < first ? 0 : size_t(std::floor((heightPx + 0.5f - first) / lh)) + 1;
        shown = std::min(shown, lines_.size());
    }
    const float blockHeight =
        lines_.empty() ? 0 : float(std::max<size_t>(shown, 1) - 1) * lh + asc - desc;
    const float fracH = AnchorFraction(alignment_, 0), fracV = AnchorFraction(alignment_, 1);
    // Pixel space with the origin at the rectangle's top left; converted to units per vertex.
    const float topPx = (heightPx - blockHeight) * fracV;
    const Color c = vertexColor();
    const char* const start = text_.data();
    size_t consumed = 0;  // bytes accounted for in carets
    auto toX = [&](float px) { return r.xMin() + px / ppu; };
    auto toY = [&](float pxFromTop) { return r.yMax() - pxFromTop / ppu; };
    Caret lineEnd{toX(std::round((widthPx)*fracH)), toY(topPx + asc - desc), toY(topPx)};
    for (size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        const float baseline = topPx + asc + float(li) * lh;
        const float lineBottom = toY(baseline - desc), lineTop = toY(baseline - asc);
        const float x0 = std::round((widthPx - line.width) * fracH);
        // Characters between lines (a wrapped space, a newline) sit at the end of the line before.
        while (consumed < line.begin) {
            const char* q = start + consumed;
            Font::NextCodepoint(q, start + line.begin);
            consumed = size_t(q - start);
            carets_.push_back(lineEnd);
        }
        float pen = x0;
        const char* p = start + line.begin;
        const char* const e = start + line.end;
        while (p < e) {
            const std::uint32_t cp = Font::NextCodepoint(p, e);
            // Pushed for '\r' and for lines beyond shown as well, so caret indices count every
            // code point, drawn or not.
            carets_.push_back({toX(pen), lineBottom, lineTop});
            if (cp == '\r') continue;
            const FontAtlas::Glyph& g = atlas->GetGlyph(cp == '\t' ? ' ' : cp);
            if (g.hasBitmap && li < shown) {
                // Only the quad snaps to a whole pixel. The pen keeps its fraction, so rounding
                // errors do not add up along the line.
                const float gx = std::round(pen);
                vh.AddRect(toX(gx + g.x0), toY(baseline - g.y0), toX(gx + g.x1),
                           toY(baseline - g.y1), g.u0, g.v0, g.u1, g.v1, c);
            }
            pen += g.advance;
        }
        consumed = line.end;
        lineEnd = {toX(pen), lineBottom, lineTop};
    }
    // Trailing spaces trimmed from the last line still take caret places.
    while (consumed < text_.size()) {
        const char* q = start + consumed;
        Font::NextCodepoint(q, start + text_.size());
        consumed = size_t(q - start);
        carets_.push_back(lineEnd);
    }
    // The place after the last character. A finished build therefore holds one caret more than
    // there are code points, hence the -1 in characterCount.
    carets_.push_back(lineEnd);
    atlas->Flush();
}

int Text::characterCount() {
    geometry();
    return std::max(0, int(carets_.size()) - 1);
}

// Out-of-range indices clamp to the first or last caret. Without any carets the rectangle's left
// edge and full height stand in.
Vector3 Text::CaretPosition(int index) {
    geometry();
    if (carets_.empty()) {
        const Rect r = rectTransform() ? rectTransform()->rect() : Rect();
        return {r.xMin(), r.yMin(), r.yMax()};
    }
    const Caret& c = carets_[size_t(std::clamp(index, 0, int(carets_.size()) - 1))];
    return {c.x, c.bottom, c.top};
}

// Vertical distance weighs 1000 times the horizontal, so the line is chosen first: 20 units aside
// on the right line scores 20, one unit off a line scores at least 1000. Ties keep the lower
// index.
int Text::CaretIndexAt(const Vector2& local) {
    geometry();
    int best = 0;
    float bestDistance = INFINITY;
    for (size_t i = 0; i < carets_.size(); ++i) {
        const Caret& c = carets_[i];
        const float dy = local.y < c.bottom ? c.bottom - local.y
                         : local.y > c.top  ? local.y - c.top
                                            : 0;
        const float d = dy * 1000 + std::fabs(local.x - c.x);
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

void Text::Reflect(TypeBuilder<Text>& t) {
    t.PrivateField("text", &Text::text_);
    t.PrivateField("font", &Text::font_);
    t.PrivateField("fontSize", &Text::fontSize_);
    t.PrivateField("alignment", &Text::alignment_);
    t.PrivateField("lineSpacing", &Text::lineSpacing_);
    t.PrivateField("horizontalOverflow", &Text::horizontalOverflow_);
    t.PrivateField("verticalOverflow", &Text::verticalOverflow_);
    t.Property("Text", &Text::text, &Text::SetText);
}

}  // namespace engine
