// Drawing on pixels: pattern fills, block transfers between device contexts, single pixels.
#include "gdi_state.h"

#include <algorithm>

namespace {

// Takes device coordinates and adds the DC's origin to reach the bitmap's own pixels. Outside the
// bitmap it answers false and leaves the colour untouched, so callers must check the result before
// using it.
bool Get(const gdi::DC& dc, gdi::Bitmap& source, int x, int y, COLORREF& color) {
    if (!source.Contains(x + dc.origin.x, y + dc.origin.y))
        return false;
    color = source.At(x + dc.origin.x, y + dc.origin.y);
    return true;
}

// Colour conversion of a transfer: from monochrome, black takes the target's text colour and white its
// background colour; to monochrome, the source's background colour becomes white and all else black.
COLORREF Convert(COLORREF color, const gdi::DC& source, const gdi::Bitmap& from, const gdi::DC& target,
                 const gdi::Bitmap& to) {
    if (from.IsMonochrome() && !to.IsMonochrome())
        return color == gdi::white ? target.state.background : target.state.text;
    // The match is exact: with a background of 0xFFFFFF, a pixel of 0xFEFEFE turns black. The
    // background is that of the source DC here, but that of the target DC in the case above.
    if (!from.IsMonochrome() && to.IsMonochrome())
        return color == source.state.background ? gdi::white : gdi::black;
    return color;
}

// Takes no lock itself; PatBlt holds it across the call. The rectangle is in logical units and is
// mapped to the device before it is filled within the drawable area.
bool Fill(HDC hdc, int x, int y, int w, int h, COLORREF color) {
    gdi::DC* dc = gdi::DCOf(hdc);
    gdi::Bitmap* target = dc ? gdi::TargetOf(*dc) : nullptr;
    if (!target)
        return false;
    const RECT area = gdi::ToDeviceRect(dc->state, RECT{x, y, x + w, y + h});
    gdi::FillDevice(*dc, *target, gdi::DrawableRect(*dc), area, color);
    return true;
}

} // namespace

// PATCOPY fills with the selected brush; BLACKNESS and WHITENESS with black and white.
extern "C" BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    std::lock_guard guard(gdi::Lock());
    gdi::DC* dc = gdi::DCOf(hdc);
    if (!dc)
        return FALSE;
    switch (rop) {
    case BLACKNESS:
        return Fill(hdc, x, y, w, h, gdi::black);
    case WHITENESS:
        return Fill(hdc, x, y, w, h, gdi::white);
    case PATCOPY:
        // The brush is looked up at the time of the fill; if its handle does not resolve, nothing
        // is drawn.
        if (gdi::Brush* brush = gdi::BrushOf(dc->state.brush))
            return Fill(hdc, x, y, w, h, brush->color);
        return FALSE;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

// Copies the source rectangle (stretched to the target's when the mappings scale them differently)
// into the drawable part of the target; source and target may be the same DC and overlap.
extern "C" BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    // Other operations ignore the source DC. PatBlt handles the three it knows and refuses the
    // rest with ERROR_INVALID_PARAMETER, so an operation such as SRCAND fails. The call is made
    // before the lock is taken here, because PatBlt takes it itself.
    if (rop != SRCCOPY)
        return PatBlt(hdc, x, y, cx, cy, rop);
    std::lock_guard guard(gdi::Lock());
    gdi::DC* target = gdi::DCOf(hdc);
    gdi::DC* source = gdi::DCOf(hdcSrc);
    gdi::Bitmap* to = target ? gdi::TargetOf(*target) : nullptr;
    gdi::Bitmap* from = source ? gdi::TargetOf(*source) : nullptr;
    if (!to || !from) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const RECT area = gdi::ToDeviceRect(target->state, RECT{x, y, x + cx, y + cy});
    // The same logical size is mapped through each DC's own state, so the two device rectangles
    // can differ in size, and that difference is the stretching.
    const RECT origin = gdi::ToDeviceRect(source->state, RECT{x1, y1, x1 + cx, y1 + cy});
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const int sourceWidth = origin.right - origin.left;
    const int sourceHeight = origin.bottom - origin.top;
    // An empty transfer counts as success. The check also protects the divisions by width and
    // height below.
    if (width <= 0 || height <= 0)
        return TRUE;
    // All source pixels are read before the first is written. Copying directly would go wrong on
    // overlap: moving a row one pixel to the right would read pixels it had just overwritten.
    std::vector<std::pair<bool, COLORREF>> copied(static_cast<size_t>(width) * height);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            auto& [present, color] = copied[static_cast<size_t>(py) * width + px];
            // Each target pixel takes one source pixel, rounded down: 2 source columns stretched
            // to 4 are read as 0, 0, 1, 1, and 4 shrunk to 2 as 0, 2. Only the source bitmap's
            // bounds limit the reading, not the source DC's clipping.
            present = Get(*source, *from, origin.left + px * sourceWidth / width,
                          origin.top + py * sourceHeight / height, color);
        }
    const RECT drawable = gdi::DrawableRect(*target);
    // Pixels whose source lay outside its bitmap are skipped, so the target keeps what it had
    // there.
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            if (auto [present, color] = copied[static_cast<size_t>(py) * width + px]; present)
                gdi::Put(*target, *to, drawable, area.left + px, area.top + py,
                         Convert(color, *source, *from, *target, *to));
    return TRUE;
}

extern "C" COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    std::lock_guard guard(gdi::Lock());
    gdi::DC* dc = gdi::DCOf(hdc);
    gdi::Bitmap* bitmap = dc ? gdi::TargetOf(*dc) : nullptr;
    if (!bitmap)
        return CLR_INVALID;
    const POINT device = gdi::ToDevice(dc->state, POINT{x, y});
    const RECT drawable = gdi::DrawableRect(*dc);
    COLORREF color;
    // Right and bottom are exclusive. Unlike the reads of BitBlt, this one respects the DC's
    // drawable area, so a clipped pixel answers CLR_INVALID even if the bitmap holds it.
    if (device.x < drawable.left || device.x >= drawable.right || device.y < drawable.top ||
        device.y >= drawable.bottom || !Get(*dc, *bitmap, device.x, device.y, color))
        return CLR_INVALID;
    return color;
}

extern "C" COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    std::lock_guard guard(gdi::Lock());
    gdi::DC* dc = gdi::DCOf(hdc);
    gdi::Bitmap* bitmap = dc ? gdi::TargetOf(*dc) : nullptr;
    if (!bitmap)
        return CLR_INVALID;
    const POINT device = gdi::ToDevice(dc->state, POINT{x, y});
    const RECT drawable = gdi::DrawableRect(*dc);
    // Tested here so that the caller learns from CLR_INVALID that a point outside the drawable
    // area was not set.
    if (device.x < drawable.left || device.x >= drawable.right || device.y < drawable.top ||
        device.y >= drawable.bottom)
        return CLR_INVALID;
    gdi::Put(*dc, *bitmap, drawable, device.x, device.y, color & 0xFFFFFF);
    // On a monochrome bitmap the answer is black or white, which may differ from the colour asked
    // for.
    return bitmap->IsMonochrome() ? gdi::ToMonochrome(color) : color & 0xFFFFFF;
}
