#pragma once

#include "engine/ui/ui_box.h"
#include "engine/ui/ui_texture.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

/// One font face, rasterised on demand at whole pixel sizes into a glyph atlas, so text is drawn
/// one texel to one screen pixel. Glyphs are rendered the first time they are asked for; the atlas
/// grows (and its version changes) when it fills up.
class Font {
  public:
    /// Pixels of one glyph at one size. Bearing is the bitmap's top-left corner from the pen on
    /// the baseline, +y up; advance is in pixels.
    struct Glyph {
        bool found = false;  ///< the face has this character
        ivec2 size{0};
        ivec2 bearing{0};
        float advance = 0.0f;
        ivec2 atlasPosition{0};  ///< bottom-left texel in the atlas
    };
    /// Vertical measures in pixels at one size: ascender above the baseline (positive), descender
    /// below it (negative), and the distance between baselines.
    struct Metrics {
        float ascender = 0.0f;
        float descender = 0.0f;
        float lineHeight = 0.0f;
    };

    /// Opens a font file; logs and returns null when it cannot be read.
    static std::shared_ptr<Font> load(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    bool hasGlyph(char32_t codepoint) const;
    const Glyph& glyph(char32_t codepoint, int pixelSize);
    Metrics metrics(int pixelSize);
    /// Extra advance in pixels between two characters, from the face's kerning table.
    float kerning(char32_t left, char32_t right, int pixelSize);

    const std::shared_ptr<UiTexture>& atlas() const { return atlas_; }
    /// Texture coordinates of a texel region of the atlas at its current size.
    UiBox uv(const UiBox& texels) const;

  private:
    struct Face;
    Font(std::string path, std::unique_ptr<Face> face);
    void selectSize(int pixelSize);
    bool reserve(ivec2 size, ivec2& position);
    void growAtlas();

    std::string path_;
    std::unique_ptr<Face> face_;
    std::shared_ptr<UiTexture> atlas_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;  // key: pixel size << 32 | codepoint
    std::unordered_map<int, Metrics> metrics_;
    int selectedSize_ = 0;
    // Shelf packing: glyphs fill rows left to right, rows stack upward.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

/// The faces a label draws with: regular and bold text, and an icon font whose private-use
/// characters (U+E000..U+F8FF) can sit in any text. Characters missing from the chosen face fall
/// back to the regular face, then the icon face.
struct FontSet {
    std::shared_ptr<Font> regular;
    std::shared_ptr<Font> bold;
    std::shared_ptr<Font> icons;

    /// The face that draws `codepoint` in the given weight; null when there is no face at all.
    Font* faceFor(char32_t codepoint, bool wantBold) const;

    /// Inter regular and bold with the Material icon font, from the system's font folders (or
    /// the folder in KORVATH_FONT_DIR first). Loaded once; missing faces are logged and left null.
    static const std::shared_ptr<FontSet>& standard();
};

}  // namespace engine
