// Owners of device contexts: a given handle, a window's paint DC, a memory DC, a window DC and the
// screen's DC, each with a clean-up list that runs before its device context is let go.
#pragma once

#include "utility/bvgditypes.h"

#include <list>
#include <memory>

class CbvDC;

// Something to do to a device context before its owner lets it go.
class CbvDCCleanup {
public:
    virtual ~CbvDCCleanup() = default;
    virtual void Run(CbvDC& dc) = 0;
};

class CbvDC {
public:
    // Owns the handle only when it is not null and owning is true.
    explicit CbvDC(HDC dc = nullptr, bool owning = false) : m_hDC(dc), m_owning(dc != nullptr && owning) {}
    CbvDC(const CbvDC&) = delete;
    CbvDC& operator=(const CbvDC&) = delete;
    virtual ~CbvDC();
    // A mark that no code of the library sets.
    virtual bool IsMarked() const { return m_marked; }

    HDC GetHandle() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    void AddCleanup(std::unique_ptr<CbvDCCleanup> cleanup) { m_cleanups.push_back(std::move(cleanup)); }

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
    // Runs each clean-up on this DC in order, deletes it, and empties the list.
    void RunCleanups();

    HDC m_hDC;
    bool m_marked = false;
    bool m_owning;

private:
    std::list<std::unique_ptr<CbvDCCleanup>> m_cleanups;
};

// The DC of BeginPaint on a window, ended with EndPaint.
class CbvPaintDC : public CbvDC {
public:
    explicit CbvPaintDC(HWND window);
    ~CbvPaintDC() override;
    const PAINTSTRUCT& GetPaintStruct() const { return m_paint; }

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
