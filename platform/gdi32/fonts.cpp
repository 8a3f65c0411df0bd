// Fonts: logical fonts made by the caller and the stock fonts, their descriptions, and the metrics and
// text extents of the font selected into a device context.
#include "font_engine.h"
#include "gdi_state.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

// One stock font as LogicalFont takes it. Height follows the LOGFONT convention: positive for a
// cell height, negative for an em height, so -11 asks for an em of 11 pixels.
struct StockFontRow {
    int index;
    LONG height;
    LONG weight;
    BYTE pitchAndFamily;
    const wchar_t* face;
};
// GetStockObject's fonts: the bold system font, the 8-point GUI font and the fixed-pitch fonts.
constexpr StockFontRow kStockFonts[] = {
    {OEM_FIXED_FONT, 12, FW_NORMAL, FIXED_PITCH | FF_MODERN, L"Terminal"},
    {ANSI_FIXED_FONT, 12, FW_NORMAL, FIXED_PITCH | FF_MODERN, L"Courier"},
    {ANSI_VAR_FONT, 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, L"Sans Serif"},
    {SYSTEM_FONT, 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, L"System"},
    {DEVICE_DEFAULT_FONT, 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, L"System"},
    {SYSTEM_FIXED_FONT, 16, FW_NORMAL, FIXED_PITCH | FF_MODERN, L"Fixedsys"},
    {DEFAULT_GUI_FONT, -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, L"Shell Dlg"},
};

LOGFONTW LogicalFont(LONG height, LONG weight, BYTE pitchAndFamily, const wchar_t* face) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = pitchAndFamily;
    // The structure starts zeroed, so copying at most LF_FACESIZE - 1 characters leaves a
    // terminator even after a long name. A null face leaves the name empty.
    if (face)
        std::wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

LOGFONTA Narrowed(const LOGFONTW& wide) {
    LOGFONTA font;
    // Both structures have the same layout up to the face name, the one field whose character type
    // differs, so the front can be copied as bytes.
    std::memcpy(&font, &wide, offsetof(LOGFONTA, lfFaceName));
    // The structure is not initialised above; these zeroes end the name after whatever the
    // conversion writes.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    WideCharToMultiByte(CP_ACP, 0, wide.lfFaceName, -1, font.lfFaceName, LF_FACESIZE - 1, nullptr, nullptr);
    return font;
}

// Runs an operation on the face of the DC's selected font under the lock; FALSE for a handle that is no
// DC or when the packaged font cannot be read.
template <class Operation> BOOL WithFace(HDC hdc, Operation operation) {
    // Held until the operation returns, so the DC, font and face cannot change under it. The mutex
    // is not recursive: an operation must not call a function that takes the lock itself.
    std::lock_guard guard(gdi::Lock());
    gdi::DC* dc = gdi::DCOf(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    gdi::SizedFace* face = gdi::FaceFor(gdi::SelectedFont(*dc));
    if (!face)
        return FALSE;
    operation(*face);
    return TRUE;
}

} // namespace

namespace gdi {

HFONT StockFont(int index) {
    // Built once, on the first call, so an index gives the same handle for the life of the
    // process. The caller must hold the lock, because AddObject changes the shared table. The true
    // marks the fonts as system objects, which keeps them out of ObjectCount.
    static const auto fonts = [] {
        std::map<int, HFONT> made;
        for (const StockFontRow& row : kStockFonts)
            made[row.index] = static_cast<HFONT>(
                AddObject(Font{LogicalFont(row.height, row.weight, row.pitchAndFamily, row.face), true}));
        return made;
    }();
    const auto found = fonts.find(index);
    return found == fonts.end() ? nullptr : found->second;
}

const LOGFONTW& SelectedFont(const DC& dc) {
    // The DC stores a handle and not a pointer, so a deleted font, or the null of a fresh DCState,
    // is simply not found here. The reference returned points into the object table: use it under
    // the lock and before the font is erased.
    if (const Font* font = FontOf(dc.state.font))
        return font->logical;
    // Dereferenced without a check: SYSTEM_FONT has a row in the table, and stock fonts must never
    // be erased.
    return FontOf(StockFont(SYSTEM_FONT))->logical;
}

bool DescribeFont(HGDIOBJ handle, int size, LPVOID out, bool wide, int& answer) {
    const Font* font = FontOf(handle);
    if (!font)
        return false;
    const int full = wide ? static_cast<int>(sizeof(LOGFONTW)) : static_cast<int>(sizeof(LOGFONTA));
    // A negative size becomes 0 and a large one is cut to the structure, so the copies below
    // neither overrun the buffer's stated size nor read past the source.
    answer = out ? std::clamp(size, 0, full) : full;
    if (!out)
        return true;
    if (wide) {
        std::memcpy(out, &font->logical, static_cast<size_t>(answer));
    } else {
        const LOGFONTA narrow = Narrowed(font->logical);
        std::memcpy(out, &narrow, static_cast<size_t>(answer));
    }
    return true;
}

std::wstring WideText(LPCSTR text, int length) {
    if (!text || length <= 0)
        return {};
    // The first call only counts the wide characters and the second fills the string. The length
    // excludes a terminator, so none ends up in the result: the two bytes C2 B5 become the single
    // character U+00B5.
    const int wide = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    std::wstring result(static_cast<size_t>(std::max(wide, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, length, result.data(), wide);
    return result;
}

} // namespace gdi

extern "C" HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lplf) {
    if (!lplf) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    gdi::Font font{*lplf};
    // The caller's name may fill the whole array without a terminator. The fix is made on the
    // copy, so the caller's structure stays as it was.
    font.logical.lfFaceName[LF_FACESIZE - 1] = 0;
    // The other three creation functions end up here and take no lock on their way; holding it
    // already would deadlock.
    std::lock_guard guard(gdi::Lock());
    return static_cast<HFONT>(gdi::AddObject(font));
}

extern "C" HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf) {
    if (!lplf) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Zeroed because the copy of the name below writes no terminator.
    LOGFONTW font{};
    std::memcpy(&font, lplf, offsetof(LOGFONTA, lfFaceName));
    // The length is bounded by the array, since a name of LF_FACESIZE bytes may lack a terminator.
    const std::wstring face =
        gdi::WideText(lplf->lfFaceName, static_cast<int>(strnlen(lplf->lfFaceName, LF_FACESIZE)));
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

extern "C" HFONT WINAPI CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                                    DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                                    DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                                    DWORD iPitchAndFamily, LPCWSTR pszFaceName) {
    LOGFONTW font = LogicalFont(cHeight, cWeight, static_cast<BYTE>(iPitchAndFamily), pszFaceName);
    font.lfWidth = cWidth;
    font.lfEscapement = cEscapement;
    font.lfOrientation = cOrientation;
    font.lfItalic = static_cast<BYTE>(bItalic);
    font.lfUnderline = static_cast<BYTE>(bUnderline);
    font.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
    // Replaces the DEFAULT_CHARSET that LogicalFont filled in.
    font.lfCharSet = static_cast<BYTE>(iCharSet);
    font.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    font.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    font.lfQuality = static_cast<BYTE>(iQuality);
    return CreateFontIndirectW(&font);
}

extern "C" HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                                    DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                                    DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                                    DWORD iPitchAndFamily, LPCSTR pszFaceName) {
    // Converted at full length; LogicalFont later cuts the name, counting wide characters and not
    // bytes. The string must outlive the call below, which receives a pointer into it.
    const std::wstring face =
        pszFaceName ? gdi::WideText(pszFaceName, static_cast<int>(std::strlen(pszFaceName))) : L"";
    return CreateFontW(cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic, bUnderline, bStrikeOut,
                       iCharSet, iOutPrecision, iClipPrecision, iQuality, iPitchAndFamily, face.c_str());
}

// Only the stock fonts are offered here.
extern "C" HGDIOBJ WINAPI GetStockObject(int i) {
    // StockFont does no locking of its own, and its first call adds to the object table.
    std::lock_guard guard(gdi::Lock());
    return gdi::StockFont(i);
}

extern "C" BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
    if (!lptm)
        return FALSE;
    return WithFace(hdc, [&](gdi::SizedFace& face) { *lptm = face.Metrics(); });
}

// The characters of the narrow form are those of the first code page: beyond it, the last one.
extern "C" BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
    TEXTMETRICW wide;
    // The wide form does the lookup and locking; its structure is read only after success, as it
    // starts uninitialised.
    if (!lptm || !GetTextMetricsW(hdc, &wide))
        return FALSE;
    // The layouts agree up to tmFirstChar. From there WCHAR fields become single bytes and the
    // offsets differ, so the rest is copied field by field.
    std::memcpy(lptm, &wide, offsetof(TEXTMETRICA, tmFirstChar));
    // Clamps instead of cutting off the high byte: 0x20 stays 0x20, while 0x2022 becomes 0xFF and
    // not 0x22.
    const auto narrow = [](WCHAR c) { return static_cast<BYTE>(std::min<WCHAR>(c, 0xFF)); };
    lptm->tmFirstChar = narrow(wide.tmFirstChar);
    lptm->tmLastChar = narrow(wide.tmLastChar);
    lptm->tmDefaultChar = narrow(wide.tmDefaultChar);
    lptm->tmBreakChar = narrow(wide.tmBreakChar);
    lptm->tmItalic = wide.tmItalic;
    lptm->tmUnderlined = wide.tmUnderlined;
    lptm->tmStruckOut = wide.tmStruckOut;
    lptm->tmPitchAndFamily = wide.tmPitchAndFamily;
    lptm->tmCharSet = wide.tmCharSet;
    return TRUE;
}

// The width of the characters one after the other and the font's height.
extern "C" BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
    // A null string is accepted with a count of 0, which still gets the font's height, as that
    // comes from the metrics and not from the characters.
    if (!psizl || c < 0 || (c > 0 && !lpString)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WithFace(hdc, [&](gdi::SizedFace& face) {
        *psizl = SIZE{face.Width(lpString, static_cast<size_t>(c)), face.Metrics().tmHeight};
    });
}

// The count is of bytes; the text is converted from the ANSI code page.
extern "C" BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
    // A negative count must be refused before the conversion: WideText would turn it into an empty
    // text, and the call would succeed. The null check on psizl is left to the wide form.
    if (c < 0 || (c > 0 && !lpString)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::wstring text = gdi::WideText(lpString, c);
    // Passes the converted length, which is smaller than c when a character takes several bytes.
    return GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), psizl);
}
