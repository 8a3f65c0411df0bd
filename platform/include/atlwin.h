// ATL windowing: the window wrapper, window traits, message maps and window implementations that
// subclass an existing window. A subclassed window's procedure finds its object in a per-window map.
#pragma once

#include <atlbase.h>

#include <map>
#include <mutex>

// Wraps window handles and lets an object take over the messages of an existing window. CWindow
// stores a handle without owning it, so letting the wrapper go leaves the window open.
// SubclassWindow records the object under its handle and installs WindowProc, which looks the
// object up for each message, offers the message to its map and passes on what the map leaves
// unhandled. UnsubclassWindow or WM_NCDESTROY ends the link. The handle map stores raw pointers,
// so an object must stay alive until one of these has removed it.
class CWindow {
public:
    explicit CWindow(HWND hWnd = nullptr) : m_hWnd(hWnd) {}

    operator HWND() const { return m_hWnd; }
    void Attach(HWND hWndNew) { m_hWnd = hWndNew; }
    HWND Detach() {
        HWND hWnd = m_hWnd;
        m_hWnd = nullptr;
        return hWnd;
    }

    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
    // Forgets the handle only on success; after a failure the window still exists and the wrapper
    // keeps referring to it.
    BOOL DestroyWindow() {
        if (!::DestroyWindow(m_hWnd))
            return FALSE;
        m_hWnd = nullptr;
        return TRUE;
    }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL GetClientRect(LPRECT lpRect) const { return ::GetClientRect(m_hWnd, lpRect); }
    BOOL GetWindowRect(LPRECT lpRect) const { return ::GetWindowRect(m_hWnd, lpRect); }
    BOOL Invalidate(BOOL bErase = TRUE) { return ::InvalidateRect(m_hWnd, nullptr, bErase); }
    BOOL InvalidateRect(const RECT* lpRect, BOOL bErase = TRUE) {
        return ::InvalidateRect(m_hWnd, lpRect, bErase);
    }
    BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) {
        return ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
    }
    HWND GetParent() const { return ::GetParent(m_hWnd); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }

    HWND m_hWnd;
};

// The styles a window implementation's windows get when none are given.
template <DWORD t_dwStyle = 0, DWORD t_dwExStyle = 0> class CWinTraits {
public:
    // Zero means that no style was given. Any other value replaces the default entirely and isn't
    // merged with it: with CControlWinTraits, passing WS_POPUP gives WS_POPUP without WS_VISIBLE.
    static DWORD GetWndStyle(DWORD dwStyle) { return dwStyle == 0 ? t_dwStyle : dwStyle; }
    static DWORD GetWndExStyle(DWORD dwExStyle) { return dwExStyle == 0 ? t_dwExStyle : dwExStyle; }
};

typedef CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0> CControlWinTraits;

// An object that answers window messages from its message map.
class CMessageMap {
public:
    virtual BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                      DWORD dwMsgMapID) = 0;
};

// The message map: each handler is LRESULT Handler(UINT, WPARAM, LPARAM, BOOL& bHandled); a handler that
// clears bHandled lets the message go on to the window's previous procedure.
#define BEGIN_MSG_MAP(theClass)                                                                              \
public:                                                                                                      \
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,          \
                              DWORD dwMsgMapID = 0) override {                                               \
        BOOL bHandled = TRUE;                                                                                \
        (void)hWnd;                                                                                          \
        (void)uMsg;                                                                                          \
        (void)wParam;                                                                                        \
        (void)lParam;                                                                                        \
        (void)lResult;                                                                                       \
        (void)bHandled;                                                                                      \
        switch (dwMsgMapID) {                                                                                \
        case 0:

// The flag is set before each call, so a handler has to clear it to decline. The test then falls
// through to later entries, so two handlers for one message run in order until one keeps the flag
// set.
#define MESSAGE_HANDLER(msg, func)                                                                           \
    if (uMsg == (msg)) {                                                                                     \
        bHandled = TRUE;                                                                                     \
        lResult = func(uMsg, wParam, lParam, bHandled);                                                      \
        if (bHandled)                                                                                        \
            return TRUE;                                                                                     \
    }

// Reached when no handler kept the message or the map ID has no case. FALSE tells the window
// procedure to call the previous procedure, whose result replaces whatever a declining handler
// returned.
#define END_MSG_MAP()                                                                                        \
    break;                                                                                                   \
    default:                                                                                                 \
        break;                                                                                               \
        }                                                                                                    \
        return FALSE;                                                                                        \
        }

template <class TBase = CWindow> class CWindowImplRoot : public TBase, public CMessageMap {};

// The window procedure of subclassed windows and the previous procedure that messages not handled go
// to. The objects are found by window handle; WM_NCDESTROY puts the previous procedure back, forgets the
// object and ends with OnFinalMessage.
template <class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImplBaseT : public CWindowImplRoot<TBase> {
public:
    // Starting with the system default gives DefWindowProc a valid procedure to call even when no
    // window is subclassed.
    CWindowImplBaseT() : m_pfnSuperWindowProc(::DefWindowProcA) {}

    // A derived class can supply another procedure. Subclassing and both ways of undoing it ask
    // this method, so it must return the same value throughout.
    virtual WNDPROC GetWindowProc() { return WindowProc; }
    virtual void OnFinalMessage(HWND) {}

    static DWORD GetWndStyle(DWORD dwStyle) { return TWinTraits::GetWndStyle(dwStyle); }
    static DWORD GetWndExStyle(DWORD dwExStyle) { return TWinTraits::GetWndExStyle(dwExStyle); }

    // Takes the window over: its messages reach this object's message map first. Fails for a window
    // that does not exist or that an object of this kind already holds.
    BOOL SubclassWindow(HWND hWnd) {
        // Register comes last, so a failed earlier test leaves no map entry. It must also precede
        // the procedure swap: a message that arrived at WindowProc without an entry would go to
        // DefWindowProcA and bypass the window's real procedure.
        if (this->m_hWnd || !::IsWindow(hWnd) || !Register(hWnd, this))
            return FALSE;
        WNDPROC previous = reinterpret_cast<WNDPROC>(
            ::SetWindowLongA(hWnd, GWL_WNDPROC, reinterpret_cast<LONG>(GetWindowProc())));
        if (!previous) {
            Unregister(hWnd);
            return FALSE;
        }
        m_pfnSuperWindowProc = previous;
        this->m_hWnd = hWnd;
        return TRUE;
    }

    // Gives the window back to its previous procedure; unless forced, only while this object's
    // procedure is still the window's.
    HWND UnsubclassWindow(BOOL bForce = FALSE) {
        HWND hWnd = this->m_hWnd;
        if (!hWnd)
            return nullptr;
        WNDPROC current = reinterpret_cast<WNDPROC>(::GetWindowLongA(hWnd, GWL_WNDPROC));
        // Another procedure was installed on top of this one. Restoring ours would cut it out of
        // the chain, so this is done only when forced.
        if (current != GetWindowProc() && !bForce)
            return nullptr;
        ::SetWindowLongA(hWnd, GWL_WNDPROC, reinterpret_cast<LONG>(m_pfnSuperWindowProc));
        // The entry goes after the old procedure is back. In the reverse order, a message arriving
        // in between would find no object and miss the previous procedure.
        Unregister(hWnd);
        m_pfnSuperWindowProc = ::DefWindowProcA;
        this->m_hWnd = nullptr;
        return hWnd;
    }

    LRESULT DefWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) {
        return ::CallWindowProcA(m_pfnSuperWindowProc, this->m_hWnd, uMsg, wParam, lParam);
    }

    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
        CWindowImplBaseT* self = Find(hWnd);
        if (!self)
            return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
        LRESULT lResult = 0;
        // For WM_NCDESTROY too, the previous procedure gets its turn before the link is undone
        // below, unless a handler keeps the message.
        if (!self->ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0))
            lResult = ::CallWindowProcA(self->m_pfnSuperWindowProc, hWnd, uMsg, wParam, lParam);
        if (uMsg == WM_NCDESTROY) {
            // If a later subclass is on top, its procedure is left in place; overwriting it would
            // remove code that this object did not install.
            if (reinterpret_cast<WNDPROC>(::GetWindowLongA(hWnd, GWL_WNDPROC)) == self->GetWindowProc())
                ::SetWindowLongA(hWnd, GWL_WNDPROC, reinterpret_cast<LONG>(self->m_pfnSuperWindowProc));
            Unregister(hWnd);
            self->m_pfnSuperWindowProc = ::DefWindowProcA;
            self->m_hWnd = nullptr;
            // This comes last and nothing reads self afterwards, so an override may delete the
            // object. The handle is passed as an argument because m_hWnd is already null.
            self->OnFinalMessage(hWnd);
        }
        return lResult;
    }

    WNDPROC m_pfnSuperWindowProc;

private:
    // Each combination of TBase and TWinTraits has its own map and mutex. Two objects of the same
    // combination can't hold one window, while objects of different combinations can be stacked on
    // it.
    struct Objects {
        std::mutex lock;
        std::map<HWND, CWindowImplBaseT*> byWindow;
    };
    static Objects& TheObjects() {
        // A function-local static is constructed on first use, and C++ guarantees this happens
        // once even if several threads arrive together.
        static Objects objects;
        return objects;
    }
    static bool Register(HWND hWnd, CWindowImplBaseT* object) {
        std::lock_guard guard(TheObjects().lock);
        // emplace does not overwrite. For a handle already present, second is false and the first
        // object keeps the window.
        return TheObjects().byWindow.emplace(hWnd, object).second;
    }
    static void Unregister(HWND hWnd) {
        std::lock_guard guard(TheObjects().lock);
        TheObjects().byWindow.erase(hWnd);
    }
    // The mutex is released on return, before any handler runs. It is not recursive, so holding it
    // during a handler would deadlock as soon as that handler sent a message to a subclassed
    // window.
    static CWindowImplBaseT* Find(HWND hWnd) {
        std::lock_guard guard(TheObjects().lock);
        auto found = TheObjects().byWindow.find(hWnd);
        return found == TheObjects().byWindow.end() ? nullptr : found->second;
    }
};

// T is not passed to the base class, so classes that differ only in T share one window map and
// can't both subclass the same window.
template <class T, class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImpl : public CWindowImplBaseT<TBase, TWinTraits> {};
