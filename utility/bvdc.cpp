/*
 * Wraps the GDI calls on a device context and gives each kind of context back in the way it was
 * obtained. The base deletes its handle only when m_owning is set, which a memory DC does after
 * creating one. Paint and window DCs leave it unset and end with EndPaint or ReleaseDC in their
 * own destructors, which run before the base's.
 */
#include "utility/bvdc.h"

CbvDC::~CbvDC() {
    if (m_owning)
        ::DeleteDC(m_hDC);
}

CbvPoint CbvDC::SetWindowOrg(const CbvPoint& origin) {
    CbvPoint previous;
    ::SetWindowOrgEx(m_hDC, origin.x, origin.y, &previous);
    return previous;
}

CbvPoint CbvDC::SetViewportOrg(const CbvPoint& origin) {
    CbvPoint previous;
    ::SetViewportOrgEx(m_hDC, origin.x, origin.y, &previous);
    return previous;
}

CbvPoint CbvDC::OffsetViewportOrg(const CbvSize& offset) {
    CbvPoint previous;
    ::OffsetViewportOrgEx(m_hDC, offset.cx, offset.cy, &previous);
    return previous;
}

CbvSize CbvDC::SetWindowExt(const CbvSize& extent) {
    CbvSize previous;
    ::SetWindowExtEx(m_hDC, extent.cx, extent.cy, &previous);
    return previous;
}

CbvSize CbvDC::SetViewportExt(const CbvSize& extent) {
    CbvSize previous;
    ::SetViewportExtEx(m_hDC, extent.cx, extent.cy, &previous);
    return previous;
}

CbvSize CbvDC::GetViewportExt() const {
    CbvSize extent;
    ::GetViewportExtEx(m_hDC, &extent);
    return extent;
}

CbvSize CbvDC::GetWindowExt() const {
    CbvSize extent;
    ::GetWindowExtEx(m_hDC, &extent);
    return extent;
}

CbvPoint CbvDC::GetViewportOrg() const {
    CbvPoint origin;
    ::GetViewportOrgEx(m_hDC, &origin);
    return origin;
}

CbvPoint CbvDC::GetWindowOrg() const {
    CbvPoint origin;
    ::GetWindowOrgEx(m_hDC, &origin);
    return origin;
}

// The rectangle's two corners are converted in place as an array of two points.
void CbvDC::DPtoLP(CbvRect& rect) const {
    ::DPtoLP(m_hDC, rect.Points(), 2);
}

void CbvDC::LPtoDP(CbvRect& rect) const {
    ::LPtoDP(m_hDC, rect.Points(), 2);
}

CbvRect CbvDC::GetClipBox() const {
    CbvRect box;
    ::GetClipBox(m_hDC, &box);
    return box;
}

int CbvDC::GetDeviceCaps(int index) const {
    return ::GetDeviceCaps(m_hDC, index);
}

CbvPaintDC::CbvPaintDC(HWND window) : m_hWnd(window), m_paint{} {
    // m_owning stays false, so the base destructor does not delete a handle that belongs to
    // BeginPaint.
    m_hDC = ::BeginPaint(window, &m_paint);
}

CbvPaintDC::~CbvPaintDC() {
    ::EndPaint(m_hWnd, &m_paint);
}

// A null result from CreateCompatibleDC leaves the object without a handle and owning nothing, so
// the destructor and a later Create have nothing to delete.
BOOL CbvMemoryDC::Create(const CbvDC& compatibleWith) {
    if (m_owning)
        ::DeleteDC(m_hDC);
    m_hDC = ::CreateCompatibleDC(compatibleWith.GetHandle());
    m_owning = m_hDC != nullptr;
    return m_owning;
}

CbvWindowDC::CbvWindowDC(HWND window) : CbvDC(::GetWindowDC(window)), m_hWnd(window) {}

CbvWindowDC::~CbvWindowDC() {
    ::ReleaseDC(m_hWnd, m_hDC);
}
