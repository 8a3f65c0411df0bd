// The Windows bodies of the live GDI objects and device contexts: those the program itself made, seen
// through its import table from its start, that still exist (the system's count of a process's GDI
// objects answers 0 under Wine). An object or a memory DC exists while the system knows its handle; a
// window's DC is held from GetDC, GetDCEx or GetWindowDC to its ReleaseDC, and a paint's from
// BeginPaint to EndPaint.
#include <windows.h>

#include <standin/gdi32.h>
#include <standin/program_imports.h>

#include <mutex>
#include <set>

namespace {

class LiveHandles {
public:
    void AddObject(HANDLE object) { Add(objects_, object); }
    void AddDC(HDC dc) { Add(dcs_, dc); }
    void HoldDC(HDC dc) { Add(heldDCs_, dc); }
    void LetGoOfDC(HDC dc) {
        std::lock_guard guard(lock_);
        if (auto held = heldDCs_.find(dc); held != heldDCs_.end())
            heldDCs_.erase(held);
    }
    long Objects() {
        std::lock_guard guard(lock_);
        return Existing(objects_);
    }
    long DCs() {
        std::lock_guard guard(lock_);
        return Existing(dcs_) + static_cast<long>(heldDCs_.size());
    }

private:
    void Add(std::multiset<HANDLE>& handles, HANDLE handle) {
        std::lock_guard guard(lock_);
        handles.insert(handle);
    }
    // The count of the handles that still exist; the others are forgotten.
    static long Existing(std::multiset<HANDLE>& handles) {
        for (auto handle = handles.begin(); handle != handles.end();)
            handle = GetObjectType(*handle) ? std::next(handle) : handles.erase(handle);
        return static_cast<long>(handles.size());
    }

    std::mutex lock_;
    std::multiset<HANDLE> objects_;
    std::multiset<HANDLE> dcs_;
    std::multiset<HANDLE> heldDCs_;
};

LiveHandles& TheHandles() {
    static LiveHandles handles;
    return handles;
}

// Records what the system's function made, when it made something, keeping the call's last error.
template <auto record, typename Result, typename... Arguments>
Result Recorded(Result(WINAPI* system)(Arguments...), Arguments... arguments) {
    Result made = system(arguments...);
    const standin::KeptLastError kept;
    if (made)
        (TheHandles().*record)(made);
    return made;
}

int ReleaseHeldDC(decltype(&ReleaseDC) system, HWND window, HDC dc) {
    const int released = system(window, dc);
    const standin::KeptLastError kept;
    if (released)
        TheHandles().LetGoOfDC(dc);
    return released;
}

BOOL EndHeldPaint(decltype(&EndPaint) system, HWND window, const PAINTSTRUCT* paint) {
    const BOOL ended = system(window, paint);
    const standin::KeptLastError kept;
    if (paint)
        TheHandles().LetGoOfDC(paint->hdc);
    return ended;
}

template <standin::ImportName name, auto record, typename Result, typename... Arguments>
void WatchMaker(LPCSTR library, Result(WINAPI* function)(Arguments...)) {
    standin::WatchProgramImport<name, Recorded<record, Result, Arguments...>>(library, function);
}
template <standin::ImportName name> void WatchObjectMaker(auto function) {
    WatchMaker<name, &LiveHandles::AddObject>("gdi32.dll", function);
}
template <standin::ImportName name> void WatchDCMaker(auto function) {
    WatchMaker<name, &LiveHandles::AddDC>("gdi32.dll", function);
}
template <standin::ImportName name> void WatchDCGetter(auto function) {
    WatchMaker<name, &LiveHandles::HoldDC>("user32.dll", function);
}

const bool watched = [] {
    WatchObjectMaker<"CreateBitmap">(&CreateBitmap);
    WatchObjectMaker<"CreateBitmapIndirect">(&CreateBitmapIndirect);
    WatchObjectMaker<"CreateCompatibleBitmap">(&CreateCompatibleBitmap);
    WatchObjectMaker<"CreateDIBitmap">(&CreateDIBitmap);
    WatchObjectMaker<"CreateDIBSection">(&CreateDIBSection);
    WatchObjectMaker<"CreateSolidBrush">(&CreateSolidBrush);
    WatchObjectMaker<"CreateBrushIndirect">(&CreateBrushIndirect);
    WatchObjectMaker<"CreateHatchBrush">(&CreateHatchBrush);
    WatchObjectMaker<"CreatePatternBrush">(&CreatePatternBrush);
    WatchObjectMaker<"CreatePen">(&CreatePen);
    WatchObjectMaker<"CreatePenIndirect">(&CreatePenIndirect);
    WatchObjectMaker<"ExtCreatePen">(&ExtCreatePen);
    WatchObjectMaker<"CreateFontA">(&CreateFontA);
    WatchObjectMaker<"CreateFontW">(&CreateFontW);
    WatchObjectMaker<"CreateFontIndirectA">(&CreateFontIndirectA);
    WatchObjectMaker<"CreateFontIndirectW">(&CreateFontIndirectW);
    WatchObjectMaker<"CreateRectRgn">(&CreateRectRgn);
    WatchObjectMaker<"CreateRectRgnIndirect">(&CreateRectRgnIndirect);
    WatchObjectMaker<"CreateRoundRectRgn">(&CreateRoundRectRgn);
    WatchObjectMaker<"CreateEllipticRgn">(&CreateEllipticRgn);
    WatchObjectMaker<"CreatePolygonRgn">(&CreatePolygonRgn);
    WatchObjectMaker<"CreatePalette">(&CreatePalette);
    WatchDCMaker<"CreateCompatibleDC">(&CreateCompatibleDC);
    WatchDCMaker<"CreateDCA">(&CreateDCA);
    WatchDCMaker<"CreateDCW">(&CreateDCW);
    WatchDCGetter<"GetDC">(&GetDC);
    WatchDCGetter<"GetDCEx">(&GetDCEx);
    WatchDCGetter<"GetWindowDC">(&GetWindowDC);
    WatchDCGetter<"BeginPaint">(&BeginPaint);
    standin::WatchProgramImport<"ReleaseDC", ReleaseHeldDC>("user32.dll", &ReleaseDC);
    standin::WatchProgramImport<"EndPaint", EndHeldPaint>("user32.dll", &EndPaint);
    return true;
}();

} // namespace

namespace standin {

long LiveGdiObjects() {
    return TheHandles().Objects();
}

long LiveDeviceContexts() {
    return TheHandles().DCs();
}

} // namespace standin
