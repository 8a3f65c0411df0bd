// The GDI stand-in's interface for the user library (window surfaces and their device contexts, the
// system's brushes) and for tests (pixels, live objects, the display format).
#pragma once

#include <windows.h>

namespace standin {

// The display.
constexpr int screenWidth = 1024;
constexpr int screenHeight = 768;

// The pixels of a top-level window and everything drawn in it: a 32-bit bitmap that no application
// call can select or delete. Resizing keeps the pixels that both sizes share.
HBITMAP CreateSurface(int width, int height);
void ResizeSurface(HBITMAP surface, int width, int height);
void DestroySurface(HBITMAP surface);
// A device context whose device point (0, 0) lies at origin on the surface and that draws only inside
// visible (in its own device coordinates). Released with DeleteDC.
HDC CreateDeviceDC(HBITMAP surface, POINT origin, const RECT& visible);

// A brush of the system: DeleteObject leaves it alone.
HBRUSH CreateSystemBrush(COLORREF color);

// Tests: the display's format (32 bits per pixel until changed), a bitmap's pixels, and the objects
// and device contexts that exist (system brushes and surfaces not counted).
void SetScreenBitsPerPixel(int bits);
COLORREF BitmapPixel(HBITMAP bitmap, int x, int y); // CLR_INVALID outside the bitmap
bool IsBitmapSelected(HBITMAP bitmap);
long LiveGdiObjects();
long LiveDeviceContexts();

} // namespace standin
