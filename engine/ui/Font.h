#pragma once
// Font: a TrueType font read with stb_truetype, with one glyph atlas per pixel size.
//
// Default() is DejaVu Sans from the system's fonts-dejavu-core package, read at run time from
// kDefaultPath (the font is not copied into the game's content). Other fonts load from ".ttf"
// content files. A font that cannot be read is reported once; texts using it draw nothing.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/ui/FontAtlas.h"

namespace engine {

class Font : public Asset {
    ENGINE_TYPE(Font, Asset)
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    Font();
    ~Font() override;

    /// Reads a TrueType file; throws ContentError naming `assetPath` when it is missing or not a
    /// font.
    static std::unique_ptr<Font> LoadFile(const std::filesystem::path& file,
                                          const std::string& assetPath);
    /// From bytes in memory; false when they are not a font.
    bool LoadBytes(std::vector<std::uint8_t> bytes);

    /// The default UI font of the current engine (loaded once per engine); null, with one error
    /// logged, when the system font is missing.
    static Font* Default();

    bool valid() const { return valid_; }
    /// The atlas for a pixel size (made on first use); null for an invalid font.
    FontAtlas* AtlasFor(int pixelSize);

    /// The next code point of UTF-8 text at `p` (advancing it); malformed bytes read as U+FFFD.
    static std::uint32_t NextCodepoint(const char*& p, const char* end);

    static void Reflect(TypeBuilder<Font>& t);

private:
    std::vector<std::uint8_t> bytes_;
    std::unique_ptr<stbtt_fontinfo> info_;
    std::map<int, std::unique_ptr<FontAtlas>> atlases_;
    bool valid_ = false;
};

}  // namespace engine
