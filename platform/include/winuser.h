// User functions: the thread's message queue, messages, cursors, windows and message boxes.
#pragma once

#include <windef.h>

// Carries input and state changes to window procedures and declares the calls that create, arrange
// and paint windows. A class registered with a procedure comes first, then windows are created
// from it. Posted messages wait in the thread's queue until GetMessageA or PeekMessageA takes them
// and DispatchMessageA calls the procedure, while sent messages reach it directly. Invalidating
// part of a window leads to a later WM_PAINT, which the procedure answers between BeginPaint and
// EndPaint. Messages a procedure does not handle go on to DefWindowProcA, or to the earlier
// procedure when the window was subclassed.
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagMSG {
    // Null for a message posted to the thread itself. DispatchMessageA has no procedure to call
    // for it, so the loop has to handle it before dispatching.
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *PMSG, *LPMSG;

typedef struct tagWNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // Also accepts a system colour index plus one, cast to a brush: COLOR_WINDOW (5) is passed as
    // 6. The added one keeps COLOR_SCROLLBAR (0) apart from a null brush, which means no
    // background.
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASSA, *LPWNDCLASSA;

typedef struct tagCREATESTRUCTA {
    // Carries the last argument of CreateWindowExA to WM_NCCREATE and WM_CREATE, the usual way to
    // hand an object pointer to the procedure before the creating call returns.
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height precedes width, and y precedes x below, the reverse of the argument order of
    // CreateWindowExA. Access these by name and not by position.
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    // Non-zero when the background still needs erasing, as after a WM_ERASEBKGND handler that
    // returned zero.
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

typedef struct tagWINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    // Holds the SWP_ bits. While WM_WINDOWPOSCHANGING is handled, the fields can still be altered,
    // and the altered values are applied.
    UINT flags;
} WINDOWPOS, *LPWINDOWPOS;

typedef struct tagSCROLLINFO {
    // Must hold the structure's size before either a set or a get call.
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    // Shortens the reachable range: the largest position is nMax - (nPage - 1) for a non-zero
    // page. With a range of 0 to 99 and a page of 10, scrolling stops at 90.
    UINT nPage;
    int nPos;
    // The full 32-bit thumb position during a drag. The scroll messages carry just 16 bits of it,
    // so long documents need to read it from here.
    int nTrackPos;
} SCROLLINFO, *LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

typedef struct tagHELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
} HELPINFO, *LPHELPINFO;

typedef struct _ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    // Without a colour bitmap this one holds both masks stacked, so a 32 by 32 monochrome icon has
    // a mask 64 rows high. Halve the height in that case.
    HBITMAP hbmMask;
    // May be null for a monochrome icon. GetIconInfo creates both bitmaps for the caller, who has
    // to delete them.
    HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

// Returning FALSE ends the enumeration early, so a callback that wants all the windows must return
// TRUE each time.
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);

// Zero, so it cannot be detected with a bit test; it is what remains when neither WS_POPUP nor
// WS_CHILD is set.
#define WS_OVERLAPPED   0x00000000L
#define WS_POPUP        0x80000000L
#define WS_CHILD        0x40000000L
#define WS_MINIMIZE     0x20000000L
#define WS_VISIBLE      0x10000000L
#define WS_DISABLED     0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE     0x01000000L
// Equals WS_BORDER | WS_DLGFRAME. A plain non-zero test is also true for a window with just a
// border, so compare the masked value with the whole constant.
#define WS_CAPTION      0x00C00000L
#define WS_BORDER       0x00800000L
#define WS_DLGFRAME     0x00400000L
#define WS_VSCROLL      0x00200000L
#define WS_HSCROLL      0x00100000L
#define WS_SYSMENU      0x00080000L
#define WS_THICKFRAME   0x00040000L
#define WS_GROUP        0x00020000L
#define WS_TABSTOP      0x00010000L

#define WS_EX_DLGMODALFRAME  0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST        0x00000008L
#define WS_EX_TRANSPARENT    0x00000020L
#define WS_EX_CLIENTEDGE     0x00000200L
#define WS_EX_CONTROLPARENT  0x00010000L

#define CW_USEDEFAULT ((int)0x80000000)

#define CS_VREDRAW     0x0001
#define CS_HREDRAW     0x0002
// Without this class style a second quick click arrives as another button-down message and not as
// a double-click message.
#define CS_DBLCLKS     0x0008
#define CS_SAVEBITS    0x0800
#define CS_GLOBALCLASS 0x4000

// The system's own slots have negative indexes. Zero and above are byte offsets into the extra
// memory reserved by cbWndExtra.
#define GWL_WNDPROC    (-4)
#define GWL_HINSTANCE  (-6)
// On a top-level window this slot changes the owner. To change the parent of a child window, use
// SetParent.
#define GWL_HWNDPARENT (-8)
#define GWL_ID         (-12)
#define GWL_STYLE      (-16)
#define GWL_EXSTYLE    (-20)
#define GWL_USERDATA   (-21)

#define GW_HWNDFIRST 0
#define GW_HWNDLAST  1
#define GW_HWNDNEXT  2
#define GW_HWNDPREV  3
#define GW_OWNER     4
#define GW_CHILD     5

// These values are for ShowWindow. The scrolling flags further down share the prefix but not the
// meaning: SW_INVALIDATE and SW_SHOWMINIMIZED are both 2.
#define SW_HIDE            0
#define SW_SHOWNORMAL      1
#define SW_NORMAL          1
#define SW_SHOWMINIMIZED   2
#define SW_SHOWMAXIMIZED   3
#define SW_MAXIMIZE        3
#define SW_SHOWNOACTIVATE  4
#define SW_SHOW            5
#define SW_MINIMIZE        6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA          8
#define SW_RESTORE         9

// The first flags switch parts of SetWindowPos off, so a zero flags argument moves, resizes and
// reorders at once. Name each part that should stay as it is.
#define SWP_NOSIZE         0x0001
#define SWP_NOMOVE         0x0002
#define SWP_NOZORDER       0x0004
#define SWP_NOREDRAW       0x0008
#define SWP_NOACTIVATE     0x0010
// Makes the window recompute its frame. It is needed after a style change through SetWindowLongA,
// because frame data is cached.
#define SWP_FRAMECHANGED   0x0020
#define SWP_SHOWWINDOW     0x0040
#define SWP_HIDEWINDOW     0x0080
#define SWP_NOCOPYBITS     0x0100
#define SWP_NOOWNERZORDER  0x0200
#define SWP_NOSENDCHANGING 0x0400
#define SWP_NOCLIENTSIZE   0x0800
#define SWP_NOCLIENTMOVE   0x1000

#define HWND_TOP       ((HWND)0)
#define HWND_BOTTOM    ((HWND)1)
#define HWND_TOPMOST   ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)

#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL  2
// Meant for ShowScrollBar; the calls that set or read a position work on a single bar.
#define SB_BOTH 3

// The vertical and horizontal names share values, so one handler can serve both directions and
// take the axis from the message.
#define SB_LINEUP        0
#define SB_LINELEFT      0
#define SB_LINEDOWN      1
#define SB_LINERIGHT     1
#define SB_PAGEUP        2
#define SB_PAGELEFT      2
#define SB_PAGEDOWN      3
#define SB_PAGERIGHT     3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK    5
#define SB_TOP           6
#define SB_LEFT          6
#define SB_BOTTOM        7
#define SB_RIGHT         7
#define SB_ENDSCROLL     8

#define SIF_RANGE           0x0001
#define SIF_PAGE            0x0002
#define SIF_POS             0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS        0x0010
// Adds up to 0x17 and leaves out SIF_DISABLENOSCROLL, which has to be added separately to keep an
// unneeded bar visible but disabled.
#define SIF_ALL             (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

#define SW_SCROLLCHILDREN 0x0001
#define SW_INVALIDATE     0x0002
#define SW_ERASE          0x0004

#define RDW_INVALIDATE    0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE         0x0004
#define RDW_VALIDATE      0x0008
#define RDW_NOERASE       0x0020
#define RDW_ALLCHILDREN   0x0080
// Paints before RedrawWindow returns. Without it, the invalidated area waits for the normal
// WM_PAINT.
#define RDW_UPDATENOW     0x0100
#define RDW_ERASENOW      0x0200
#define RDW_FRAME         0x0400

#define SIZE_RESTORED 0

#define MA_ACTIVATE         1
// The two EAT values discard the mouse message that caused the activation, so the click does not
// also act on the window.
#define MA_ACTIVATEANDEAT   2
#define MA_NOACTIVATE       3
#define MA_NOACTIVATEANDEAT 4

#define HTCLIENT 1

#define HELPINFO_WINDOW 0x0001

#define PRF_CHECKVISIBLE 0x00000001L
#define PRF_NONCLIENT    0x00000002L
#define PRF_CLIENT       0x00000004L
#define PRF_ERASEBKGND   0x00000008L
#define PRF_CHILDREN     0x00000010L

#define COLOR_SCROLLBAR           0
#define COLOR_BACKGROUND          1
#define COLOR_ACTIVECAPTION       2
#define COLOR_INACTIVECAPTION     3
#define COLOR_MENU                4
#define COLOR_WINDOW              5
#define COLOR_WINDOWFRAME         6
#define COLOR_MENUTEXT            7
#define COLOR_WINDOWTEXT          8
#define COLOR_CAPTIONTEXT         9
#define COLOR_ACTIVEBORDER        10
#define COLOR_INACTIVEBORDER      11
#define COLOR_APPWORKSPACE        12
#define COLOR_HIGHLIGHT           13
#define COLOR_HIGHLIGHTTEXT       14
#define COLOR_BTNFACE             15
#define COLOR_BTNSHADOW           16
#define COLOR_GRAYTEXT            17
#define COLOR_BTNTEXT             18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT        20
#define COLOR_3DDKSHADOW          21
#define COLOR_3DLIGHT             22
#define COLOR_INFOTEXT            23
#define COLOR_INFOBK              24
#define COLOR_3DFACE              COLOR_BTNFACE
#define COLOR_3DSHADOW            COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT         COLOR_BTNHIGHLIGHT

#define WM_NULL              0x0000
#define WM_CREATE            0x0001
#define WM_DESTROY           0x0002
#define WM_MOVE              0x0003
#define WM_SIZE              0x0005
#define WM_ACTIVATE          0x0006
#define WM_SETFOCUS          0x0007
#define WM_KILLFOCUS         0x0008
#define WM_ENABLE            0x000A
// A zero wParam suspends drawing. Turning it on again does not repaint what changed meanwhile, so
// the caller invalidates the window afterwards.
#define WM_SETREDRAW         0x000B
#define WM_SETTEXT           0x000C
#define WM_GETTEXT           0x000D
#define WM_GETTEXTLENGTH     0x000E
#define WM_CLOSE             0x0010
#define WM_ERASEBKGND        0x0014
#define WM_SHOWWINDOW        0x0018
#define WM_SETCURSOR         0x0020
#define WM_MOUSEACTIVATE     0x0021
#define WM_SETFONT           0x0030
#define WM_GETFONT           0x0031
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED  0x0047
#define WM_NOTIFY            0x004E
#define WM_HELP              0x0053
#define WM_CONTEXTMENU       0x007B
#define WM_STYLECHANGING     0x007C
#define WM_STYLECHANGED      0x007D
#define WM_INITDIALOG        0x0110
#define WM_COMMAND           0x0111
#define WM_HSCROLL           0x0114
#define WM_VSCROLL           0x0115
#define WM_PARENTNOTIFY      0x0210
#define WM_PRINT             0x0317
#define WM_PRINTCLIENT       0x0318
// Makes GetMessageA return zero, which ends the usual loop. PeekMessageA gives no such signal, so
// its callers compare the message number themselves.
#define WM_QUIT              0x0012
#define WM_KEYFIRST          0x0100
#define WM_KEYDOWN           0x0100
#define WM_KEYUP             0x0101
#define WM_CHAR              0x0102
#define WM_SYSKEYDOWN        0x0104
#define WM_SYSKEYUP          0x0105
#define WM_KEYLAST           0x0109
#define WM_SYSCOMMAND        0x0112
#define WM_TIMER             0x0113
// Precedes WM_CREATE, which makes it the usual place to attach per-window data. Procedures must
// still cope with messages that arrive before that data is set.
#define WM_NCCREATE          0x0081
// Arrives after WM_DESTROY and after the children are gone, so per-window data is released here
// and not earlier.
#define WM_NCDESTROY         0x0082
#define WM_NCMOUSEMOVE       0x00A0
#define WM_NCLBUTTONDOWN     0x00A1
#define WM_NCMBUTTONDBLCLK   0x00A9
#define WM_MOUSEFIRST        0x0200
#define WM_MOUSEMOVE         0x0200
#define WM_LBUTTONDOWN       0x0201
#define WM_LBUTTONUP         0x0202
#define WM_LBUTTONDBLCLK     0x0203
#define WM_RBUTTONDOWN       0x0204
#define WM_RBUTTONUP         0x0205
#define WM_RBUTTONDBLCLK     0x0206
#define WM_MBUTTONDOWN       0x0207
#define WM_MBUTTONUP         0x0208
#define WM_MBUTTONDBLCLK     0x0209
#define WM_PAINT             0x000F
// Values from here up to 0x7FFF are private to a window class, so the same number can mean
// different things to different classes. Messages of the whole application start at WM_APP.
#define WM_USER              0x0400
#define WM_APP               0x8000

// Zero, like DT_LEFT: top and left are the defaults and cannot be tested as bits.
#define DT_TOP          0x00000000
#define DT_LEFT         0x00000000
#define DT_CENTER       0x00000001
#define DT_RIGHT        0x00000002
// Takes effect together with DT_SINGLELINE; wrapped text has to be measured and offset by the
// caller.
#define DT_VCENTER      0x00000004
#define DT_BOTTOM       0x00000008
#define DT_WORDBREAK    0x00000010
#define DT_SINGLELINE   0x00000020
#define DT_NOCLIP       0x00000100
// Measures without drawing and writes the needed size back into the rectangle, so pass a copy if
// the original is still needed.
#define DT_CALCRECT     0x00000400
// Without it an ampersand is taken as a mnemonic mark: it disappears and underlines the next
// character. Set it for arbitrary text such as file names.
#define DT_NOPREFIX     0x00000800
#define DT_END_ELLIPSIS 0x00008000
#define DT_HIDEPREFIX   0x00100000

#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
// An edge is one outer plus one inner bit. Raised is 0x1 | 0x4 = 0x5 and sunken 0x2 | 0x8 = 0xA;
// the two mixed pairs give the groove and the ridge.
#define EDGE_RAISED     (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN     (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED     (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP       (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT         0x0001
#define BF_TOP          0x0002
#define BF_RIGHT        0x0004
#define BF_BOTTOM       0x0008
#define BF_RECT         (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE       0x0800
// Shrinks the caller's rectangle by the edge just drawn, leaving the interior for the content.
#define BF_ADJUST       0x2000

#define DI_MASK   0x0001
#define DI_IMAGE  0x0002
#define DI_NORMAL 0x0003

#define PM_NOREMOVE 0x0000
// WM_PAINT is not taken off by this while an update region remains; it keeps coming back until the
// window is painted or validated.
#define PM_REMOVE   0x0001
#define PM_NOYIELD  0x0002

#define QS_KEY            0x0001
#define QS_MOUSEMOVE      0x0002
#define QS_MOUSEBUTTON    0x0004
#define QS_POSTMESSAGE    0x0008
#define QS_TIMER          0x0010
#define QS_PAINT          0x0020
#define QS_SENDMESSAGE    0x0040
#define QS_HOTKEY         0x0080
#define QS_ALLPOSTMESSAGE 0x0100
#define QS_RAWINPUT       0x0400
#define QS_TOUCH          0x0800
#define QS_POINTER        0x1000
#define QS_MOUSE          (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT          (QS_MOUSE | QS_KEY | QS_RAWINPUT | QS_TOUCH | QS_POINTER)
#define QS_ALLEVENTS      (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
// Differs from QS_ALLEVENTS by QS_SENDMESSAGE: 0x1CFF against 0x1CBF. A wait that uses the smaller
// mask does not wake for messages sent from other threads.
#define QS_ALLINPUT       (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY | QS_SENDMESSAGE)

#define IDC_ARROW MAKEINTRESOURCEA(32512)
// Shares the number 32513 with IDI_HAND. The loading function decides whether it names a cursor or
// an icon, and predefined ones are loaded with a null instance.
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT  MAKEINTRESOURCEA(32514)

#define MB_OK               0x00000000L
#define MB_OKCANCEL         0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL      0x00000003L
#define MB_YESNO            0x00000004L
#define MB_RETRYCANCEL      0x00000005L
#define MB_ICONHAND         0x00000010L
#define MB_ICONQUESTION     0x00000020L
// The icon is a value in the second hex digit and not a set of flags: 0x30 contains the bits of
// both 0x10 and 0x20. Mask the digit and compare; don't combine icons.
#define MB_ICONEXCLAMATION  0x00000030L
#define MB_ICONASTERISK     0x00000040L
#define MB_ICONWARNING      MB_ICONEXCLAMATION
#define MB_ICONERROR        MB_ICONHAND
#define MB_ICONINFORMATION  MB_ICONASTERISK
#define MB_ICONSTOP         MB_ICONHAND
#define MB_DEFBUTTON2       0x00000100L
#define MB_APPLMODAL        0x00000000L
#define MB_TASKMODAL        0x00002000L

#define IDOK     1
#define IDCANCEL 2
#define IDABORT  3
#define IDRETRY  4
#define IDIGNORE 5
#define IDYES    6
#define IDNO     7

extern "C" {
// Returns at once, with zero when nothing matches. Two zero filter bounds mean no filtering.
BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Can return -1 on an error such as a bad window handle, so a loop that tests for non-zero would
// carry on with an unfilled message. Test for greater than zero.
BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
// Leaves the key message as it is and posts a WM_CHAR where the key yields a character, so it has
// to run before the dispatch.
BOOL WINAPI TranslateMessage(const MSG* lpMsg);
LRESULT WINAPI DispatchMessageA(const MSG* lpMsg);
BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int nExitCode);
// Calls the window procedure at once; a window of another thread is not served (0, ERROR_ACCESS_DENIED).
LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// A result of WAIT_OBJECT_0 + nCount means that input arrived. Input already seen by an earlier
// peek does not wake it again, so drain the queue before waiting.
DWORD WINAPI MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll,
                                       DWORD dwMilliseconds, DWORD dwWakeMask);
// The high word tells what is in the queue now, the low word what was added since the last check.
// Reading it clears the low part.
DWORD WINAPI GetQueueStatus(UINT flags);

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
HCURSOR WINAPI SetCursor(HCURSOR hCursor);
HCURSOR WINAPI GetCursor();

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass);
// The procedure runs before this returns, so the caller's handle variable is not yet set during
// WM_CREATE. The result is null if WM_NCCREATE answers zero or WM_CREATE answers -1.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                            int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam);
// Works for windows of the calling thread and destroys child and owned windows too, so their
// handles become invalid as well.
BOOL WINAPI DestroyWindow(HWND hWnd);
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Answers the owner for a popup window; a null result can mean either no parent or a failure.
HWND WINAPI GetParent(HWND hWnd);

HWND WINAPI GetActiveWindow();
HWND WINAPI SetActiveWindow(HWND hWnd);
BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd);
BOOL WINAPI IsWindow(HWND hWnd);

BOOL WINAPI GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass);
int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
// Use this to reach a procedure obtained from GetWindowLongA. The value may be a special handle
// and not a callable address, so it must not be called directly.
LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Zero is both a possible value and the failure result. To tell them apart, clear the last error
// before the call and check it after.
LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex);
LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString);
// The limit counts the terminator, while GetWindowTextLengthA does not, so allocate the length
// plus one.
int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
int WINAPI GetWindowTextLengthA(HWND hWnd);

HWND WINAPI GetDesktopWindow();
HWND WINAPI GetWindow(HWND hWnd, UINT uCmd);
HWND WINAPI GetTopWindow(HWND hWnd);
HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent);
BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem);
int WINAPI GetDlgCtrlID(HWND hWnd);

// Gives screen coordinates. GetClientRect is relative to the client area, so its left and top are
// zero and the two results can't be mixed without conversion.
BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// A null window stands for the screen. A RECT can be converted as two points by passing a count of
// 2.
int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL WINAPI BringWindowToTop(HWND hWnd);
// Returns whether the window was visible before, not whether the call succeeded.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow);
BOOL WINAPI IsWindowVisible(HWND hWnd);
// Returns non-zero if the window was disabled before, so the result is not a success test either.
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable);
BOOL WINAPI IsWindowEnabled(HWND hWnd);
HWND WINAPI SetFocus(HWND hWnd);
HWND WINAPI GetFocus();

int WINAPI SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw);
BOOL WINAPI GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi);
int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
int WINAPI GetScrollPos(HWND hWnd, int nBar);
BOOL WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
BOOL WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);
BOOL WINAPI ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);
BOOL WINAPI ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect);
int WINAPI ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip,
                          HRGN hrgnUpdate, LPRECT prcUpdate, UINT flags);

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
// Sends WM_PAINT straight to the procedure if an update region exists and does nothing otherwise;
// invalidate first to force a repaint.
BOOL WINAPI UpdateWindow(HWND hWnd);
BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
// Validates the update region. A WM_PAINT handler that neither calls this nor validates is sent
// the message again and again. Pair it with EndPaint, not ReleaseDC.
HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
HDC WINAPI GetDC(HWND hWnd);
HDC WINAPI GetWindowDC(HWND hWnd);
int WINAPI ReleaseDC(HWND hWnd, HDC hDC);
// Leaves out the right and bottom edges: a rectangle from 0 to 10 fills pixels 0 to 9. The brush
// stays with the caller.
int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags);
BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth,
                       UINT istepIfAniCur, HBRUSH hbrFlickerFreeDraw, UINT diFlags);
int WINAPI DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format);

DWORD WINAPI GetSysColor(int nIndex);
// The system owns this brush, so it must not be deleted, unlike one from CreateSolidBrush.
HBRUSH WINAPI GetSysColorBrush(int nIndex);

BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// The result is a single rectangle, so something is cut off just where the second one spans the
// first fully in one direction. Taking out a corner or the middle leaves it unchanged.
BOOL WINAPI SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
BOOL WINAPI SetRectEmpty(LPRECT lprc);
BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy);
BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy);
BOOL WINAPI IsRectEmpty(const RECT* lprc);
// Left and top count as inside, right and bottom as outside, so adjoining rectangles do not both
// claim a point on their shared edge.
BOOL WINAPI PtInRect(const RECT* lprc, POINT pt);
BOOL WINAPI EqualRect(const RECT* lprc1, const RECT* lprc2);

// Copies the bitmaps, so the caller still deletes its own after the call.
HICON WINAPI CreateIconIndirect(PICONINFO piconinfo);
BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo);

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
BOOL WINAPI MessageBeep(UINT uType);
int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);
}

// Resources: their types, strings and icons.
#define RT_ICON         MAKEINTRESOURCEA(3)
#define RT_DIALOG       MAKEINTRESOURCEA(5)
// Strings are stored in blocks of 16, and the resource is named by the block: string 100 is in
// block 100 / 16 + 1 = 7, at index 4.
#define RT_STRING       MAKEINTRESOURCEA(6)
// A directory listing the sizes and depths of one icon; the images themselves are separate RT_ICON
// resources.
#define RT_GROUP_ICON   MAKEINTRESOURCEA(14)
#define RT_HTML         MAKEINTRESOURCEA(23)
#define IMAGE_BITMAP    0
#define IMAGE_ICON      1
#define IMAGE_CURSOR    2
#define LR_DEFAULTCOLOR 0x00000000
// A shared handle belongs to the system and must not be destroyed by the caller. Without the flag,
// an icon from LoadImageA is the caller's to destroy.
#define LR_SHARED       0x00008000
#define SM_CXSCREEN     0
#define SM_CYSCREEN     1
#define SM_CXVSCROLL    2
#define SM_CYHSCROLL    3
#define SM_CXICON       11
#define SM_CYICON       12
#define SM_CXSMICON     49
#define SM_CYSMICON     50
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND        MAKEINTRESOURCEA(32513)
#define IDI_QUESTION    MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK    MAKEINTRESOURCEA(32516)

extern "C" {
int WINAPI GetSystemMetrics(int nIndex);
HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
BOOL WINAPI DestroyIcon(HICON hIcon);
// Returns the number of characters copied without the terminator, or zero if the string is absent.
// Longer text is cut to fit the buffer.
int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
}

// Keyboard: virtual keys and the key state of the calling thread (negative while the key is down).
#define VK_SHIFT   0x10
#define VK_CONTROL 0x11
#define VK_DELETE  0x2E

extern "C" {
// Reflects the keyboard as of the messages the thread has read, not the keys at this instant. The
// lowest bit is the toggle state, so test the sign and not for non-zero.
SHORT WINAPI GetKeyState(int nVirtKey);
}

#include <winuser_clipboard.h>
#include <winuser_controls.h>
