/*
 * Loads TrueType bytes, hands out one glyph atlas per pixel size, and decodes UTF-8 text. The
 * parsed font info points into the byte buffer and each atlas refers to that info, so the three
 * must be replaced together and outlive one another in that order. A font that failed to load
 * stays usable as an object but gives no atlas.
 */
#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/reflect/ContentError.h"

namespace engine {

namespace {
// The key in the asset database; the bytes are read from kDefaultPath.
constexpr const char* kDefaultAssetPath = "builtin/fonts/DejaVuSans.ttf";

// An empty file still returns true with no bytes; LoadBytes then refuses it.
bool ReadFile(const std::filesystem::path& file, std::vector<std::uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
}  // namespace

Font::Font() : info_(std::make_unique<stbtt_fontinfo>()) {}
// Defined here because destroying info_ needs the complete stbtt_fontinfo type, which the header
// only declares.
Font::~Font() = default;

bool Font::LoadBytes(std::vector<std::uint8_t> bytes) {
    // The atlases go first, since they refer to the info that is about to be parsed again. Atlas
    // pointers obtained earlier are invalid after this call.
    atlases_.clear();
    bytes_ = std::move(bytes);
    // The empty check must come first, as the offset look-up reads the header bytes.
    valid_ =
        !bytes_.empty() && stbtt_GetFontOffsetForIndex(bytes_.data(), 0) >= 0 &&
        stbtt_InitFont(info_.get(), bytes_.data(), stbtt_GetFontOffsetForIndex(bytes_.data(), 0));
    return valid_;
}

std::unique_ptr<Font> Font::LoadFile(const std::filesystem::path& file,
                                     const std::string& assetPath) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(file, bytes)) throw ContentError(assetPath, "", "cannot be read");
    auto font = std::make_unique<Font>();
    if (!font->LoadBytes(std::move(bytes)))
        throw ContentError(assetPath, "", "is not a TrueType font");
    font->SetName(file.stem().string());
    return font;
}

Font* Font::Default() {
    // Texts ask every frame: a weak reference answers without a look-up (and without the path
    // strings one builds); it empties with the engine's assets.
    static Ref<Font> cached;
    if (Font* f = cached.get()) return f;
    Engine* engine = Engine::TryCurrent();
    // Without an engine nothing is cached, so a later call can still load the font.
    if (!engine) return nullptr;
    AssetDatabase& assets = engine->assets();
    if (Asset* a = assets.Find(kDefaultAssetPath)) {
        cached = static_cast<Font*>(a);
        return cached.get();
    }
    auto font = std::make_unique<Font>();
    font->SetName("DejaVuSans");
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(kDefaultPath, bytes) || !font->LoadBytes(std::move(bytes)))
        Log::Error(
            "the default UI font {} cannot be read (package fonts-dejavu-core); texts "
            "are not drawn",
            kDefaultPath);
    // Kept (even when broken) so the error is reported once per engine.
    cached = static_cast<Font*>(assets.Add(kDefaultAssetPath, std::move(font)));
    return cached.get();
}

FontAtlas* Font::AtlasFor(int pixelSize) {
    if (!valid_) return nullptr;
    // Out-of-range sizes share the end atlases: 0 gets the atlas for 1, and 900 the one for 512.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = atlases_.find(pixelSize);
    if (it != atlases_.end()) return it->second.get();
    return atlases_.emplace(pixelSize, std::make_unique<FontAtlas>(*info_, pixelSize))
        .first->second.get();
}

// Requires p < end, because the first byte is read unchecked. The lead byte gives the number of
// following bytes and the top bits; each following byte adds six more. E2 82 AC goes 0x2, 0x82,
// 0x20AC.
std::uint32_t Font::NextCodepoint(const char*& p, const char* end) {
    const auto b0 = static_cast<unsigned char>(*p++);
    if (b0 < 0x80) return b0;
    int extra = 0;
    std::uint32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so the next call starts on it and a cut-off sequence
        // does not swallow the character after it.
        if (p >= end || (static_cast<unsigned char>(*p) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(*p++) & 0x3F);
    }
    return cp;
}

void Font::Reflect(TypeBuilder<Font>&) {}

}  // namespace engine
