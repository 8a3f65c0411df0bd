// Owners of GDI objects: brushes, rectangular regions, bitmaps and icons.
#pragma once

#include "utility/bvgditypes.h"

class CbvDC;
struct IbvStream;

// A GDI object handle, deleted with its owner when the owning flag is set.
class CbvGDIObj {
public:
    CbvGDIObj() : m_handle(nullptr), m_owning(true) {}
    CbvGDIObj(HGDIOBJ handle, bool owning) : m_handle(handle), m_owning(owning) {}
    CbvGDIObj(const CbvGDIObj&) = delete;
    CbvGDIObj& operator=(const CbvGDIObj&) = delete;
    virtual ~CbvGDIObj();

    HGDIOBJ GetHandle() const { return m_handle; }

protected:
    HGDIOBJ m_handle;
    bool m_owning;
};

class CbvBrush : public CbvGDIObj {
public:
    explicit CbvBrush(COLORREF color) : CbvGDIObj(::CreateSolidBrush(color), true) {}
    operator HBRUSH() const { return static_cast<HBRUSH>(m_handle); }
};

class CbvRgn : public CbvGDIObj {
public:
    explicit CbvRgn(const RECT& rect) : CbvGDIObj(::CreateRectRgnIndirect(&rect), true) {}
    operator HRGN() const { return static_cast<HRGN>(m_handle); }
};

class CbvBitmap : public CbvGDIObj {
public:
    CbvBitmap() = default;
    CbvBitmap(HBITMAP bitmap, bool owning) : CbvGDIObj(bitmap, owning) {}
    // A bitmap compatible with the device context.
    CbvBitmap(const CbvDC& dc, int width, int height);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_handle); }

    // The bitmap record (utility/bvbitmaprecord.h): reading replaces the handle with a new bitmap.
    void ReadFrom(IbvStream* stream);
    void WriteTo(IbvStream* stream) const;
};

// An icon handle; an icon read from a stream is destroyed as an icon with its owner.
class CbvIcon : public CbvGDIObj {
public:
    CbvIcon() = default;
    CbvIcon(HICON icon, bool destroyAsIcon) : CbvGDIObj(icon, false), m_destroyAsIcon(destroyAsIcon) {}
    ~CbvIcon() override;
    operator HICON() const { return static_cast<HICON>(m_handle); }

    // The icon record: reading an absent icon leaves this one unchanged; a read icon is destroyed
    // as an icon with its owner.
    void ReadFrom(IbvStream* stream);
    void WriteTo(IbvStream* stream) const;

protected:
    bool m_destroyAsIcon = false;
};
