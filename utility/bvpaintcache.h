// The off-screen bitmaps through which flicker-free windows paint: one cache per thread, kept in the
// library's registry, with one back buffer per nesting level of paints in progress.
#pragma once

#include "utility/bvdc.h"
#include "utility/bvgdiobj.h"
#include "utility/bvsync.h"

#include <list>
#include <map>
#include <memory>

// What a window needs of the shared bitmap, and whether it is the window that set its width or height.
struct CbvWindowExtent {
    bool holdsLargestWidth = false;
    bool holdsLargestHeight = false;
    int width = 0;
    int height = 0;
};

struct CbvBackBuffer {
    CbvBackBuffer() = default;
    CbvBackBuffer(const CbvBackBuffer&) = delete;
    CbvBackBuffer& operator=(const CbvBackBuffer&) = delete;
    // Puts the previous bitmap back into the memory DC when both exist, then lets the bitmap and the
    // memory DC go.
    ~CbvBackBuffer();

    UINT bitsPerPixel = 0;
    UINT planes = 0;
    HGDIOBJ previousBitmap = nullptr;
    std::unique_ptr<CbvBitmap> bitmap;
    std::unique_ptr<CbvMemoryDC> memoryDC; // only while a paint uses the buffer
    CbvDC* target = nullptr;
    CbvRect logicalRect;
    CbvRect deviceRect;
    CbvSize bitmapSize;
};

class CbvPaintCache {
public:
    using WindowMap = std::map<HWND, std::unique_ptr<CbvWindowExtent>>;
    using BufferList = std::list<std::unique_ptr<CbvBackBuffer>>;

    CbvPaintCache() : m_next(m_buffers.end()) {}
    CbvPaintCache(const CbvPaintCache&) = delete;
    CbvPaintCache& operator=(const CbvPaintCache&) = delete;

    // The memory DC to paint the window's part of the target into, with the target's mapping.
    CbvMemoryDC& GetBackBuffer(HWND window, CbvDC& target);
    // Ends the innermost paint: copies its bitmap to the target and restores the target.
    void ReleaseBackBuffer();
    void AddWindow(HWND window);
    void RemoveWindow(HWND window);
    void RecreateBitmap(CbvBackBuffer& buffer);
    bool FormatMatches(const CbvBackBuffer& buffer, const CbvDC& dc) const;

    const WindowMap& Windows() const { return m_windows; }
    const BufferList& Buffers() const { return m_buffers; }
    // How many buffers paints in progress use.
    size_t BuffersInUse() const;

private:
    void FitWindow(CbvBackBuffer& buffer, HWND window, const CbvRect& client);

    WindowMap m_windows;
    BufferList m_buffers;
    BufferList::iterator m_next;
};

class CbvPaintCacheRegistry {
public:
    CbvPaintCacheRegistry() = default;
    CbvPaintCacheRegistry(const CbvPaintCacheRegistry&) = delete;
    CbvPaintCacheRegistry& operator=(const CbvPaintCacheRegistry&) = delete;
    // Destroys every cache still registered.
    ~CbvPaintCacheRegistry();

    // The calling thread's cache, made when it has none.
    CbvPaintCache& GetThreadCache();
    void ReleaseThreadCache();
    bool HasThreadCache();

private:
    std::map<DWORD, std::unique_ptr<CbvPaintCache>> m_caches;
    CbvCS m_lock;
};

// The library's registry of the caches of every thread.
extern CbvPaintCacheRegistry bvPaintCacheRegistry;
