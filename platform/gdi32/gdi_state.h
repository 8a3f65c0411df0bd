// The GDI stand-in's shared state: every object and device context, under one lock.
// Shared by the gdi32 sources only.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace gdi {

std::mutex& Lock();

constexpr COLORREF black = 0x000000;
constexpr COLORREF white = 0xFFFFFF;

// Pixels are kept as COLORREF values; a monochrome bitmap holds only black and white.
struct Bitmap {
    int width = 0;
    int height = 0;
    int bitsPixel = 32;
    std::vector<COLORREF> pixels;
    HDC selectedInto = nullptr;
    bool system = false; // the stock bitmap and window surfaces: never selected or deleted by callers

    bool IsMonochrome() const { return bitsPixel == 1; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    COLORREF& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct Brush {
    COLORREF color;
    bool system = false;
};

struct Region {
    RECT rect; // normalised
    bool system = false;
};

// A logical font as it was asked for; the font engine finds the face and size that serve it.
struct Font {
    LOGFONTW logical;
    bool system = false; // the stock fonts
};

using Object = std::variant<Bitmap, Brush, Region, Font>;

// What SaveDC keeps and RestoreDC brings back.
struct DCState {
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    std::optional<RECT> clip; // the selected clipping region, in device coordinates
    COLORREF background = white;
    COLORREF text = black;
    int backgroundMode = OPAQUE;
    HGDIOBJ bitmap = nullptr; // a memory DC's selected bitmap
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
};

struct DC {
    bool memory = false;
    HBITMAP surface = nullptr; // a device DC's surface
    POINT origin{0, 0};        // where device point (0, 0) lies on the surface
    RECT visible{0, 0, 0, 0};  // a device DC's drawable part, in device coordinates
    DCState state;
    std::vector<DCState> saved;
};

// The tables (call with the lock held).
Object* ObjectOf(HGDIOBJ handle);
Bitmap* BitmapOf(HGDIOBJ handle);
Brush* BrushOf(HGDIOBJ handle);
Region* RegionOf(HGDIOBJ handle);
Font* FontOf(HGDIOBJ handle);
DC* DCOf(HDC handle);
HGDIOBJ AddObject(Object object);
void EraseObject(HGDIOBJ handle);
HDC AddDC(DC dc);
void EraseDC(HDC handle);
long ObjectCount();
long DCCount();
HBITMAP StockBitmap();
HBRUSH StockBrush();
// The stock font of GetStockObject's index (OEM_FIXED_FONT to DEFAULT_GUI_FONT); null for another index.
HFONT StockFont(int index);
// The font selected into a DC: the system font when its font was deleted.
const LOGFONTW& SelectedFont(const DC& dc);
// GetObject of a font: its LOGFONTA or LOGFONTW (as much as fits in size bytes, or the full size for no
// buffer) and the number of bytes answered; false for a handle that is no font.
bool DescribeFont(HGDIOBJ handle, int size, LPVOID out, bool wide, int& answer);
// Text of the ANSI code page (UTF-8), length bytes of it, as wide characters.
std::wstring WideText(LPCSTR text, int length);
int ScreenBitsPerPixel();

// The bitmap a DC draws on, and the drawable rectangle in its device coordinates (empty when it has
// none).
Bitmap* TargetOf(const DC& dc);
RECT DrawableRect(const DC& dc);
// Mapping between logical and device coordinates.
POINT ToDevice(const DCState& state, POINT logical);
POINT ToLogical(const DCState& state, POINT device);
RECT ToDeviceRect(const DCState& state, const RECT& logical); // normalised

// Writes a pixel of a DC (device coordinates) when it lies in the drawable part; colours written to a
// monochrome bitmap become the nearer of black and white. Blend mixes the colour over the pixel by a
// coverage from 0 (nothing) to 255 (all of it).
void Put(DC& dc, Bitmap& target, const RECT& drawable, int x, int y, COLORREF color);
void Blend(DC& dc, Bitmap& target, const RECT& drawable, int x, int y, COLORREF color, BYTE coverage);
// Fills a rectangle of device coordinates, as far as it lies in the drawable part.
void FillDevice(DC& dc, Bitmap& target, const RECT& drawable, const RECT& area, COLORREF color);

RECT Normalised(const RECT& rect);
RECT Intersection(const RECT& a, const RECT& b); // empty rectangles become (0, 0, 0, 0)
bool IsEmpty(const RECT& rect);
COLORREF ToMonochrome(COLORREF color);

} // namespace gdi
