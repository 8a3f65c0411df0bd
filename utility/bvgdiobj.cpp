#include "utility/bvgdiobj.h"

#include "utility/bvdc.h"

CbvGDIObj::~CbvGDIObj() {
    if (m_owning && m_handle)
        ::DeleteObject(m_handle);
}

CbvBitmap::CbvBitmap(const CbvDC& dc, int width, int height)
    : CbvGDIObj(::CreateCompatibleBitmap(dc.GetHandle(), width, height), true) {}

// The handle is cleared, so the GDI object part deletes nothing.
CbvIcon::~CbvIcon() {
    if (m_destroyAsIcon && m_handle) {
        ::DestroyIcon(static_cast<HICON>(m_handle));
        m_handle = nullptr;
    }
}
