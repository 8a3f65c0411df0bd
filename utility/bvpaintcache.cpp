#include "utility/bvpaintcache.h"

#include <iterator>

CbvPaintCacheRegistry bvPaintCacheRegistry;

namespace {

constexpr DWORD waitWithoutLimit = 0xFFFFFFFF;

// The width (or height) rule: a window that shrank below what it recorded records its new size, and
// when it held the largest mark the bitmap must be made again; a window never records less than it
// paints.
bool Fit(int& recorded, bool holdsLargest, LONG clientSize, LONG paintSize) {
    bool recreate = false;
    if (recorded > clientSize) {
        recreate = holdsLargest;
        recorded = paintSize;
    }
    if (recorded < paintSize)
        recorded = paintSize;
    return recreate;
}

} // namespace

CbvBackBuffer::~CbvBackBuffer() {
    if (previousBitmap && memoryDC && bitmap)
        ::SelectObject(memoryDC->GetHandle(), previousBitmap);
    bitmap.reset();
    memoryDC.reset();
}

CbvMemoryDC& CbvPaintCache::GetBackBuffer(HWND window, CbvDC& target) {
    if (m_next == m_buffers.end())
        m_next = m_buffers.insert(m_buffers.end(), std::make_unique<CbvBackBuffer>());
    CbvBackBuffer& buffer = **m_next++;

    CbvRect client;
    ::GetClientRect(window, &client);
    buffer.target = &target;

    buffer.logicalRect = target.GetClipBox();
    buffer.logicalRect.Normalize();
    buffer.deviceRect = buffer.logicalRect;
    target.LPtoDP(buffer.deviceRect);
    buffer.deviceRect.Normalize();
    CbvRect logicalClient = client;
    target.DPtoLP(logicalClient);
    buffer.logicalRect.IntersectWith(logicalClient);
    buffer.deviceRect.IntersectWith(client);

    FitWindow(buffer, window, client);

    ::SaveDC(target.GetHandle());
    buffer.memoryDC = std::make_unique<CbvMemoryDC>(target);
    HDC memory = buffer.memoryDC->GetHandle();
    buffer.previousBitmap = buffer.bitmap ? ::SelectObject(memory, buffer.bitmap->GetHandle()) : nullptr;

    ::SetMapMode(memory, MM_ANISOTROPIC);
    buffer.memoryDC->SetWindowExt(target.GetWindowExt());
    buffer.memoryDC->SetWindowOrg(target.GetWindowOrg());
    buffer.memoryDC->SetViewportExt(target.GetViewportExt());
    buffer.memoryDC->SetViewportOrg(target.GetViewportOrg());
    buffer.memoryDC->OffsetViewportOrg(CbvSize(-buffer.deviceRect.left, -buffer.deviceRect.top));

    CbvRect clip = buffer.logicalRect;
    buffer.memoryDC->LPtoDP(clip);
    clip.Normalize();
    {
        CbvRgn region(clip);
        ::SelectClipRgn(memory, region);
    }
    return *buffer.memoryDC;
}

// Steps 5 and 6 of taking a buffer: the window's recorded extent, and a new bitmap when the window that
// set the size shrank, when there is none or it is too small, or when the display format changed.
void CbvPaintCache::FitWindow(CbvBackBuffer& buffer, HWND window, const CbvRect& client) {
    auto found = m_windows.find(window);
    if (found == m_windows.end()) {
        AddWindow(window);
        found = m_windows.find(window);
    }
    CbvWindowExtent& extent = *found->second;
    const LONG paintWidth = buffer.deviceRect.Width();
    const LONG paintHeight = buffer.deviceRect.Height();
    bool recreate = Fit(extent.width, extent.holdsLargestWidth, client.Width(), paintWidth);
    recreate = Fit(extent.height, extent.holdsLargestHeight, client.Height(), paintHeight) || recreate;
    recreate = recreate || !buffer.bitmap || buffer.bitmapSize.cx < paintWidth ||
               buffer.bitmapSize.cy < paintHeight || !FormatMatches(buffer, *buffer.target);
    if (recreate)
        RecreateBitmap(buffer);
}

void CbvPaintCache::ReleaseBackBuffer() {
    CbvBackBuffer& buffer = **--m_next;
    CbvDC& target = *buffer.target;
    for (CbvDC* dc : {&target, static_cast<CbvDC*>(buffer.memoryDC.get())}) {
        dc->SetViewportOrg(CbvPoint(0, 0));
        dc->SetWindowOrg(CbvPoint(0, 0));
        ::SetMapMode(dc->GetHandle(), MM_TEXT);
    }
    ::BitBlt(target.GetHandle(), buffer.deviceRect.left, buffer.deviceRect.top, buffer.deviceRect.Width(),
             buffer.deviceRect.Height(), buffer.memoryDC->GetHandle(), 0, 0, SRCCOPY);
    ::RestoreDC(target.GetHandle(), -1);
    if (buffer.previousBitmap)
        ::SelectObject(buffer.memoryDC->GetHandle(), buffer.previousBitmap);
    buffer.previousBitmap = nullptr;
    buffer.memoryDC.reset();
}

void CbvPaintCache::AddWindow(HWND window) {
    m_windows[window] = std::make_unique<CbvWindowExtent>();
}

// Among equal sizes the window with the lower handle keeps the mark.
void CbvPaintCache::RecreateBitmap(CbvBackBuffer& buffer) {
    buffer.bitmap.reset();
    buffer.bitmapSize = CbvSize(0, 0);
    if (m_windows.empty())
        return;
    CbvWindowExtent* widest = nullptr;
    CbvWindowExtent* tallest = nullptr;
    for (auto& [handle, extent] : m_windows) {
        extent->holdsLargestWidth = !widest || extent->width > widest->width;
        if (extent->holdsLargestWidth) {
            if (widest)
                widest->holdsLargestWidth = false;
            widest = extent.get();
        }
        extent->holdsLargestHeight = !tallest || extent->height > tallest->height;
        if (extent->holdsLargestHeight) {
            if (tallest)
                tallest->holdsLargestHeight = false;
            tallest = extent.get();
        }
    }
    CbvScreenDC screen;
    buffer.bitmapSize = CbvSize(widest->width, tallest->height);
    buffer.bitmap = std::make_unique<CbvBitmap>(screen, widest->width, tallest->height);
    buffer.bitsPerPixel = static_cast<UINT>(screen.GetDeviceCaps(BITSPIXEL));
    buffer.planes = static_cast<UINT>(screen.GetDeviceCaps(PLANES));
}

bool CbvPaintCache::FormatMatches(const CbvBackBuffer& buffer, const CbvDC& dc) const {
    return buffer.bitsPerPixel == static_cast<UINT>(dc.GetDeviceCaps(BITSPIXEL)) &&
           buffer.planes == static_cast<UINT>(dc.GetDeviceCaps(PLANES));
}

// When the window held a largest mark, the spare buffers go and the bitmaps are made again for the
// largest remaining window. Buffers that paints in progress use keep their bitmap: it is selected into
// their memory DC and still large enough. The cache goes with its last window, unless a paint is
// still in progress (its buffers are then in use).
void CbvPaintCache::RemoveWindow(HWND window) {
    auto found = m_windows.find(window);
    if (found == m_windows.end())
        return;
    const bool heldMark = found->second->holdsLargestWidth || found->second->holdsLargestHeight;
    m_windows.erase(found);
    if (heldMark && m_next != m_buffers.end()) {
        m_buffers.erase(std::next(m_next), m_buffers.end());
        for (auto buffer = m_next; buffer != m_buffers.end(); ++buffer)
            RecreateBitmap(**buffer);
    }
    if (m_windows.empty() && BuffersInUse() == 0)
        bvPaintCacheRegistry.ReleaseThreadCache();
}

size_t CbvPaintCache::BuffersInUse() const {
    return static_cast<size_t>(std::distance(m_buffers.begin(), BufferList::const_iterator(m_next)));
}

CbvPaintCacheRegistry::~CbvPaintCacheRegistry() {
    m_caches.clear();
}

CbvPaintCache& CbvPaintCacheRegistry::GetThreadCache() {
    CbvLockGuard guard(&m_lock, waitWithoutLimit);
    std::unique_ptr<CbvPaintCache>& cache = m_caches[::GetCurrentThreadId()];
    if (!cache)
        cache = std::make_unique<CbvPaintCache>();
    return *cache;
}

void CbvPaintCacheRegistry::ReleaseThreadCache() {
    CbvLockGuard guard(&m_lock, waitWithoutLimit);
    m_caches.erase(::GetCurrentThreadId());
}

bool CbvPaintCacheRegistry::HasThreadCache() {
    CbvLockGuard guard(&m_lock, waitWithoutLimit);
    return m_caches.count(::GetCurrentThreadId()) != 0;
}
