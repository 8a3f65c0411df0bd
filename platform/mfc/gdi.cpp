// GDI objects and device contexts of the framework.
#include "mfc_internal.h"

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    const BOOL deleted = ::DeleteObject(m_hObject);
    // Cleared whatever the outcome, so a second call returns FALSE without using the handle again.
    m_hObject = nullptr;
    return deleted;
}

HGDIOBJ CGdiObject::GetSafeHandle() const {
    const CGdiObject* self = mfc::Unassumed(this);
    return self ? self->m_hObject : nullptr;
}

HDC CDC::GetSafeHdc() const {
    const CDC* self = mfc::Unassumed(this);
    return self ? self->m_hDC : nullptr;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    m_hObject = ::CreateSolidBrush(color);
    return m_hObject != nullptr;
}

CDC::~CDC() = default;

BOOL CDC::Attach(HDC hDC) {
    // Refuses a null handle, and a new one while another is held, so the held handle is not
    // overwritten.
    if (!hDC || m_hDC)
        return FALSE;
    m_hDC = hDC;
    return TRUE;
}

HDC CDC::Detach() {
    HDC hdc = m_hDC;
    m_hDC = nullptr;
    return hdc;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF color) {
    CBrush brush(color);
    FillRect(lpRect, &brush);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(mfc::HwndOf(pWnd)) {
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    // EndPaint has already given up the device context; this only clears the stored handle.
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(mfc::HwndOf(pWnd)) {
    Attach(::GetDC(m_hWnd));
}

// Detach hands the handle to ReleaseDC and clears it in the same step.
CClientDC::~CClientDC() {
    ::ReleaseDC(m_hWnd, Detach());
}
