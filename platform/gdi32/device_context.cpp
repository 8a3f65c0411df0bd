// Device contexts: memory DCs and the DCs of window surfaces, their saved states, mapping modes,
// clipping regions, colours and capabilities.
#include "gdi_state.h"

#include <standin/gdi32.h>

namespace {

// The fixed answer to LOGPIXELSX and LOGPIXELSY. A caller that turns points into pixels with it
// gets 12 * 96 / 72 = 16 pixels for 12 points.
constexpr int pixelsPerInch = 96;

// Runs an operation on the DC's state under the lock; FALSE for a handle that is no DC.
template <class Operation> BOOL WithState(HDC hdc, Operation operation) {
    // The lock is held until the operation has returned, so reading an old value and storing the
    // new one is one step for other threads. The operation also ends before this function does,
    // which lets the callers' lambdas capture their locals by reference.
    std::lock_guard guard(gdi::Lock());
    gdi::DC* dc = gdi::DCOf(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The operation's own result is passed on, so FALSE can also mean that a valid DC refused the
    // values.
    return operation(dc->state);
}

// The out pointers of these functions are optional; a null one skips the report and the call goes
// on.
void Report(LPPOINT out, POINT value) {
    if (out)
        *out = value;
}
void Report(LPSIZE out, SIZE value) {
    if (out)
        *out = value;
}

// The bitmap selection of a memory DC follows its state; restoring a state reselects its bitmap.
void Reselect(gdi::DC& dc, HDC hdc, HGDIOBJ bitmap) {
    // The DC of a window surface draws on its surface and has no bitmap to reselect. An unchanged
    // selection returns early, which keeps its mark in place.
    if (!dc.memory || bitmap == dc.state.bitmap)
        return;
    gdi::Bitmap* wanted = gdi::BitmapOf(bitmap);
    // Saving a state puts no mark on its bitmap, so by the time of the restore the handle may no
    // longer resolve or the bitmap may be selected into another DC. The stock bitmap then takes
    // its place, because a bitmap belongs to one DC at a time.
    if (!wanted || (wanted->selectedInto && wanted->selectedInto != hdc))
        bitmap = gdi::StockBitmap();
    // System bitmaps are never marked here, so the stock bitmap can be selected into many DCs at
    // once.
    if (gdi::Bitmap* current = gdi::BitmapOf(dc.state.bitmap); current && !current->system)
        current->selectedInto = nullptr;
    if (gdi::Bitmap* next = gdi::BitmapOf(bitmap); next && !next->system)
        next->selectedInto = hdc;
    dc.state.bitmap = bitmap;
}

// A drawable area is a single rectangle, so the answer is either empty or simple and COMPLEXREGION
// does not occur.
int RegionKind(const gdi::DC& dc) {
    return gdi::IsEmpty(gdi::DrawableRect(dc)) ? NULLREGION : SIMPLEREGION;
}

} // namespace

namespace standin {
HDC CreateDeviceDC(HBITMAP surface, POINT origin, const RECT& visible) {
    std::lock_guard guard(gdi::Lock());
    gdi::DC dc;
    dc.surface = surface;
    dc.origin = origin;
    // An empty visible rectangle of whatever shape is stored as all zeros.
    dc.visible = gdi::IsEmpty(visible) ? RECT{0, 0, 0, 0} : visible;
    dc.state.brush = gdi::StockBrush();
    dc.state.font = gdi::StockFont(SYSTEM_FONT);
    return gdi::AddDC(std::move(dc));
}
} // namespace standin

// A memory DC starts with the stock 1 x 1 monochrome bitmap and the system font selected.
extern "C" HDC WINAPI CreateCompatibleDC(HDC hdc) {
    std::lock_guard guard(gdi::Lock());
    // The given DC is only checked; nothing is copied from it. A null handle is accepted and gives
    // the same kind of memory DC.
    if (hdc && !gdi::DCOf(hdc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    gdi::DC dc;
    dc.memory = true;
    dc.state.bitmap = gdi::StockBitmap();
    dc.state.brush = gdi::StockBrush();
    dc.state.font = gdi::StockFont(SYSTEM_FONT);
    return gdi::AddDC(std::move(dc));
}

extern "C" BOOL WINAPI DeleteDC(HDC hdc) {
    std::lock_guard guard(gdi::Lock());
    gdi::DC* dc = gdi::DCOf(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The mark must go before the DC does: a bitmap still marked with a dead handle would look
    // selected, and Reselect would refuse it to other DCs.
    if (gdi::Bitmap* bitmap = gdi::BitmapOf(dc->state.bitmap); bitmap && !bitmap->system)
        bitmap->selectedInto = nullptr;
    gdi::EraseDC(hdc);
    return TRUE;
}

extern "C" int WINAPI SaveDC(HDC hdc) {
    std::lock_guard guard(gdi::Lock());
    gdi::DC* dc = gdi::DCOf(hdc);
    if (!dc)
        return 0;
    // The whole state is copied, and the returned level is the new depth, so the first save
    // answers 1. That leaves 0 free to mean failure.
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

// A negative level counts back from the latest saved state; a positive one names a level of SaveDC.
extern "C" BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
    std::lock_guard guard(gdi::Lock());
    gdi::DC* dc = gdi::DCOf(hdc);
    const int depth = dc ? static_cast<int>(dc->saved.size()) : 0;
    // With three saved states, -1 becomes level 3 - 1 + 1 = 3, the latest, and -3 becomes level 1.
    // A value of -4 gives 0 and is refused below, as is a level above the depth.
    const int level = nSavedDC < 0 ? depth + nSavedDC + 1 : nSavedDC;
    if (!dc || nSavedDC == 0 || level < 1 || level > depth)
        return FALSE;
    // The state is copied out first because the resize destroys it along with the later ones.
    // Restoring level 2 of 3 leaves one saved state, so the next SaveDC answers 2 again.
    gdi::DCState restored = dc->saved[static_cast<size_t>(level - 1)];
    dc->saved.resize(static_cast<size_t>(level - 1));
    const HGDIOBJ bitmap = restored.bitmap;
    // The current bitmap stays in the state for the moment, since Reselect compares against it and
    // has to clear its mark. Assigning the saved handle directly would make Reselect see no change
    // and leave both marks wrong.
    restored.bitmap = dc->state.bitmap;
    dc->state = restored;
    Reselect(*dc, hdc, bitmap);
    return TRUE;
}

// Every DC answers for the display: its colour depth, size and resolution.
extern "C" int WINAPI GetDeviceCaps(HDC hdc, int index) {
    std::lock_guard guard(gdi::Lock());
    if (!gdi::DCOf(hdc))
        return 0;
    switch (index) {
    case BITSPIXEL:
        return gdi::ScreenBitsPerPixel();
    case PLANES:
        return 1;
    case HORZRES:
        return standin::screenWidth;
    case VERTRES:
        return standin::screenHeight;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return pixelsPerInch;
    // An index not listed answers 0, the same as an invalid handle.
    default:
        return 0;
    }
}

// MM_TEXT maps one logical unit to one pixel and has fixed extents; the anisotropic and isotropic
// modes keep the extents they are given (the isotropic mode does not adjust them to square units).
extern "C" int WINAPI SetMapMode(HDC hdc, int iMode) {
    int previous = 0;
    // The mode is checked before the handle, so an unsupported mode changes nothing. No accepted
    // mode is 0, which makes 0 a clear sign of failure.
    if (iMode != MM_TEXT && iMode != MM_ISOTROPIC && iMode != MM_ANISOTROPIC)
        return 0;
    WithState(hdc, [&](gdi::DCState& state) {
        previous = state.mapMode;
        state.mapMode = iMode;
        // Resetting the extents here keeps the scale at 1:1. A later switch to a scaling mode
        // therefore starts from 1 x 1 extents, while a switch between the isotropic and
        // anisotropic modes keeps the current ones.
        if (iMode == MM_TEXT)
            state.windowExt = state.viewportExt = SIZE{1, 1};
        return TRUE;
    });
    return previous;
}

extern "C" int WINAPI GetMapMode(HDC hdc) {
    int mode = 0;
    WithState(hdc, [&](gdi::DCState& state) {
        mode = state.mapMode;
        return TRUE;
    });
    return mode;
}

extern "C" BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return WithState(hdc, [&](gdi::DCState& state) {
        // The old origin is reported before it is overwritten; the other setters keep the same
        // order.
        Report(lppt, state.windowOrg);
        state.windowOrg = POINT{x, y};
        return TRUE;
    });
}

extern "C" BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT lppoint) {
    return WithState(hdc, [&](gdi::DCState& state) {
        Report(lppoint, state.windowOrg);
        return TRUE;
    });
}

extern "C" BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return WithState(hdc, [&](gdi::DCState& state) {
        Report(lppt, state.viewportOrg);
        state.viewportOrg = POINT{x, y};
        return TRUE;
    });
}

extern "C" BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppoint) {
    return WithState(hdc, [&](gdi::DCState& state) {
        Report(lppoint, state.viewportOrg);
        return TRUE;
    });
}

extern "C" BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return WithState(hdc, [&](gdi::DCState& state) {
        Report(lppt, state.viewportOrg);
        // The offset adds to the current origin: from (10, 5), an offset of (3, -2) gives (13, 3)
        // and reports (10, 5).
        state.viewportOrg.x += x;
        state.viewportOrg.y += y;
        return TRUE;
    });
}

// Extents are ignored in MM_TEXT; a zero extent is refused.
extern "C" BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
    return WithState(hdc, [&](gdi::DCState& state) {
        Report(lpsz, state.windowExt);
        // This test comes before the one for zero, so in MM_TEXT even a zero extent succeeds
        // without effect. The old extent has been reported by then, also for a call that is
        // refused.
        if (state.mapMode == MM_TEXT)
            return TRUE;
        if (x == 0 || y == 0)
            return FALSE;
        // Negative extents are accepted, and an axis whose window and viewport extents differ in
        // sign runs the other way.
        state.windowExt = SIZE{x, y};
        return TRUE;
    });
}

extern "C" BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE lpsize) {
    return WithState(hdc, [&](gdi::DCState& state) {
        Report(lpsize, state.windowExt);
        return TRUE;
    });
}

extern "C" BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
    return WithState(hdc, [&](gdi::DCState& state) {
        Report(lpsz, state.viewportExt);
        if (state.mapMode == MM_TEXT)
            return TRUE;
        if (x == 0 || y == 0)
            return FALSE;
        state.viewportExt = SIZE{x, y};
        return TRUE;
    });
}

extern "C" BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE lpsize) {
    return WithState(hdc, [&](gdi::DCState& state) {
        Report(lpsize, state.viewportExt);
        return TRUE;
    });
}

extern "C" BOOL WINAPI LPtoDP(HDC hdc, LPPOINT lppt, int c) {
    return WithState(hdc, [&](gdi::DCState& state) {
        // Points are converted in place; a count of zero or less converts none and still succeeds.
        for (int i = 0; i < c; ++i)
            lppt[i] = gdi::ToDevice(state, lppt[i]);
        return TRUE;
    });
}

extern "C" BOOL WINAPI DPtoLP(HDC hdc, LPPOINT lppt, int c) {
    return WithState(hdc, [&](gdi::DCState& state) {
        for (int i = 0; i < c; ++i)
            lppt[i] = gdi::ToLogical(state, lppt[i]);
        return TRUE;
    });
}

// The smallest rectangle around what can be drawn, in logical coordinates.
extern "C" int WINAPI GetClipBox(HDC hdc, LPRECT lprect) {
    std::lock_guard guard(gdi::Lock());
    gdi::DC* dc = gdi::DCOf(hdc);
    if (!dc || !lprect)
        return ERROR;
    // Converting the two corners can swap them when an axis is flipped, so the result is
    // normalised to keep left before right and top before bottom.
    const RECT device = gdi::DrawableRect(*dc);
    const POINT topLeft = gdi::ToLogical(dc->state, POINT{device.left, device.top});
    const POINT bottomRight = gdi::ToLogical(dc->state, POINT{device.right, device.bottom});
    *lprect = gdi::Normalised(RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
    return RegionKind(*dc);
}

// The region is copied, in device coordinates; no region removes the clipping.
extern "C" int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) {
    std::lock_guard guard(gdi::Lock());
    gdi::DC* dc = gdi::DCOf(hdc);
    gdi::Region* region = gdi::RegionOf(hrgn);
    // A null region is a valid request, whereas a handle that does not resolve is an error and
    // leaves the clipping as it was.
    if (!dc || (hrgn && !region))
        return ERROR;
    if (region)
        dc->state.clip = region->rect;
    else
        dc->state.clip.reset();
    // The answer describes what can be drawn on the DC after the change, not the region passed in.
    return RegionKind(*dc);
}

extern "C" COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    COLORREF previous = CLR_INVALID;
    WithState(hdc, [&](gdi::DCState& state) {
        previous = state.background;
        // The top byte is dropped, so 0x02112233 is stored as 0x112233. Transfers to monochrome
        // compare pixels with this value exactly, and a stray high byte would keep them from
        // matching. It also keeps stored colours distinct from CLR_INVALID.
        state.background = color & 0xFFFFFF;
        return TRUE;
    });
    return previous;
}

extern "C" COLORREF WINAPI GetBkColor(HDC hdc) {
    COLORREF color = CLR_INVALID;
    WithState(hdc, [&](gdi::DCState& state) {
        color = state.background;
        return TRUE;
    });
    return color;
}

extern "C" COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    COLORREF previous = CLR_INVALID;
    WithState(hdc, [&](gdi::DCState& state) {
        previous = state.text;
        state.text = color & 0xFFFFFF;
        return TRUE;
    });
    return previous;
}

extern "C" COLORREF WINAPI GetTextColor(HDC hdc) {
    COLORREF color = CLR_INVALID;
    WithState(hdc, [&](gdi::DCState& state) {
        color = state.text;
        return TRUE;
    });
    return color;
}

// OPAQUE text fills its cells with the background colour first; TRANSPARENT text leaves them.
extern "C" int WINAPI SetBkMode(HDC hdc, int mode) {
    int previous = 0;
    // Both valid modes are non-zero, so 0 marks a bad mode or a bad handle.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    WithState(hdc, [&](gdi::DCState& state) {
        previous = state.backgroundMode;
        state.backgroundMode = mode;
        return TRUE;
    });
    return previous;
}

extern "C" int WINAPI GetBkMode(HDC hdc) {
    int mode = 0;
    WithState(hdc, [&](gdi::DCState& state) {
        mode = state.backgroundMode;
        return TRUE;
    });
    return mode;
}
