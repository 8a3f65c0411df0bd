// The object and device-context tables, the stock objects, and the geometry every GDI call shares.
#include "gdi_state.h"

#include <standin/gdi32.h>

#include <algorithm>
#include <cstdlib>

namespace {

using gdi::Object;

// Handles are keys into these maps, not addresses. Both maps draw on the one counter, so a handle
// never names both an object and a DC.
struct Tables {
    std::map<ULONG_PTR, Object> objects;
    std::map<ULONG_PTR, gdi::DC> dcs;
    ULONG_PTR next = 0x40000;
    int screenBitsPixel = 32;
    HBITMAP stockBitmap = nullptr;
    HBRUSH stockBrush = nullptr;
};

// Never destroyed: objects may be released by other libraries' static destructors.
Tables& TheTables() {
    static auto* tables = new Tables;
    return *tables;
}

ULONG_PTR NextHandle() {
    // Steps by 4 from 0x40000, so the first handle is 0x40004. Numbers are not taken back on
    // erasure, so a stale handle finds nothing instead of a newer object.
    return TheTables().next += 4;
}

// a * b / c rounded half away from zero, as the platform's conversions round.
LONG MulDivRounded(LONG a, LONG b, LONG c) {
    // Widened first, as the product of two LONGs can exceed 32 bits. The divisor must not be 0.
    const long long product = static_cast<long long>(a) * b;
    long long quotient = product / c;
    const long long remainder = product % c;
    // Division truncates toward zero, so a remainder of half or more moves the quotient one away
    // from it: 7 * 1 / 2 gives 3, then 4, and -7 * 1 / 2 gives -3, then -4.
    if (2 * std::llabs(remainder) >= std::llabs(c))
        quotient += ((product < 0) == (c < 0)) ? 1 : -1;
    return static_cast<LONG>(quotient);
}

} // namespace

namespace gdi {

// Not recursive. The exported functions take it once, and the gdi helpers below rely on it being
// held without locking again.
std::mutex& Lock() {
    static auto* lock = new std::mutex;
    return *lock;
}

// The handle is looked up and never dereferenced, so any value may be passed. The pointer stays
// valid while other objects come and go, because std::map does not move its entries, and ends when
// this one is erased.
Object* ObjectOf(HGDIOBJ handle) {
    auto it = TheTables().objects.find(reinterpret_cast<ULONG_PTR>(handle));
    return it == TheTables().objects.end() ? nullptr : &it->second;
}
Bitmap* BitmapOf(HGDIOBJ handle) {
    Object* object = ObjectOf(handle);
    // get_if gives null for another kind, so a brush handle is not mistaken for a bitmap.
    return object ? std::get_if<Bitmap>(object) : nullptr;
}
Brush* BrushOf(HGDIOBJ handle) {
    Object* object = ObjectOf(handle);
    return object ? std::get_if<Brush>(object) : nullptr;
}
Region* RegionOf(HGDIOBJ handle) {
    Object* object = ObjectOf(handle);
    return object ? std::get_if<Region>(object) : nullptr;
}
Font* FontOf(HGDIOBJ handle) {
    Object* object = ObjectOf(handle);
    return object ? std::get_if<Font>(object) : nullptr;
}
DC* DCOf(HDC handle) {
    auto it = TheTables().dcs.find(reinterpret_cast<ULONG_PTR>(handle));
    return it == TheTables().dcs.end() ? nullptr : &it->second;
}

HGDIOBJ AddObject(Object object) {
    const ULONG_PTR handle = NextHandle();
    TheTables().objects.emplace(handle, std::move(object));
    return reinterpret_cast<HGDIOBJ>(handle);
}
// Erases without looking at the system flag, so the caller has to spare the stock objects. An
// unknown handle has no effect.
void EraseObject(HGDIOBJ handle) {
    TheTables().objects.erase(reinterpret_cast<ULONG_PTR>(handle));
}
HDC AddDC(DC dc) {
    const ULONG_PTR handle = NextHandle();
    TheTables().dcs.emplace(handle, std::move(dc));
    return reinterpret_cast<HDC>(handle);
}
void EraseDC(HDC handle) {
    TheTables().dcs.erase(reinterpret_cast<ULONG_PTR>(handle));
}

long ObjectCount() {
    long count = 0;
    // Skips system objects, so a count returns to its earlier value once callers have deleted what
    // they made.
    for (const auto& [handle, object] : TheTables().objects)
        count += std::visit([](const auto& o) { return o.system ? 0 : 1; }, object);
    return count;
}
long DCCount() {
    return static_cast<long>(TheTables().dcs.size());
}

// The 1 x 1 monochrome bitmap of every new memory DC.
HBITMAP StockBitmap() {
    Tables& tables = TheTables();
    // Made on first use and then shared by handle; the trailing true marks it as a system object.
    if (!tables.stockBitmap)
        tables.stockBitmap = static_cast<HBITMAP>(AddObject(Bitmap{1, 1, 1, {black}, nullptr, true}));
    return tables.stockBitmap;
}
// The white brush of every new DC.
HBRUSH StockBrush() {
    Tables& tables = TheTables();
    if (!tables.stockBrush)
        tables.stockBrush = static_cast<HBRUSH>(AddObject(Brush{white, true}));
    return tables.stockBrush;
}

int ScreenBitsPerPixel() {
    return TheTables().screenBitsPixel;
}

Bitmap* TargetOf(const DC& dc) {
    // Looked up on every call, so a bitmap that has been erased, or none selected, gives null.
    return BitmapOf(dc.memory ? dc.state.bitmap : dc.surface);
}

RECT DrawableRect(const DC& dc) {
    const Bitmap* target = TargetOf(dc);
    if (!target)
        return RECT{0, 0, 0, 0};
    // The bitmap's bounds seen from the DC: with an origin of (10, 20), a 100 x 50 bitmap spans
    // (-10, -20) to (90, 30). Later steps can only shrink this, which keeps Put and Blend inside
    // the pixel array.
    RECT rect{-dc.origin.x, -dc.origin.y, target->width - dc.origin.x, target->height - dc.origin.y};
    if (!dc.memory)
        rect = Intersection(rect, dc.visible);
    if (dc.state.clip)
        rect = Intersection(rect, *dc.state.clip);
    return rect;
}

POINT ToDevice(const DCState& state, POINT logical) {
    // Moves to the window origin, scales, then adds the viewport origin. With origins 1 and 10 and
    // extents 2 (window) and 3 (viewport), logical 5 becomes 4 * 3 / 2 + 10 = 16. The window
    // extents must not be 0.
    return POINT{MulDivRounded(logical.x - state.windowOrg.x, state.viewportExt.cx, state.windowExt.cx) +
                     state.viewportOrg.x,
                 MulDivRounded(logical.y - state.windowOrg.y, state.viewportExt.cy, state.windowExt.cy) +
                     state.viewportOrg.y};
}

POINT ToLogical(const DCState& state, POINT device) {
    // The same steps backwards, dividing by the viewport extents. Rounding can keep a round trip
    // from returning the exact starting point.
    return POINT{MulDivRounded(device.x - state.viewportOrg.x, state.windowExt.cx, state.viewportExt.cx) +
                     state.windowOrg.x,
                 MulDivRounded(device.y - state.viewportOrg.y, state.windowExt.cy, state.viewportExt.cy) +
                     state.windowOrg.y};
}

RECT ToDeviceRect(const DCState& state, const RECT& logical) {
    const POINT topLeft = ToDevice(state, POINT{logical.left, logical.top});
    const POINT bottomRight = ToDevice(state, POINT{logical.right, logical.bottom});
    // Extents of opposite sign flip an axis: a viewport height of -1 turns rows 0 to 10 into 0 to
    // -10, which must be swapped before any loop or intersection uses them.
    return Normalised(RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
}

void Put(DC& dc, Bitmap& target, const RECT& drawable, int x, int y, COLORREF color) {
    // The drawable rectangle must come from DrawableRect for this same DC and target, since At
    // does no bounds check of its own.
    if (x < drawable.left || x >= drawable.right || y < drawable.top || y >= drawable.bottom)
        return;
    target.At(x + dc.origin.x, y + dc.origin.y) = target.IsMonochrome() ? ToMonochrome(color) : color;
}

// A monochrome bitmap takes the colour where the coverage is at least half.
void Blend(DC& dc, Bitmap& target, const RECT& drawable, int x, int y, COLORREF color, BYTE coverage) {
    if (coverage == 0 || x < drawable.left || x >= drawable.right || y < drawable.top || y >= drawable.bottom)
        return;
    COLORREF& pixel = target.At(x + dc.origin.x, y + dc.origin.y);
    if (target.IsMonochrome()) {
        if (coverage >= 128)
            pixel = ToMonochrome(color);
        return;
    }
    const auto mix = [coverage](int under, int over) {
        // Adding 127 rounds to nearest, and both ends are exact: coverage 0 keeps the old value
        // and 255 gives the new one. Black over 255 at coverage 128 gives (255 * 127 + 127) / 255
        // = 127.
        return (under * (255 - coverage) + over * coverage + 127) / 255;
    };
    pixel = RGB(mix(GetRValue(pixel), GetRValue(color)), mix(GetGValue(pixel), GetGValue(color)),
                mix(GetBValue(pixel), GetBValue(color)));
}

void FillDevice(DC& dc, Bitmap& target, const RECT& drawable, const RECT& area, COLORREF color) {
    // Clipping first bounds the loops by the visible part, however large the area is; an empty
    // result runs neither loop.
    const RECT filled = Intersection(area, drawable);
    for (int y = filled.top; y < filled.bottom; ++y)
        for (int x = filled.left; x < filled.right; ++x)
            Put(dc, target, drawable, x, y, color);
}

RECT Normalised(const RECT& rect) {
    return RECT{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

bool IsEmpty(const RECT& rect) {
    // Right and bottom are exclusive, so equal edges are empty, and so is a rectangle that is
    // inside out.
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT Intersection(const RECT& a, const RECT& b) {
    // Expects normalised input. Columns 0 to 10 and 10 to 20 merely touch: left and right both
    // become 10, and the answer is the zero rectangle.
    RECT result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    return IsEmpty(result) ? RECT{0, 0, 0, 0} : result;
}

// The nearer of black and white, by brightness.
COLORREF ToMonochrome(COLORREF color) {
    // The weights add up to 1000, so white stays 255. Pure green gives 149 and turns white; pure
    // red gives 76 and turns black.
    const int brightness = (299 * GetRValue(color) + 587 * GetGValue(color) + 114 * GetBValue(color)) / 1000;
    return brightness >= 128 ? white : black;
}

} // namespace gdi

namespace standin {
void SetScreenBitsPerPixel(int bits) {
    // Takes the lock itself, as do the two counters below, so none of them may be called with it
    // held.
    std::lock_guard guard(gdi::Lock());
    TheTables().screenBitsPixel = bits;
}
long LiveGdiObjects() {
    std::lock_guard guard(gdi::Lock());
    return gdi::ObjectCount();
}
long LiveDeviceContexts() {
    std::lock_guard guard(gdi::Lock());
    return gdi::DCCount();
}
} // namespace standin
