/*
 * Turns font files into glyph bitmaps packed in a growing texture, and picks the face that draws a
 * character. A Font wraps one FreeType face; glyph() renders on the first request, asks reserve()
 * for room in the atlas, copies the bitmap there and caches the result, misses included. The face
 * has one current pixel size shared by glyph, metrics and kerning, so each calls selectSize before
 * reading sized data. FontSet chooses between faces and falls back when a character is missing.
 */
#include "engine/ui/font.h"

#include "engine/core/log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

constexpr int kAtlasWidth = 1024;  // texels
constexpr int kInitialAtlasHeight = 512;
constexpr int kPadding = 1;  // texels between glyphs, so filtering never bleeds

FT_Library library() {
    // One library for the process, made on first use; the UI runs on the main thread only.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) logError("FreeType could not start");
        return l;
    }();
    return lib;
}

float toPixels(FT_Pos v) {
    // 26.6 values count 64ths of a pixel, so 1472 becomes 23.0.
    return static_cast<float>(v) / 64.0f;  // 26.6 fixed point
}

}  // namespace

struct Font::Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

std::shared_ptr<Font> Font::load(const std::string& path) {
    FT_Library lib = library();
    if (!lib) return nullptr;
    auto face = std::make_unique<Face>();
    if (FT_New_Face(lib, path.c_str(), 0, &face->face) != 0) {
        logError("Cannot open font {}", path);
        return nullptr;
    }
    // The constructor is private, so std::make_shared cannot call it.
    return std::shared_ptr<Font>(new Font(path, std::move(face)));
}

Font::Font(std::string path, std::unique_ptr<Face> face)
    : path_(std::move(path)),
      face_(std::move(face)),
      atlas_(UiTexture::make(kAtlasWidth, kInitialAtlasHeight, UiTexture::Format::Alpha8)) {}

Font::~Font() = default;

// Remembers the last size so that runs of glyphs at one size skip the FreeType call. Any other
// code that changes the face's size must update selectedSize_ too. A width of 0 tells FreeType to
// use the height for both.
void Font::selectSize(int pixelSize) {
    if (selectedSize_ == pixelSize) return;
    FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize));
    selectedSize_ = pixelSize;
}

bool Font::hasGlyph(char32_t codepoint) const {
    return FT_Get_Char_Index(face_->face, codepoint) != 0;
}

Font::Metrics Font::metrics(int pixelSize) {
    auto it = metrics_.find(pixelSize);
    if (it != metrics_.end()) return it->second;
    selectSize(pixelSize);
    const FT_Size_Metrics& m = face_->face->size->metrics;
    Metrics out{toPixels(m.ascender), toPixels(m.descender), toPixels(m.height)};
    metrics_.emplace(pixelSize, out);
    return out;
}

float Font::kerning(char32_t left, char32_t right, int pixelSize) {
    if (!FT_HAS_KERNING(face_->face)) return 0.0f;
    selectSize(pixelSize);
    FT_Vector k{};
    FT_Get_Kerning(face_->face, FT_Get_Char_Index(face_->face, left), FT_Get_Char_Index(face_->face, right),
                   FT_KERNING_DEFAULT, &k);
    return toPixels(k.x);
}

void Font::growAtlas() {
    UiTexture& t = *atlas_;
    // Rows are stored bottom to top, so existing glyphs keep their texel positions.
    t.pixels.resize(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 2, 0);
    t.height *= 2;
}

// Finds room for a bitmap plus padding. With shelfX_ at 1010, a glyph 20 wide needs 1010 + 20 + 1
// = 1031 texels, more than 1024, so a new shelf starts above the tallest glyph of the current one.
// The atlas then doubles in height until the glyph fits; at 8192 rows it stops and the call
// returns false with position untouched.
bool Font::reserve(ivec2 size, ivec2& position) {
    if (size.x + kPadding > atlas_->width) return false;
    if (shelfX_ + size.x + kPadding > atlas_->width) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    while (shelfY_ + size.y + kPadding > atlas_->height) {
        if (atlas_->height >= 8192) return false;
        growAtlas();
    }
    position = {shelfX_, shelfY_};
    shelfX_ += size.x + kPadding;
    shelfHeight_ = std::max(shelfHeight_, size.y + kPadding);
    return true;
}

const Font::Glyph& Font::glyph(char32_t codepoint, int pixelSize) {
    // Size and character share one key: U+0041 at 22 pixels is 0x16 in the upper half and 0x41 in
    // the lower.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    Glyph g;
    selectSize(pixelSize);
    // Index 0 is the face's missing-glyph shape. It is still rendered and cached, with found left
    // false.
    const FT_UInt index = FT_Get_Char_Index(face_->face, codepoint);
    g.found = index != 0;
    if (FT_Load_Glyph(face_->face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_GlyphSlot slot = face_->face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        g.advance = toPixels(slot->advance.x);
        g.bearing = {slot->bitmap_left, slot->bitmap_top};
        g.size = {static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)};
        if (g.size.x > 0 && g.size.y > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY &&
            reserve(g.size, g.atlasPosition)) {
            UiTexture& t = *atlas_;
            for (int row = 0; row < g.size.y; ++row) {
                // FreeType's rows run top down; the atlas's run bottom up.
                const std::uint8_t* src = bitmap.buffer + row * bitmap.pitch;
                // For a bitmap of 3 rows placed at y 10, source row 0 goes to 12 and row 2 to 10.
                const int y = g.atlasPosition.y + (g.size.y - 1 - row);
                std::memcpy(&t.pixels[static_cast<std::size_t>(y * t.width + g.atlasPosition.x)], src,
                            static_cast<std::size_t>(g.size.x));
            }
            ++t.version;
        } else {
            // Spaces have no bitmap and end here, as do glyphs that got no room. The advance
            // stays, so text keeps its spacing, and a zero size tells callers there is nothing to
            // draw.
            g.size = ivec2(0);
        }
    }
    // References to unordered_map elements survive rehashing, so a returned glyph stays valid
    // while others are added.
    return glyphs_.emplace(key, g).first->second;
}

UiBox Font::uv(const UiBox& texels) const {
    const vec2 size(static_cast<float>(atlas_->width), static_cast<float>(atlas_->height));
    return {texels.min / size, texels.max / size};
}

Font* FontSet::faceFor(char32_t codepoint, bool wantBold) const {
    const bool icon = codepoint >= 0xE000 && codepoint <= 0xF8FF;
    Font* first = icon ? icons.get() : (wantBold && bold ? bold.get() : regular.get());
    if (first && first->hasGlyph(codepoint)) return first;
    for (Font* f : {regular.get(), icons.get()})
        if (f && f->hasGlyph(codepoint)) return f;
    // No face has the character, so the preferred one is returned to draw its missing-glyph shape.
    return first ? first : regular.get();
}

const std::shared_ptr<FontSet>& FontSet::standard() {
    static const std::shared_ptr<FontSet> set = [] {
        std::vector<std::filesystem::path> folders;
        if (const char* dir = std::getenv("KORVATH_FONT_DIR")) folders.emplace_back(dir);
        for (const char* dir : {"/usr/share/fonts/opentype/inter", "/usr/share/fonts/truetype/inter",
                                "/usr/share/fonts/truetype/material-design-icons-iconfont"})
            folders.emplace_back(dir);
        auto open = [&](std::initializer_list<const char*> names) -> std::shared_ptr<Font> {
            // Folder order outranks name order, and the first file that exists ends the search,
            // even if loading it fails.
            for (const auto& folder : folders)
                for (const char* name : names)
                    if (std::filesystem::exists(folder / name)) return Font::load((folder / name).string());
            logError("Font {} not found (install fonts-inter and fonts-material-design-icons-iconfont)",
                     *names.begin());
            return nullptr;
        };
        auto s = std::make_shared<FontSet>();
        s->regular = open({"Inter-Regular.otf", "Inter-Regular.ttf"});
        s->bold = open({"Inter-Bold.otf", "Inter-Bold.ttf"});
        s->icons = open({"MaterialIcons-Regular.ttf"});
        return s;
    }();
    return set;
}

}  // namespace engine
