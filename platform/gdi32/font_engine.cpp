// FreeType behind the fonts: the packaged faces are opened once, each size of a face keeps its
// metrics and rendered glyphs. Sizes and metrics follow the platform's mapping of a TrueType font: a
// negative height is the em height in pixels, a positive one the cell height (ascent and descent of
// the face's OS/2 table), and the text metrics are that table's values at the size.
#include "font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct FaceFile {
    const char* path;
    bool bold;
    bool fixedPitch;
};
// The packaged font's files, found by the build.
constexpr FaceFile kFaceFiles[] = {
    {BV_FONT_SANS, false, false},
    {BV_FONT_SANS_BOLD, true, false},
    {BV_FONT_MONO, false, true},
    {BV_FONT_MONO_BOLD, true, true},
};
constexpr size_t kFaceCount = sizeof kFaceFiles / sizeof kFaceFiles[0];

// A height of 0 asks for the default size: that of the 8-point GUI font.
constexpr LONG kDefaultEmHeight = 11;
// Heights beyond this are served at this size: no caller's value sizes a glyph without a bound.
constexpr int kLargestEmHeight = 512;

struct Engine {
    FT_Library library = nullptr;
    FT_Face faces[kFaceCount] = {};
    bool tried[kFaceCount] = {};
    std::map<std::pair<size_t, int>, std::unique_ptr<gdi::SizedFace>> sizes;
};

// Never destroyed: fonts may be used by other libraries' static destructors.
Engine& TheEngine() {
    static auto* engine = new Engine;
    return *engine;
}

FT_Face FaceOfFile(size_t index) {
    Engine& engine = TheEngine();
    if (!engine.tried[index]) {
        engine.tried[index] = true;
        if (engine.library || FT_Init_FreeType(&engine.library) == 0)
            if (FT_New_Face(engine.library, kFaceFiles[index].path, 0, &engine.faces[index]) != 0)
                engine.faces[index] = nullptr;
    }
    return engine.faces[index];
}

size_t FileFor(const LOGFONTW& font) {
    const bool fixed =
        (font.lfPitchAndFamily & 0x03) == FIXED_PITCH || (font.lfPitchAndFamily & 0xF0) == FF_MODERN;
    const bool bold = font.lfWeight >= FW_SEMIBOLD;
    for (size_t i = 0; i < kFaceCount; ++i)
        if (kFaceFiles[i].bold == bold && kFaceFiles[i].fixedPitch == fixed)
            return i;
    return 0;
}

// The ascent and descent of the face's cell, in font units.
std::pair<long, long> CellOf(FT_Face face) {
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
        return {os2->usWinAscent, os2->usWinDescent};
    return {face->ascender, -face->descender};
}

int PixelsPerEm(FT_Face face, LONG height) {
    long long em = 0;
    if (height < 0) {
        em = -static_cast<long long>(height);
    } else {
        const auto [ascent, descent] = CellOf(face);
        const long long cell = height == 0 ? 0 : ascent + descent;
        em = height == 0
                 ? kDefaultEmHeight
                 : (static_cast<long long>(height) * face->units_per_EM + cell / 2) / std::max(cell, 1LL);
    }
    return static_cast<int>(std::clamp<long long>(em, 1, kLargestEmHeight));
}

LONG Scaled(long fontUnits, double scale) {
    return static_cast<LONG>(std::lround(fontUnits * scale));
}

} // namespace

namespace gdi {

SizedFace::SizedFace(void* face, int pixelsPerEm, bool bold) : face_(face), pixelsPerEm_(pixelsPerEm) {
    auto* ft = static_cast<FT_Face>(face);
    const double scale = static_cast<double>(pixelsPerEm) / ft->units_per_EM;
    const auto [ascent, descent] = CellOf(ft);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    const bool fixedPitch = FT_IS_FIXED_WIDTH(ft);
    metrics_.tmAscent = Scaled(ascent, scale);
    metrics_.tmDescent = Scaled(descent, scale);
    metrics_.tmHeight = metrics_.tmAscent + metrics_.tmDescent;
    metrics_.tmInternalLeading = std::max<LONG>(metrics_.tmHeight - pixelsPerEm, 0);
    if (hhea) {
        const long gap = hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender));
        metrics_.tmExternalLeading = std::max<LONG>(Scaled(gap, scale), 0);
    }
    metrics_.tmAveCharWidth = os2 ? Scaled(os2->xAvgCharWidth, scale) : pixelsPerEm / 2;
    metrics_.tmMaxCharWidth = Scaled(ft->bbox.xMax - ft->bbox.xMin, scale);
    metrics_.tmWeight = bold ? FW_BOLD : FW_NORMAL;
    metrics_.tmDigitizedAspectX = metrics_.tmDigitizedAspectY = 96;
    metrics_.tmFirstChar = 0x20;
    metrics_.tmLastChar = 0xFFFC;
    metrics_.tmDefaultChar = 0x1F;
    metrics_.tmBreakChar = 0x20;
    // The low bit set means a variable pitch.
    metrics_.tmPitchAndFamily =
        TMPF_VECTOR | TMPF_TRUETYPE | (fixedPitch ? FF_MODERN : TMPF_FIXED_PITCH | FF_SWISS);
    metrics_.tmCharSet = ANSI_CHARSET;
}

const Glyph& SizedFace::GlyphOf(wchar_t character) {
    auto found = glyphs_.find(character);
    if (found != glyphs_.end())
        return found->second;
    Glyph& glyph = glyphs_[character];
    auto* ft = static_cast<FT_Face>(face_);
    if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelsPerEm_)) != 0 ||
        FT_Load_Char(ft, static_cast<FT_ULong>(character), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return glyph;
    const FT_GlyphSlot slot = ft->glyph;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
    const int levels = std::max(bitmap.num_grays - 1, 1);
    for (int y = 0; y < glyph.rows; ++y)
        for (int x = 0; x < glyph.width; ++x)
            glyph.coverage[static_cast<size_t>(y) * glyph.width + x] =
                static_cast<BYTE>(bitmap.buffer[static_cast<ptrdiff_t>(y) * bitmap.pitch + x] * 255 / levels);
    return glyph;
}

int SizedFace::Width(const wchar_t* text, size_t length) {
    int width = 0;
    for (size_t i = 0; i < length; ++i)
        width += GlyphOf(text[i]).advance;
    return width;
}

SizedFace* FaceFor(const LOGFONTW& font) {
    const size_t file = FileFor(font);
    FT_Face face = FaceOfFile(file);
    if (!face)
        return nullptr;
    const int pixelsPerEm = PixelsPerEm(face, font.lfHeight);
    std::unique_ptr<SizedFace>& sized = TheEngine().sizes[{file, pixelsPerEm}];
    if (!sized)
        sized = std::make_unique<SizedFace>(face, pixelsPerEm, kFaceFiles[file].bold);
    return sized.get();
}

} // namespace gdi
