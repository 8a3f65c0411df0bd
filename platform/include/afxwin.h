// MFC: command targets with message maps, the application object and the module state; windows with
// their message maps, device contexts, dialogs, frames and views, and the control wrappers.
#pragma once

#include <afx.h>
#include <afxres.h>
#include <windows.h>

// Maps window messages to C++ member functions and wraps Win32 windows, drawing objects, dialogs
// and controls in classes around a raw handle. A class lists its handlers in a static message map
// built by the macros; each map links to that of its base, so a message without an entry can move
// up the chain and end in the default handling. The window classes share the m_hWnd of CWnd, which
// must be set by creating, attaching or subclassing before the forwarding methods are of use. The
// module state, switched for a scope, selects the current application object and resources.
class CCmdTarget;
class CWnd;
class CDC;
class CScrollBar;
class CFrameWnd;
typedef void (CCmdTarget::*AFX_PMSG)();

// One row of a message map. The handler is stored under one common pointer type, so nSig is the
// only record of its real type, and a caller must cast pfn back to exactly that type before
// calling it.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // the window message (WM_COMMAND and WM_NOTIFY carry a code and an id range)
    UINT nCode;    // the control notification code
    UINT nID;      // the first control id
    UINT nLastID;  // the last control id
    UINT_PTR nSig; // the handler's signature, an AfxSig value; AfxSig_end ends a map
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    // A function rather than a pointer to the map, so the base's map, a static local of its own
    // function, is built when it is first asked for and needs no initialisation order between
    // source files.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The handler signatures of the message map entries.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    // Numbering goes on from AfxSig_end, so this is 1. A handler type needs a value here, a cast
    // in its entry macro and a matching case where handlers are called.
    AfxSig_vv,        // void ()
    AfxSig_vwii,      // void (UINT, int, int)
    AfxSig_bD,        // BOOL (CDC*)
    AfxSig_is,        // int (LPCREATESTRUCTA)
    AfxSig_vwwW,      // void (UINT, UINT, CScrollBar*)
    AfxSig_iWww,      // int (CWnd*, UINT, UINT)
    AfxSig_vWp,       // void (CWnd*, CPoint)
    AfxSig_vbw,       // void (BOOL, UINT)
    AfxSig_vwp,       // void (UINT, CPoint)
    AfxSig_lwl,       // LRESULT (WPARAM, LPARAM)
    AfxSig_vNMHDRpl,  // void (NMHDR*, LRESULT*)
    AfxSig_bHELPINFO, // BOOL (HELPINFO*)
    AfxSig_vW,        // void (CWnd*)
    // The same void () shape as AfxSig_vv, but kept apart because those entries are cast to a
    // member of CWnd and these to a member of CCmdTarget, so the cast back differs.
    AfxSig_cmd,       // void () of a command target: commands and control notifications
};

// Both functions are declared per class: the static one names this class's map for derived maps to
// link to, and the virtual one finds the map of an object's real class. The macro leaves the
// access at protected, so members written after it need their own access label.
#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens GetThisMessageMap and its entry array, which END_MESSAGE_MAP must close. ThisClass exists
// only in that function, so the entry macros compile only between the two. baseClass should be the
// direct base: naming one further up would leave the handlers of the classes between out of the
// chain.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                                      \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                        \
        typedef theClass ThisClass;                                                                          \
        typedef baseClass TheBaseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
// Appends the AfxSig_end row that stops a scan, then ties the entries to the base's map. The
// sizeof line merely uses ThisClass, which a map without entries would otherwise leave unused.
#define END_MESSAGE_MAP()                                                                                    \
    { 0, 0, 0, 0, AfxSig_end, nullptr }                                                                      \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    (void)sizeof(ThisClass*);                                                                                \
    return &messageMap;                                                                                      \
    }

// Entries: each names a member of the class with the signature of its message.
#define AFX_MSG_ENTRY(message, code, first, last, sig, type, member)                                         \
    {message, code, first, last, sig, reinterpret_cast<AFX_PMSG>(static_cast<type>(member))},
// The static_cast in each entry checks the handler at compile time: an OnCreate with other
// parameters or another return type does not build. The class must derive from CWnd, since the
// cast goes to a member of CWnd.
#define ON_WM_CREATE()                                                                                       \
    AFX_MSG_ENTRY(WM_CREATE, 0, 0, 0, AfxSig_is, int (CWnd::*)(LPCREATESTRUCTA), &ThisClass::OnCreate)
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, 0, 0, 0, AfxSig_vv, void (CWnd::*)(), &ThisClass::OnDestroy)
#define ON_WM_NCDESTROY()                                                                                    \
    AFX_MSG_ENTRY(WM_NCDESTROY, 0, 0, 0, AfxSig_vv, void (CWnd::*)(), &ThisClass::OnNcDestroy)
#define ON_WM_SIZE()                                                                                         \
    AFX_MSG_ENTRY(WM_SIZE, 0, 0, 0, AfxSig_vwii, void (CWnd::*)(UINT, int, int), &ThisClass::OnSize)
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, 0, 0, 0, AfxSig_vv, void (CWnd::*)(), &ThisClass::OnPaint)
#define ON_WM_ERASEBKGND()                                                                                   \
    AFX_MSG_ENTRY(WM_ERASEBKGND, 0, 0, 0, AfxSig_bD, BOOL (CWnd::*)(CDC*), &ThisClass::OnEraseBkgnd)
// The handler gets the scroll code, the position and the scroll bar control. The same goes for the
// vertical macro below.
#define ON_WM_HSCROLL()                                                                                      \
    AFX_MSG_ENTRY(WM_HSCROLL, 0, 0, 0, AfxSig_vwwW, void (CWnd::*)(UINT, UINT, CScrollBar*),                 \
                  &ThisClass::OnHScroll)
#define ON_WM_VSCROLL()                                                                                      \
    AFX_MSG_ENTRY(WM_VSCROLL, 0, 0, 0, AfxSig_vwwW, void (CWnd::*)(UINT, UINT, CScrollBar*),                 \
                  &ThisClass::OnVScroll)
#define ON_WM_MOUSEACTIVATE()                                                                                \
    AFX_MSG_ENTRY(WM_MOUSEACTIVATE, 0, 0, 0, AfxSig_iWww, int (CWnd::*)(CWnd*, UINT, UINT),                  \
                  &ThisClass::OnMouseActivate)
#define ON_WM_CONTEXTMENU()                                                                                  \
    AFX_MSG_ENTRY(WM_CONTEXTMENU, 0, 0, 0, AfxSig_vWp, void (CWnd::*)(CWnd*, CPoint),                        \
                  &ThisClass::OnContextMenu)
#define ON_WM_SHOWWINDOW()                                                                                   \
    AFX_MSG_ENTRY(WM_SHOWWINDOW, 0, 0, 0, AfxSig_vbw, void (CWnd::*)(BOOL, UINT), &ThisClass::OnShowWindow)
#define ON_WM_RBUTTONDOWN()                                                                                  \
    AFX_MSG_ENTRY(WM_RBUTTONDOWN, 0, 0, 0, AfxSig_vwp, void (CWnd::*)(UINT, CPoint),                         \
                  &ThisClass::OnRButtonDown)
#define ON_WM_RBUTTONUP()                                                                                    \
    AFX_MSG_ENTRY(WM_RBUTTONUP, 0, 0, 0, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), &ThisClass::OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK()                                                                                \
    AFX_MSG_ENTRY(WM_RBUTTONDBLCLK, 0, 0, 0, AfxSig_vwp, void (CWnd::*)(UINT, CPoint),                       \
                  &ThisClass::OnRButtonDblClk)
// The message behind this one is WM_HELP, although the macro and the handler are named after the
// HELPINFO structure it carries.
#define ON_WM_HELPINFO()                                                                                     \
    AFX_MSG_ENTRY(WM_HELP, 0, 0, 0, AfxSig_bHELPINFO, BOOL (CWnd::*)(HELPINFO*), &ThisClass::OnHelpInfo)
#define ON_WM_SETFOCUS()                                                                                     \
    AFX_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, AfxSig_vW, void (CWnd::*)(CWnd*), &ThisClass::OnSetFocus)
#define ON_WM_KILLFOCUS()                                                                                    \
    AFX_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0, AfxSig_vW, void (CWnd::*)(CWnd*), &ThisClass::OnKillFocus)
// The member is named without its class: ON_MESSAGE(WM_USER + 1, OnApplyChanges).
#define ON_MESSAGE(message, memberFxn)                                                                       \
    AFX_MSG_ENTRY(message, 0, 0, 0, AfxSig_lwl, LRESULT (CWnd::*)(WPARAM, LPARAM), &ThisClass::memberFxn)
// The code is 0, as a menu command sends. BN_CLICKED is 0 as well, so this entry and ON_BN_CLICKED
// with the same id are the same row, and a button click matches either.
#define ON_COMMAND(id, memberFxn)                                                                            \
    AFX_MSG_ENTRY(WM_COMMAND, 0, id, id, AfxSig_cmd, AFX_PMSG, &ThisClass::memberFxn)
// For one control's notification, such as EN_CHANGE from an edit box. First and last id are equal,
// so the range holds just that id.
#define ON_CONTROL(code, id, memberFxn)                                                                      \
    AFX_MSG_ENTRY(WM_COMMAND, code, id, id, AfxSig_cmd, AFX_PMSG, &ThisClass::memberFxn)
#define ON_BN_CLICKED(id, memberFxn)    ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn)     ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn)  ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn)   ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn)    ON_CONTROL(LBN_DBLCLK, id, memberFxn)
// Notification codes count down from zero, so -2 is stored as 0xFFFFFFFE. The cast makes that
// conversion explicit, as the braces of the entry do not accept a narrowing one for a negative
// constant.
#define ON_NOTIFY(code, id, memberFxn)                                                                       \
    AFX_MSG_ENTRY(WM_NOTIFY, static_cast<UINT>(code), id, id, AfxSig_vNMHDRpl,                               \
                  void (CCmdTarget::*)(NMHDR*, LRESULT*), &ThisClass::memberFxn)

class CObject {
public:
    // Virtual, so deleting an object through a base pointer, as the self-deleting windows below
    // do, runs the destructor of its real class.
    virtual ~CObject() = default;

protected:
    CObject() = default;
};

class CCmdTarget : public CObject {
public:
    CCmdTarget() = default;
    // Being virtual, it starts a lookup at the object's own class. Without a map of its own a
    // class inherits that of its nearest base with one.
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }

    // The wait cursor for a long operation: shown until every begin has its end.
    void BeginWaitCursor();
    // Must be called once for each BeginWaitCursor. CWaitCursor, at the end, ties the pair to a
    // scope so that an early return cannot miss the end.
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
};

class CWinThread : public CCmdTarget {
public:
    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return 0; }
};

struct AFX_MODULE_STATE;
// Declared before CWinApp because its constructor uses it, while the structure itself follows
// later and holds a pointer to CWinApp.
AFX_MODULE_STATE* AfxGetStaticModuleState();

// The application object registers itself with the state of the module it is defined in.
class CWinApp : public CWinThread {
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;
    BOOL InitInstance() override;
    int ExitInstance() override { return 0; }

    // Only the pointer is kept, here and in the module state, so the name must outlive the
    // application object; a string literal does.
    LPCSTR m_pszAppName;
    // The constructor leaves it null, so it cannot be relied on until something has set it.
    HINSTANCE m_hInstance = nullptr;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
};

// The per-module state: which module's resources and application object are current.
struct AFX_MODULE_STATE {
    CWinApp* m_pCurrentWinApp = nullptr;
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    // Apart from the instance handle, so that dialogs and strings can come from another module
    // than the one whose code runs.
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    LPCSTR m_lpszCurrentAppName = nullptr;
    BOOL m_bDLL = TRUE;
};

// Defined here rather than in the class because it needs the complete AFX_MODULE_STATE. Each
// construction overwrites both fields, so the state knows the application object built last.
inline CWinApp::CWinApp(LPCSTR lpszAppName) : m_pszAppName(lpszAppName) {
    // For a global application object this runs during static initialisation, so
    // AfxGetStaticModuleState has to work before other globals are built.
    AfxGetStaticModuleState()->m_pCurrentWinApp = this;
    AfxGetStaticModuleState()->m_lpszCurrentAppName = lpszAppName;
}

// The state that is current now, which can belong to another module. AfxGetStaticModuleState gives
// the one of the module the calling code is linked into.
AFX_MODULE_STATE* AfxGetModuleState();
CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// Changes where later resource lookups go. Code that switches it for a moment should save
// AfxGetResourceHandle first and put it back.
void AfxSetResourceHandle(HINSTANCE hInstResource);
void AfxEnableControlContainer();

// Makes a module state current for a scope.
struct AFX_MAINTAIN_STATE2 {
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pModuleState);
    ~AFX_MAINTAIN_STATE2();
    // A copy would put the previous state back a second time, possibly after another state had
    // become current.
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    // The state to return to. Scopes nest because each object remembers its own predecessor and
    // C++ destroys locals in reverse order.
    AFX_MODULE_STATE* m_pPrevModuleState;
};
// Declares a local object, so the state holds from this statement to the end of the block. Place
// it before the first resource or application lookup, and use it once per block, since the
// variable's name is fixed.
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)

// Points, sizes and rectangles.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x, int y) : POINT{x, y} {}
    // Not explicit, so a plain POINT from the Windows API can be passed where a CPoint is
    // expected.
    CPoint(POINT point) : POINT(point) {}
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx, int cy) : SIZE{cx, cy} {}
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    // The right and bottom edges lie outside the rectangle: left 10 and right 110 give 100. With
    // the edges swapped the result is negative.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Also true for swapped edges, not just for zero size: left 50 and right 40 counts as empty.
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    // The leading :: picks the Windows function; without it the name would find this member.
    void OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }
    // Lets a CRect be passed straight to calls that fill in or read a RECT, such as GetClientRect.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

// GDI objects and device contexts.
class CGdiObject : public CObject {
public:
    // The object owns its GDI handle. Select the handle out of any device context before this
    // runs, because GDI does not delete a selected pen, brush or bitmap properly.
    ~CGdiObject() override { DeleteObject(); }
    BOOL DeleteObject();
    // As the framework's other GetSafe... members, safe to call through a null pointer.
    HGDIOBJ GetSafeHandle() const;
    HGDIOBJ m_hObject = nullptr;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // A constructor cannot report failure. Where that matters, build an empty brush and test the
    // result of CreateSolidBrush.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CDC : public CObject {
public:
    CDC() = default;
    ~CDC() override;
    BOOL Attach(HDC hDC);
    // Hands the device context back to the caller, who then has to release it the way it was
    // obtained.
    HDC Detach();
    HDC GetSafeHdc() const;
    operator HDC() const { return m_hDC; }
    // pBrush is dereferenced to get its handle, so it must not be null. The right and bottom edges
    // are not painted.
    void FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, *pBrush); }
    void FillSolidRect(LPCRECT lpRect, COLORREF color);
    // Copies from pSrcDC into this context. Both positions are upper left corners, the size
    // applies to both sides, and pSrcDC must not be null.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->m_hDC, xSrc, ySrc, dwRop);
    }
    HDC m_hDC = nullptr;
};

// The device context of a WM_PAINT: BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC : public CDC {
public:
    // Belongs only in a WM_PAINT handler. BeginPaint marks the window's invalid area as valid; a
    // handler that neither does this nor calls the default handling would get WM_PAINT again and
    // again.
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

protected:
    // Kept for the destructor, as EndPaint needs the window as well as m_ps.
    HWND m_hWnd;
};

// Draws in a window's client area outside WM_PAINT. Keep the object local and short-lived, so the
// device context goes back promptly.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

struct CCreateContext;
class CDataExchange;

// A window object over a window handle. Objects made by FromHandle for windows of no object are
// temporary; attached and created windows are permanent and get their messages through the message
// maps of their class chain, the default handling going to the window procedure they replaced.
class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    // Null until a window is created, attached or subclassed. Most methods below pass it on
    // unchecked.
    HWND m_hWnd = nullptr;
    operator HWND() const { return GetSafeHwnd(); }
    // The window handle, or null through a null pointer (as code written for the framework expects).
    HWND GetSafeHwnd() const;

    // The result may be a temporary object, so use it at once and do not store it.
    // FromHandlePermanent is the one to ask whether a lasting object belongs to the window.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    BOOL Attach(HWND hWndNew);
    // Ends the link to the window without destroying it, and returns the handle to whoever will
    // look after it.
    HWND Detach();
    // For a window that already exists, such as a control made from a dialog template: its
    // messages then go through this object's map, with m_pfnSuper as the procedure behind it.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // A null class is the framework's default window class.
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    // As in Windows, the last handle has two uses: a menu for a top-level window, or the control
    // id cast to HMENU for a child.
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    // Destroys the window, not the C++ object, except where PostNcDestroy deletes it as in
    // CFrameWnd and CView. A pointer to one of those must not be used after this call.
    virtual BOOL DestroyWindow();

    // Messages: the map's handler, else the default handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Whether the message was handled is the return value, and the answer goes through pResult,
    // because 0 is a valid answer and could not also mean unhandled.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling of the message being handled.
    LRESULT Default();
    // Empty here, so a window object may be a local or a member. An override that deletes the
    // object requires it to come from new and must touch nothing of it afterwards.
    virtual void PostNcDestroy() {}

    virtual void DoDataExchange(CDataExchange*) {}
    // Runs DoDataExchange in one direction: TRUE copies the controls into the members, FALSE the
    // members into the controls. Calling it with FALSE discards input that has not been saved yet.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void BeginModalState() {}
    virtual void EndModalState() {}

    // Returns only when the window has handled the message, so lParam may point to a local. With
    // PostMessage below, the data must live until the message is taken from the queue.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    // The result says only that the message was queued, not what the handler answered.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // For a top-level window Windows gives the owner here, not a parent.
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* SetParent(CWnd* pWndNewParent) {
        return FromHandle(::SetParent(m_hWnd, pWndNewParent->GetSafeHwnd()));
    }
    CWnd* GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
    CWnd* GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CFrameWnd* GetParentFrame() const;
    virtual BOOL IsFrameWnd() const { return FALSE; }

    // The API returns a signed long; the cast keeps a high bit such as WS_POPUP, 0x80000000, from
    // reading as a negative number.
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    void SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
    // nMaxCount includes the terminating null: a buffer of 16 holds 15 characters. The result does
    // not count the null.
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
        return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
    }
    void GetWindowText(CString& rString) const;
    // Add one for the terminating null when sizing a buffer from this.
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }

    // Client coordinates, so left and top are 0. GetWindowRect below gives screen coordinates and
    // includes the border and caption, so the two need converting before they are compared.
    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
    void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
    void ClientToScreen(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) {
        ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
    }
    // Turns edges into a size: 10, 20, 110, 70 becomes position 10, 20 with width 100 and height
    // 50. For a child window the position is relative to the parent's client area.
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE) {
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                   bRepaint);
    }
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
        return ::SetWindowPos(m_hWnd, pWndInsertAfter->GetSafeHwnd(), x, y, cx, cy, nFlags);
    }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    // Tells whether the window was visible before, not whether the call succeeded.
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    // False for a window whose own style is visible while one of its parents is hidden.
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    // Returns nonzero if the window was disabled before the call.
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    // The result is the window that had the focus before, not this one.
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
    // Only marks the client area. Painting comes later with WM_PAINT, so several calls in a row
    // cost one repaint; UpdateWindow forces it at once.
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    // The defaults invalidate the whole window, erase it and repaint it before returning, which is
    // Invalidate and UpdateWindow in one.
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, HRGN hrgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
        return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgnUpdate, flags);
    }

    // The caller sets cbSize and fMask first. The result is the scroll position, so 0 is no sign
    // of failure.
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) {
        return ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    }
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    int GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE) {
        return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
    }
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE) {
        ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
    }

    // The default handlers of the messages: the default handling of the message.
    int OnCreate(LPCREATESTRUCTA) { return static_cast<int>(Default()); }
    // These handlers are not virtual. A derived class hides one with its own and must also add the
    // ON_WM_ entry, or its version is not called.
    void OnDestroy() { Default(); }
    void OnNcDestroy();
    // The arguments are ignored, since Default works on the message being handled. Passing changed
    // values to the base handler therefore has no effect on the default handling.
    void OnSize(UINT, int, int) { Default(); }
    void OnPaint() { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
    void OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
    void OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
    int OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
    void OnContextMenu(CWnd*, CPoint) { Default(); }
    void OnShowWindow(BOOL, UINT) { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnRButtonUp(UINT, CPoint) { Default(); }
    void OnRButtonDblClk(UINT, CPoint) { Default(); }
    BOOL OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }

protected:
    WNDPROC m_pfnSuper = nullptr; // the procedure this object's window had before it was subclassed

    DECLARE_MESSAGE_MAP()
};

// Controls.
class CStatic : public CWnd {
public:
    // Labels made without an id share 0xffff, so GetDlgItem cannot tell them apart. Give one its
    // own id if it must be found later.
    BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff) {
        return CWnd::Create("Static", lpszText, dwStyle, rect, pParentWnd, nID);
    }
};

class CButton : public CWnd {
public:
    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        // Names the inherited Create in full because this shorter one hides it. The other controls
        // do the same.
        return CWnd::Create("Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
    }
    // 0 is unchecked, 1 checked, and 2 the indeterminate state of a three-state button, so do not
    // treat the result as a plain yes or no.
    int GetCheck() const { return static_cast<int>(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)); }
    void SetCheck(int nCheck) { ::SendMessageA(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
};

class CEdit : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create("Edit", nullptr, dwStyle, rect, pParentWnd, nID);
    }
    // The end is exclusive: 0 and 3 select the first three characters, while 0 and -1 select
    // everything.
    void SetSel(int nStartChar, int nEndChar) { ::SendMessageA(m_hWnd, EM_SETSEL, nStartChar, nEndChar); }
    // 0 stands for the largest length the control supports, not for no text. The limit applies to
    // typing and pasting, not to SetWindowText.
    void LimitText(int nChars = 0) { ::SendMessageA(m_hWnd, EM_LIMITTEXT, nChars, 0); }
};

class CListBox : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create("ListBox", nullptr, dwStyle, rect, pParentWnd, nID);
    }
    // In a sorted list box the new item can land anywhere, so use the returned index for
    // SetItemData. Negative values are errors.
    int AddString(LPCSTR lpszItem) { return Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)); }
    // Inserts at nIndex without sorting; -1 appends.
    int InsertString(int nIndex, LPCSTR lpszItem) {
        return Send(LB_INSERTSTRING, nIndex, reinterpret_cast<LPARAM>(lpszItem));
    }
    // Later items move down by one, so delete several from the back. The result is the number of
    // items left.
    int DeleteString(UINT nIndex) { return Send(LB_DELETESTRING, nIndex, 0); }
    void ResetContent() { Send(LB_RESETCONTENT, 0, 0); }
    int GetCount() const { return Send(LB_GETCOUNT, 0, 0); }
    // For single-selection list boxes; -1 when nothing is selected.
    int GetCurSel() const { return Send(LB_GETCURSEL, 0, 0); }
    // -1 clears the selection and also returns -1, which is no error then. Selecting from code
    // sends no LBN_SELCHANGE, so an ON_LBN_SELCHANGE handler does not run for it.
    int SetCurSel(int nSelect) { return Send(LB_SETCURSEL, nSelect, 0); }
    DWORD_PTR GetItemData(int nIndex) const {
        return static_cast<DWORD_PTR>(Send(LB_GETITEMDATA, nIndex, 0));
    }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) {
        return Send(LB_SETITEMDATA, nIndex, static_cast<LPARAM>(dwItemData));
    }
    void GetText(int nIndex, CString& rString) const;

private:
    int Send(UINT message, WPARAM wParam, LPARAM lParam) const {
        return static_cast<int>(::SendMessageA(m_hWnd, message, wParam, lParam));
    }
};

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create("ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
    }
    int AddString(LPCSTR lpszString) { return Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)); }
    int InsertString(int nIndex, LPCSTR lpszString) {
        return Send(CB_INSERTSTRING, nIndex, reinterpret_cast<LPARAM>(lpszString));
    }
    int DeleteString(UINT nIndex) { return Send(CB_DELETESTRING, nIndex, 0); }
    void ResetContent() { Send(CB_RESETCONTENT, 0, 0); }
    int GetCount() const { return Send(CB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return Send(CB_GETCURSEL, 0, 0); }
    // As in the list box, -1 clears the selection and no CBN_SELCHANGE is sent, so the caller must
    // do itself whatever that handler does.
    int SetCurSel(int nSelect) { return Send(CB_SETCURSEL, nSelect, 0); }
    // Matches the beginning of an item, ignoring case: New also selects New York. Use
    // FindStringExact and SetCurSel when the whole text has to match.
    int SelectString(int nStartAfter, LPCSTR lpszString) {
        return Send(CB_SELECTSTRING, nStartAfter, reinterpret_cast<LPARAM>(lpszString));
    }
    // The search begins after nIndexStart and wraps round, so -1 covers the list from its first
    // item. The result is -1 if nothing matches.
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const {
        return Send(CB_FINDSTRINGEXACT, nIndexStart, reinterpret_cast<LPARAM>(lpszFind));
    }
    void ShowDropDown(BOOL bShowIt = TRUE) { Send(CB_SHOWDROPDOWN, bShowIt, 0); }
    BOOL GetDroppedState() const { return Send(CB_GETDROPPEDSTATE, 0, 0); }
    DWORD_PTR GetItemData(int nIndex) const {
        return static_cast<DWORD_PTR>(Send(CB_GETITEMDATA, nIndex, 0));
    }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) {
        return Send(CB_SETITEMDATA, nIndex, static_cast<LPARAM>(dwItemData));
    }
    void GetLBText(int nIndex, CString& rString) const;

private:
    int Send(UINT message, WPARAM wParam, LPARAM lParam) const {
        return static_cast<int>(::SendMessageA(m_hWnd, message, wParam, lParam));
    }
};

// Adds nothing to CWnd; it gives the scroll handlers a type for their control parameter. The
// scroll calls of CWnd need SB_CTL as the bar when used on such a control.
class CScrollBar : public CWnd {};

// Dialog data exchange between a dialog's controls and its members.
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    HWND PrepareCtrl(int nIDC);
    // The direction of the exchange: TRUE from the controls to the members, FALSE the other way.
    // One DoDataExchange thus serves both loading and saving.
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};
// The control's member has no window until this exchange has run, so its methods are of no use
// before then.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);

// A dialog built from a dialog template of the current resource module: modeless with Create, or
// modal with DoModal, whose user is the responder (standin/responder.h, kind Dialog): each answer is
// the button the user clicks, until the dialog ends.
class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr)
        : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

    // Hides the long Create of CWnd: a dialog takes its class, style and size from the template
    // instead of from arguments.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    // Converts dialog units to pixels in place: a horizontal unit is a quarter of the font's
    // average character width, a vertical one an eighth of its height. With a 6 by 13 font, 40 by
    // 16 units become 60 by 26 pixels.
    void MapDialogRect(LPRECT lpRect) const;

    // An override returns TRUE to let the first control take the focus, or FALSE after setting the
    // focus itself.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

    // Makes the template's ActiveX controls, then initialises the dialog.
    LRESULT HandleInitDialog(WPARAM, LPARAM);

protected:
    // Builds the dialog window and its controls from the template of the current resource module, its
    // style changed as asked.
    BOOL CreateFromTemplate(UINT nIDTemplate, HWND hWndParent, DWORD styleToRemove, DWORD styleToAdd);
    // Runs the window until EndDialog.
    void RunModalLoop();
    // Has the void () shape a command entry needs and forwards to the virtual OnOK, so a derived
    // dialog overrides that without a map entry of its own.
    void OnOKCommand() { OnOK(); }
    void OnCancelCommand() { OnCancel(); }

    // -1 equals no standard button: IDOK is 1 and IDCANCEL is 2.
    int m_nModalResult = -1;
    bool m_bEnded = false;

    DECLARE_MESSAGE_MAP()
};

// Frames and views, as far as a view's mouse activation and a frame's active view go.
class CView;
class CFrameWnd : public CWnd {
public:
    // Lets code holding just a CWnd pointer recognise a frame without a cast.
    BOOL IsFrameWnd() const override { return TRUE; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    CView* GetActiveView() const { return m_pViewActive; }
    // The frame deletes itself after its window is gone, so it must be created with new and not be
    // a member, a local or deleted by its creator.
    void PostNcDestroy() override { delete this; }

protected:
    // Does not own the view. Views delete themselves with their windows, so this must stop
    // pointing to a view before that happens; null means no view is active.
    CView* m_pViewActive = nullptr;
};

// A view becomes its frame's active view when clicked, and deletes itself with its window.
class CView : public CWnd {
public:
    void PostNcDestroy() override { delete this; }
    // Hides the version in CWnd rather than overriding it, so it is reached through this class's
    // message map. A derived view that handles the message itself should call this one, or a click
    // no longer makes it active.
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};

// Message boxes with the application's name as their caption; the prompt is a string of the current
// resource module.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// A literal 0 converts equally well to both overloads and does not compile. The result is the id
// of the button pressed, such as IDYES for a box of type MB_YESNO.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// The wait cursor for the object's lifetime.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    // A copy would end the wait cursor a second time for a single beginning.
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows the wait cursor again after something else, such as a message box, has changed it
    // during the operation.
    void Restore();
};
