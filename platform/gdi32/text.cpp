// Drawing text: the characters of the selected font from the text's cell at (x, y), its top left, in
// the text colour, over the background colour in OPAQUE mode. Positions are logical; the font's sizes
// are pixels of the device.
#include "font_engine.h"
#include "gdi_state.h"

#include <string>

namespace {

BOOL DrawCharacters(HDC hdc, int x, int y, UINT options, const RECT* rect, const wchar_t* text, size_t length,
                    const INT* dx) {
    std::lock_guard guard(gdi::Lock());
    gdi::DC* dc = gdi::DCOf(hdc);
    gdi::Bitmap* target = dc ? gdi::TargetOf(*dc) : nullptr;
    if (!target) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    gdi::SizedFace* face = gdi::FaceFor(gdi::SelectedFont(*dc));
    if (!face)
        return FALSE;
    const TEXTMETRICW& metrics = face->Metrics();
    const POINT origin = gdi::ToDevice(dc->state, POINT{x, y});
    RECT drawable = gdi::DrawableRect(*dc);
    const RECT area = rect ? gdi::ToDeviceRect(dc->state, *rect) : RECT{0, 0, 0, 0};
    if (rect && (options & ETO_OPAQUE))
        gdi::FillDevice(*dc, *target, drawable, area, dc->state.background);
    if (rect && (options & ETO_CLIPPED))
        drawable = gdi::Intersection(drawable, area);
    int width = 0;
    for (size_t i = 0; i < length; ++i)
        width += dx ? dx[i] : face->GlyphOf(text[i]).advance;
    if (dc->state.backgroundMode == OPAQUE && !(rect && (options & ETO_OPAQUE)))
        gdi::FillDevice(*dc, *target, drawable,
                        RECT{origin.x, origin.y, origin.x + width, origin.y + metrics.tmHeight},
                        dc->state.background);
    int pen = origin.x;
    const int baseline = origin.y + metrics.tmAscent;
    for (size_t i = 0; i < length; ++i) {
        const gdi::Glyph& glyph = face->GlyphOf(text[i]);
        for (int row = 0; row < glyph.rows; ++row)
            for (int column = 0; column < glyph.width; ++column)
                gdi::Blend(*dc, *target, drawable, pen + glyph.left + column, baseline - glyph.top + row,
                           dc->state.text, glyph.coverage[static_cast<size_t>(row) * glyph.width + column]);
        pen += dx ? dx[i] : glyph.advance;
    }
    return TRUE;
}

} // namespace

// ETO_OPAQUE fills the rectangle with the background colour, ETO_CLIPPED draws only inside it; lpDx,
// when given, is the advance after each character.
extern "C" BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString,
                                   UINT c, const INT* lpDx) {
    if (c > 0 && !lpString) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return DrawCharacters(hdc, x, y, options, lprect, lpString, c, lpDx);
}

// The count is of bytes; lpDx, when given, has an advance for each converted character.
extern "C" BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString,
                                   UINT c, const INT* lpDx) {
    if (c > 0 && !lpString) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::wstring text = gdi::WideText(lpString, static_cast<int>(c));
    return DrawCharacters(hdc, x, y, options, lprect, text.c_str(), text.size(), lpDx);
}

extern "C" BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
    return c >= 0 && ExtTextOutW(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

extern "C" BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    return c >= 0 && ExtTextOutA(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}
