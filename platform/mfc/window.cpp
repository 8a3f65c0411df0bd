// Window objects: the maps from window handles to objects, creation and subclassing through the
// framework's window procedure, and the dispatch of messages through the message maps.
#include "mfc_internal.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// One thread's bookkeeping. A permanent entry points to an object owned elsewhere that is attached
// to the window; a temporary one is a wrapper owned here, made by FromHandle for a window without
// such an object.
struct HandleMaps {
    std::map<HWND, CWnd*> permanent;
    std::map<HWND, std::unique_ptr<CWnd>> temporary;
    CWnd* creating = nullptr;  // the object whose window of a framework class is being created
    std::vector<MSG> handling; // the messages being handled, innermost last
};

// Windows live on the thread that made them; so do their objects.
HandleMaps& Maps() {
    thread_local HandleMaps maps;
    return maps;
}

bool Matches(const AFX_MSGMAP_ENTRY& entry, UINT message, WPARAM wParam, LPARAM lParam) {
    if (entry.nMessage != message)
        return false;
    // The high word of wParam is the notification code and the low word the control's id, which
    // must lie in the entry's range, both ends included. An entry for ids 10 to 12 takes 12 but
    // not 13.
    if (message == WM_COMMAND)
        return entry.nCode == HIWORD(wParam) && entry.nID <= LOWORD(wParam) &&
               LOWORD(wParam) <= entry.nLastID;
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        return entry.nCode == header->code && entry.nID <= header->idFrom && header->idFrom <= entry.nLastID;
    }
    // Other messages carry no id or code, so only entries that leave both at 0 can match.
    return entry.nCode == 0 && entry.nID == 0;
}

// Searches the most derived class's table first and then its bases, so a derived entry hides a
// base entry for the same message. Each table must end with AfxSig_end, as nothing else stops the
// inner loop.
const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT message, WPARAM wParam, LPARAM lParam) {
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig_end; ++entry)
            if (Matches(*entry, message, wParam, lParam))
                return entry;
    return nullptr;
}

// The maps store each handler under one common pointer type. It has to be cast back to the
// handler's real type before the call, so the type given in Call must agree with the entry's
// signature.
template <class Member> Member As(AFX_PMSG pfn) {
    return reinterpret_cast<Member>(pfn);
}

// The casts to short keep the sign, which points left of or above the origin need: a low word of
// 0xFFFB becomes -5, not 65531.
CPoint PointOf(LPARAM lParam) {
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// Calls the entry's handler with the message's arguments as its signature takes them.
LRESULT Call(CWnd* wnd, const AFX_MSGMAP_ENTRY& entry, WPARAM wParam, LPARAM lParam) {
    switch (entry.nSig) {
    case AfxSig_vv:
        (wnd->*As<void (CWnd::*)()>(entry.pfn))();
        return 0;
    case AfxSig_cmd:
        (static_cast<CCmdTarget*>(wnd)->*entry.pfn)();
        return 0;
    case AfxSig_vwii:
        (wnd->*As<void (CWnd::*)(UINT, int, int)>(entry.pfn))(static_cast<UINT>(wParam),
                                                              static_cast<short>(LOWORD(lParam)),
                                                              static_cast<short>(HIWORD(lParam)));
        return 0;
    case AfxSig_bD: {
        CDC dc;
        dc.Attach(reinterpret_cast<HDC>(wParam));
        const BOOL result = (wnd->*As<BOOL (CWnd::*)(CDC*)>(entry.pfn))(&dc);
        // The device context belongs to the sender of the message; without this the CDC's
        // destructor would delete it.
        dc.Detach();
        return result;
    }
    case AfxSig_is:
        return (wnd->*As<int (CWnd::*)(LPCREATESTRUCTA)>(entry.pfn))(
            reinterpret_cast<LPCREATESTRUCTA>(lParam));
    case AfxSig_vwwW:
        (wnd->*As<void (CWnd::*)(UINT, UINT, CScrollBar*)>(entry.pfn))(
            LOWORD(wParam), HIWORD(wParam),
            static_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))));
        return 0;
    case AfxSig_iWww:
        return (wnd->*As<int (CWnd::*)(CWnd*, UINT, UINT)>(entry.pfn))(
            CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
    case AfxSig_vWp:
        (wnd->*As<void (CWnd::*)(CWnd*, CPoint)>(entry.pfn))(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)),
                                                             PointOf(lParam));
        return 0;
    case AfxSig_vbw:
        (wnd->*As<void (CWnd::*)(BOOL, UINT)>(entry.pfn))(static_cast<BOOL>(wParam),
                                                          static_cast<UINT>(lParam));
        return 0;
    case AfxSig_vwp:
        (wnd->*As<void (CWnd::*)(UINT, CPoint)>(entry.pfn))(static_cast<UINT>(wParam), PointOf(lParam));
        return 0;
    case AfxSig_lwl:
        return (wnd->*As<LRESULT (CWnd::*)(WPARAM, LPARAM)>(entry.pfn))(wParam, lParam);
    case AfxSig_vNMHDRpl: {
        LRESULT result = 0;
        (static_cast<CCmdTarget*>(wnd)->*As<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(entry.pfn))(
            reinterpret_cast<NMHDR*>(lParam), &result);
        return result;
    }
    case AfxSig_bHELPINFO:
        return (wnd->*As<BOOL (CWnd::*)(HELPINFO*)>(entry.pfn))(reinterpret_cast<HELPINFO*>(lParam));
    case AfxSig_vW:
        (wnd->*As<void (CWnd::*)(CWnd*)>(entry.pfn))(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    }
    // A new signature needs a case above: without one the handler is not called, yet OnWndMsg
    // still reports the message as handled.
    return 0;
}

// Compares the procedure rather than the name, as only a window whose class runs AfxWndProc can be
// attached by its first message.
bool IsFrameworkClass(LPCSTR className) {
    WNDCLASSA windowClass{};
    return GetClassInfoA(nullptr, className, &windowClass) && windowClass.lpfnWndProc == mfc::AfxWndProc;
}

} // namespace

namespace mfc {

// Every window of a framework class, and every subclassed window, gets its messages here.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HandleMaps& maps = Maps();
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd && maps.creating) {
        wnd = maps.creating;
        // Cleared at once, so that a further window created while this one handles its first
        // messages does not claim the same object.
        maps.creating = nullptr;
        wnd->Attach(hwnd);
    }
    if (!wnd)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    // Default reads the innermost entry to repeat the message being handled. Handlers may send
    // further messages, hence a stack.
    maps.handling.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    // Uses nothing of the window object, which PostNcDestroy may have deleted during the call.
    Maps().handling.pop_back();
    return result;
}

void SetCreatingWindow(CWnd* wnd) {
    Maps().creating = wnd;
}

CWnd* TakeCreatingWindow() {
    return std::exchange(Maps().creating, nullptr);
}

const char* DefaultWindowClass() {
    // The static's initialiser runs once for the process, so later calls only return the name.
    static const bool registered = [] {
        // Global, as the windows are created with the instance of whichever module asks for them.
        WNDCLASSA windowClass{};
        windowClass.style = CS_DBLCLKS | CS_GLOBALCLASS;
        windowClass.lpfnWndProc = AfxWndProc;
        windowClass.lpszClassName = kWindowClass;
        RegisterClassA(&windowClass);
        InitCommonControls();
        return true;
    }();
    (void)registered;
    return kWindowClass;
}

} // namespace mfc

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

// A window that outlives its object is destroyed with it.
CWnd::~CWnd() {
    // Only an object in the permanent map destroys its window. A temporary wrapper holds a handle
    // without such an entry, so deleting it leaves the window alive. The derived parts are already
    // gone here, so the messages of destruction reach CWnd's own map and virtual functions only.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        ::DestroyWindow(m_hWnd);
    if (m_hWnd)
        Detach();
}

HWND CWnd::GetSafeHwnd() const {
    const CWnd* self = mfc::Unassumed(this);
    return self ? self->m_hWnd : nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    auto found = Maps().permanent.find(hWnd);
    return found == Maps().permanent.end() ? nullptr : found->second;
}

// Temporary objects live until the thread ends; a window that has none gets one.
CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd)
        return nullptr;
    if (CWnd* permanent = FromHandlePermanent(hWnd))
        return permanent;
    // Indexing adds an empty slot for an unknown handle, which is filled below; later calls return
    // the same wrapper.
    std::unique_ptr<CWnd>& temporary = Maps().temporary[hWnd];
    if (!temporary) {
        temporary = std::make_unique<CWnd>();
        temporary->m_hWnd = hWnd;
    }
    return temporary.get();
}

BOOL CWnd::Attach(HWND hWndNew) {
    // Keeps the pairing one to one: an object holds at most one window, and a window has at most
    // one permanent object.
    if (!hWndNew || m_hWnd || FromHandlePermanent(hWndNew))
        return FALSE;
    m_hWnd = hWndNew;
    Maps().permanent[hWndNew] = this;
    // This deletes the wrapper, so a pointer FromHandle gave out earlier for this window must not
    // be used after the window is attached.
    Maps().temporary.erase(hWndNew);
    return TRUE;
}

// Lets go of the window without destroying it or putting back its window procedure;
// UnsubclassWindow does the latter.
HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (hwnd && FromHandlePermanent(hwnd) == this)
        Maps().permanent.erase(hwnd);
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Attach comes first, so a window that already has an object is refused before its procedure
    // is touched.
    if (!::IsWindow(hWnd) || !Attach(hWnd))
        return FALSE;
    const auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongA(hWnd, GWL_WNDPROC, reinterpret_cast<LONG>(mfc::AfxWndProc)));
    // A window of a framework class already runs AfxWndProc. Keeping that as the previous
    // procedure would make DefWindowProc call back into it without end.
    if (previous != mfc::AfxWndProc)
        m_pfnSuper = previous;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    // A missing control gives a null handle, which SubclassWindow turns into FALSE.
    return SubclassWindow(::GetDlgItem(mfc::HwndOf(pParent), static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow() {
    // The procedure goes back before Detach, which clears the handle needed here.
    if (m_pfnSuper)
        ::SetWindowLongA(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext*) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // The rectangle holds edges, while the other overload takes a size: left 10 and right 110
    // become x 10 and width 100.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, mfc::HwndOf(pParentWnd),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

// A window of a framework class is this object's from its first message; a window of another class is
// subclassed once it exists.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    const char* className = lpszClassName ? lpszClassName : mfc::DefaultWindowClass();
    // Called even when the caller names a class, as that may be the framework's own or a common
    // control, which this registers.
    mfc::DefaultWindowClass();
    const bool framework = IsFrameworkClass(className);
    HandleMaps& maps = Maps();
    // Creations can nest, as a handler may create another window before CreateWindowExA returns,
    // so the outer object is kept and put back afterwards.
    CWnd* outer = maps.creating;
    // Null for other classes, or a framework window made during the call would be attached to this
    // object.
    maps.creating = framework ? this : nullptr;
    HWND hwnd = ::CreateWindowExA(dwExStyle, className, lpszWindowName ? lpszWindowName : "", dwStyle, x, y,
                                  nWidth, nHeight, hWndParent, nIDorHMenu, AfxGetInstanceHandle(), lpParam);
    Maps().creating = outer;
    if (!hwnd)
        return FALSE;
    // The messages sent during creation, such as WM_CREATE, have gone by then and do not reach
    // this object's message map.
    if (!framework)
        SubclassWindow(hwnd);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    // Destruction ends in PostNcDestroy, which may delete this object, so no member is used after
    // the call.
    return ::DestroyWindow(m_hWnd);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const AFX_MSGMAP_ENTRY* entry = FindEntry(GetMessageMap(), message, wParam, lParam);
    if (!entry)
        return FALSE;
    *pResult = Call(this, *entry, wParam, lParam);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed window falls back to the procedure it had before, which holds the control's own
    // behaviour.
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Repeats the innermost message with the arguments it arrived with, even if the handler has
// changed its own copies. Outside a message there is nothing to repeat, and the result is 0.
LRESULT CWnd::Default() {
    const std::vector<MSG>& handling = Maps().handling;
    if (handling.empty())
        return 0;
    const MSG current = handling.back();
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

// The last message: the default handling, then the window procedure the object replaced is put back,
// the object lets go of the window and PostNcDestroy has the last word (it may delete the object).
void CWnd::OnNcDestroy() {
    Default();
    // If another procedure has since been put over AfxWndProc, writing the old one back would cut
    // it out of the chain, so it is left.
    if (m_pfnSuper && reinterpret_cast<WNDPROC>(::GetWindowLongA(m_hWnd, GWL_WNDPROC)) == mfc::AfxWndProc)
        ::SetWindowLongA(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG>(m_pfnSuper));
    m_pfnSuper = nullptr;
    Detach();
    PostNcDestroy();
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    // The flag sets the direction for DoDataExchange: TRUE reads the controls into the members,
    // FALSE fills the controls from them.
    CDataExchange exchange(this, bSaveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption ? lpszCaption : mfc::ApplicationName(), nType);
}

CFrameWnd* CWnd::GetParentFrame() const {
    // Starts at the parent, so a frame does not find itself; ancestors without a permanent object
    // are passed over.
    for (HWND parent = ::GetParent(m_hWnd); parent; parent = ::GetParent(parent)) {
        CWnd* wnd = FromHandlePermanent(parent);
        if (wnd && wnd->IsFrameWnd())
            return static_cast<CFrameWnd*>(wnd);
    }
    return nullptr;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    const DWORD style = GetStyle();
    // Removal comes before adding, so a bit named in both ends up set: style 5, removing 4 and
    // adding 6, gives 7.
    const DWORD changed = (style & ~dwRemove) | dwAdd;
    // FALSE here means that nothing needed changing; the window is then not repositioned for
    // nFlags either.
    if (changed == style)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    if (nFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

void CWnd::GetWindowText(CString& rString) const {
    // The extra character leaves room for the terminating null.
    std::string text(static_cast<size_t>(GetWindowTextLength()) + 1, '\0');
    ::GetWindowTextA(m_hWnd, text.data(), static_cast<int>(text.size()));
    // Taken as a C string, so the result ends at the null and has no padding if the text came out
    // shorter than the length announced.
    rString = text.c_str();
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
    // Windows requires the structure's size to be set before the call. The mask replaces whatever
    // the caller had put there.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}
