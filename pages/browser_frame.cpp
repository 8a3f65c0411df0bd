/*
 * Hosts the web browser control in nested windows: the hello window holds a clipping container,
 * and the container holds the browser view. ShowPage finds or loads the module, makes it the
 * current resource module for the length of the call and hands over to LoadPage, which replaces
 * the browser view and starts the load. A posted message then polls until the document's window
 * exists and can be subclassed. CanShowHtml stands apart and answers from the registry. The hello
 * window deletes itself with its window, so it must be created with new.
 */
#include "pages/browser_frame.h"

#include "core/module_paths.h"

#include <climits>
#include <cstdlib>

namespace {

constexpr UINT kSubclassRequest = WM_USER + 1;
constexpr DWORD kHelloStyle = WS_CHILD | WS_CLIPCHILDREN;
constexpr DWORD kContainerStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
constexpr DWORD kBrowserStyle = WS_CHILD | WS_VISIBLE;
// The frame the hello window keeps around its container.
constexpr int kFrame = 2;
// The browser version from which HTML pages are shown.
constexpr LONG kFirstHtmlVersion = 5;
// The room the browser's version text is read into, one byte more kept for its terminator.
constexpr DWORD kVersionTextSize = 260;
constexpr char kBrowserKey[] = "Software\\Microsoft\\Internet Explorer";

// Whether the hive's Ombrio key holds a "DisableHTMLHelp" of 4 bytes that is not 0.
bool HtmlHelpDisabledIn(HKEY hive) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(hive, kHostRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD value = 0;
    DWORD size = sizeof value;
    // A value longer than four bytes fails the query and so counts as not set.
    const bool disabled = RegQueryValueExA(key, "DisableHTMLHelp", nullptr, nullptr,
                                           reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
                          value != 0;
    RegCloseKey(key);
    return disabled;
}

// The decimal number the browser's "Version" starts with; 0 without one. The value is read whatever its
// type, so its text ends at the buffer's end when it has no terminator of its own.
LONG BrowserMajorVersion() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kBrowserKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    char text[kVersionTextSize + 1] = {};
    DWORD size = kVersionTextSize;
    LONG version = 0;
    if (RegQueryValueExA(key, "Version", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) ==
        ERROR_SUCCESS) {
        // strtol stops at the first character that is no digit, so "9.11.0" gives 9; text without
        // a leading number gives 0.
        const long number = std::strtol(text, nullptr, 10);
        version = number < 0 ? 0 : static_cast<LONG>(number > LONG_MAX ? LONG_MAX : number);
    }
    RegCloseKey(key);
    return version;
}

// 0 until the first question; then the level for the rest of the process.
LONG htmlLevel = 0;

} // namespace

// ---- The browser's innermost window --------------------------------------------------------------

BEGIN_MESSAGE_MAP(CobuHtmlViewContainer, CWnd)
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_RBUTTONDBLCLK()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

// ---- The browser view ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CobuHelloClientWnd, CHtmlView)
ON_WM_ERASEBKGND()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(kSubclassRequest, OnSubclassRequest)
END_MESSAGE_MAP()

CobuHelloClientWnd::~CobuHelloClientWnd() {
    // A plain CWnd does not delete itself with its window, so the view frees the wrapper.
    delete m_pSubclassWnd;
}

void CobuHelloClientWnd::PostSubclassRequest() {
    PostMessage(kSubclassRequest, 0, 0);
}

// Walks down three levels of first children from the view. A missing level means the window is not
// there yet, so the request is posted again instead of waited for, which lets other messages run
// in between. Misses 1 to 99 post another request; the 100th writes the debug text and ends the
// polling.
LRESULT CobuHelloClientWnd::OnSubclassRequest(WPARAM, LPARAM) {
    HWND inner = m_hWnd;
    for (int level = 0; level < 3 && inner; ++level)
        inner = ::GetWindow(inner, GW_CHILD);
    if (!inner) {
        if (++m_subclassRequests < kMostSubclassRequests)
            PostSubclassRequest();
        else
            OutputDebugStringA("The HTML page's document window did not appear: its context menu is not "
                               "suppressed.\n");
        return 0;
    }
    if (!m_pSubclassWnd) {
        m_pSubclassWnd = new CobuHtmlViewContainer;
        m_pSubclassWnd->SubclassWindow(inner);
    }
    return 0;
}

// The browser never stays the active view of the host's frame.
int CobuHelloClientWnd::OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message) {
    // The base call makes this view the active one, so the reset has to come after it.
    const int result = CView::OnMouseActivate(desktop, hitTest, message);
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetActiveView(nullptr, TRUE);
    return result;
}

// ---- The hello window ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CobuHelloWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CobuHelloWnd::CobuHelloWnd(bool showVerticalScrollBar) : m_showVerticalScrollBar(showVerticalScrollBar) {}

// Modules that failed to load are kept as null and skipped. The browser view is not deleted here,
// since an MFC view frees itself when its window is destroyed.
CobuHelloWnd::~CobuHelloWnd() {
    for (const auto& [file, module] : m_modules)
        if (module)
            FreeLibrary(module);
    delete m_pContainer;
}

BOOL CobuHelloWnd::Create(CWnd* parent) {
    return CWnd::Create(nullptr, nullptr, kHelloStyle, CRect(), parent, 0);
}

int CobuHelloWnd::OnCreate(LPCREATESTRUCTA create) {
    if (CWnd::OnCreate(create) == -1)
        return -1;
    m_pContainer = new CWnd;
    m_pContainer->Create(nullptr, nullptr, kContainerStyle, CRect(), this, 0);
    CreateBrowserView();
    return 0;
}

// LoadPage calls this again after destroying the old view, which frees itself, so the pointer can
// be overwritten. The two settings follow Create because they act on the browser control that
// Create makes.
void CobuHelloWnd::CreateBrowserView() {
    m_pBrowser = new CobuHelloClientWnd;
    m_pBrowser->Create(nullptr, nullptr, kBrowserStyle, CRect(), m_pContainer, 0);
    m_pBrowser->SetSilent(TRUE);
    m_pBrowser->SetRegisterAsDropTarget(FALSE);
}

void CobuHelloWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    LayoutChildren();
}

// With a client area of 200 by 100 the container becomes 196 by 96 at (2, 2). To hide the scroll
// bar the browser is made wider by the bar's width, for instance 196 + 17 = 213, and the container
// clips the excess.
void CobuHelloWnd::LayoutChildren() {
    if (!m_pContainer || !::IsWindow(m_pContainer->m_hWnd))
        return;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width() - 2 * kFrame;
    const int height = client.Height() - 2 * kFrame;
    m_pContainer->MoveWindow(kFrame, kFrame, width, height, TRUE);
    if (m_pBrowser && ::IsWindow(m_pBrowser->m_hWnd))
        m_pBrowser->MoveWindow(0, 0, width + (m_showVerticalScrollBar ? 0 : GetSystemMetrics(SM_CXVSCROLL)),
                               height, TRUE);
}

BOOL CobuHelloWnd::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    CBrush background(GetSysColor(COLOR_BTNFACE));
    dc->FillRect(&client, &background);
    return TRUE;
}

void CobuHelloWnd::ShowPage(const char* file, UINT id, const bool* showVerticalScrollBar) {
    auto cached = m_modules.find(file);
    if (cached == m_modules.end())
        cached = m_modules.emplace(file, LoadLibraryA(file)).first;
    AFX_MODULE_STATE* state = AfxGetModuleState();
    HINSTANCE previous = state->m_hCurrentResourceHandle;
    // LoadPage and the view's LoadFromResource both take the module from this handle, so it must
    // stay switched until the load has been started and be put back afterwards.
    state->m_hCurrentResourceHandle = cached->second;
    LoadPage(id, showVerticalScrollBar);
    state->m_hCurrentResourceHandle = previous;
}

void CobuHelloWnd::LoadPage(UINT id, const bool* showVerticalScrollBar) {
    HINSTANCE resources = AfxGetModuleState()->m_hCurrentResourceHandle;
    // Resource ids are unique only within a module, so both values are compared. A repeated page
    // returns here before the scroll-bar flag is looked at.
    if (id == m_currentResourceId && resources == m_hCurrentResourceModule)
        return;
    if (m_pBrowser) {
        m_pBrowser->DestroyWindow();
        CreateBrowserView();
        LayoutChildren();
    }
    m_currentResourceId = id;
    m_hCurrentResourceModule = resources;
    if (!m_pBrowser)
        return;
    m_pBrowser->LoadFromResource(id);
    m_pBrowser->PostSubclassRequest();
    if (showVerticalScrollBar) {
        m_showVerticalScrollBar = *showVerticalScrollBar;
        LayoutChildren();
    }
}

void CobuHelloWnd::PostNcDestroy() {
    CWnd::PostNcDestroy();
    delete this;
}

BOOL CobuHelloWnd::CanShowHtml() {
    // 0 can serve as "not asked yet" because HtmlLevelFromRegistry answers at least 1. A later
    // registry change has no effect until the process restarts.
    if (htmlLevel == 0)
        htmlLevel = HtmlLevelFromRegistry();
    return htmlLevel >= kFirstHtmlVersion;
}

LONG CobuHelloWnd::HtmlLevelFromRegistry() {
    if (HtmlHelpDisabledIn(HKEY_LOCAL_MACHINE) || HtmlHelpDisabledIn(HKEY_CURRENT_USER))
        return 1;
    const LONG version = BrowserMajorVersion();
    return version != 0 ? version : 1;
}
