// Owners of device contexts: a given handle, a window's paint DC, a memory DC, a window DC and the
// screen's DC.
#pragma once

#include "utility/bvgditypes.h"

class CbvDC {
public:
    // Owns the handle only when it is not null and owning is true.
    explicit CbvDC(HDC dc = nullptr, bool owning = false) : m_hDC(dc), m_owning(dc != nullptr && owning) {}
    CbvDC(const CbvDC&) = delete;
    CbvDC& operator=(const CbvDC&) = delete;
    virtual ~CbvDC();

    HDC GetHandle() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    // Each wraps the GDI call of the same name (with Ex) and answers the previous value.
    CbvPoint SetWindowOrg(const CbvPoint& origin);
    CbvPoint SetViewportOrg(const CbvPoint& origin);
    CbvPoint OffsetViewportOrg(const CbvSize& offset);
    CbvSize SetWindowExt(const CbvSize& extent);
    CbvSize SetViewportExt(const CbvSize& extent);
    CbvSize GetViewportExt() const;
    CbvSize GetWindowExt() const;
    CbvPoint GetViewportOrg() const;
    CbvPoint GetWindowOrg() const;
    void DPtoLP(CbvRect& rect) const;
    void LPtoDP(CbvRect& rect) const;
    CbvRect GetClipBox() const;
    int GetDeviceCaps(int index) const;

protected:
    HDC m_hDC;
    bool m_owning;
};

// The DC of BeginPaint on a window, ended with EndPaint.
class CbvPaintDC : public CbvDC {
public:
    explicit CbvPaintDC(HWND window);
    ~CbvPaintDC() override;

private:
    HWND m_hWnd;
    PAINTSTRUCT m_paint;
};

// A memory DC compatible with another DC.
class CbvMemoryDC : public CbvDC {
public:
    CbvMemoryDC() = default;
    explicit CbvMemoryDC(const CbvDC& compatibleWith) { Create(compatibleWith); }
    // Deletes the DC it owns, then makes a new one.
    BOOL Create(const CbvDC& compatibleWith);
};

// The DC of a whole window, released with ReleaseDC.
class CbvWindowDC : public CbvDC {
public:
    explicit CbvWindowDC(HWND window);
    ~CbvWindowDC() override;

private:
    HWND m_hWnd;
};

// The screen's DC: the window DC of the desktop window.
class CbvScreenDC : public CbvWindowDC {
public:
    CbvScreenDC() : CbvWindowDC(::GetDesktopWindow()) {}
};
