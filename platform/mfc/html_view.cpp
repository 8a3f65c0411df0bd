// The HTML view: records each load and builds the document's window chain one level per message-loop
// pass, as a browser creates its windows once the document exists. The innermost document window shows
// a context menu (counted) on a right click, unless someone handles the click first.
#include "mfc_internal.h"

#include <afxhtml.h>
#include <standin/mfc.h>

#include <mutex>

namespace {

// Private to the view: WM_APP messages are not the module's.
constexpr UINT kBuildDocument = WM_APP + 0x3F00;
constexpr const char* kDocumentClasses[standin::kHtmlDocumentDepth] = {
    "BrowserEmbedding", "BrowserDocumentView", "BrowserDocument"};

std::mutex recordLock;
std::vector<standin::HtmlNavigation> navigations;
int contextMenus = 0;

LRESULT CALLBACK DocumentProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RBUTTONUP) {
        SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
        return 0;
    }
    if (message == WM_CONTEXTMENU) {
        char name[32] = {};
        GetClassNameA(hwnd, name, sizeof name);
        if (std::string(name) == kDocumentClasses[standin::kHtmlDocumentDepth - 1]) {
            std::lock_guard guard(recordLock);
            ++contextMenus;
        }
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterDocumentClasses() {
    static const bool registered = [] {
        for (const char* name : kDocumentClasses) {
            WNDCLASSA windowClass{};
            windowClass.style = CS_GLOBALCLASS;
            windowClass.lpfnWndProc = DocumentProcedure;
            windowClass.lpszClassName = name;
            RegisterClassA(&windowClass);
        }
        return true;
    }();
    (void)registered;
}

} // namespace

namespace standin {
std::vector<HtmlNavigation> HtmlNavigations() {
    std::lock_guard guard(recordLock);
    return navigations;
}
int HtmlContextMenus() {
    std::lock_guard guard(recordLock);
    return contextMenus;
}
} // namespace standin

BEGIN_MESSAGE_MAP(CHtmlView, CView)
ON_MESSAGE(kBuildDocument, OnBuildDocument)
END_MESSAGE_MAP()

BOOL CHtmlView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    RegisterDocumentClasses();
    return CView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

void CHtmlView::SetSilent(BOOL bNewValue) {
    m_bSilent = bNewValue;
}

void CHtmlView::SetRegisterAsDropTarget(BOOL bNewValue) {
    m_bRegisterAsDropTarget = bNewValue;
}

void CHtmlView::OnStatusTextChange(LPCSTR) {}

void CHtmlView::Navigate2(LPCSTR lpszURL, DWORD, LPCSTR, LPCSTR, LPVOID, DWORD) {
    Load(CString(lpszURL), "");
}

BOOL CHtmlView::LoadFromResource(UINT nRes) {
    HINSTANCE module = AfxGetResourceHandle();
    char path[MAX_PATH] = {};
    if (module)
        ::GetModuleFileNameA(module, path, MAX_PATH);
    HRSRC page = ::FindResourceA(module, MAKEINTRESOURCEA(nRes), RT_HTML);
    const auto* text =
        page ? static_cast<const char*>(::LockResource(::LoadResource(module, page))) : nullptr;
    const std::string document = text ? std::string(text, ::SizeofResource(module, page)) : std::string();
    Load(CString("res://") + path + "/" + std::to_string(nRes).c_str(), document.c_str());
    return page != nullptr;
}

// A load replaces the document: its windows are built again.
void CHtmlView::Load(const CString& url, const char* document) {
    m_strLocation = url;
    {
        std::lock_guard guard(recordLock);
        navigations.push_back(
            {m_hWnd, url.GetString(), document, m_bSilent != FALSE, m_bRegisterAsDropTarget != FALSE});
    }
    if (HWND old = ::GetWindow(m_hWnd, GW_CHILD))
        ::DestroyWindow(old);
    PostMessage(kBuildDocument, 0, ++m_nDocument);
}

// Builds one more level of the current document; requests of a replaced document are dropped.
LRESULT CHtmlView::OnBuildDocument(WPARAM level, LPARAM document) {
    if (document != m_nDocument)
        return 0;
    HWND parent = m_hWnd;
    for (WPARAM i = 0; i < level && parent; ++i)
        parent = ::GetWindow(parent, GW_CHILD);
    if (!parent || level >= static_cast<WPARAM>(standin::kHtmlDocumentDepth))
        return 0;
    RECT client{};
    ::GetClientRect(parent, &client);
    ::CreateWindowExA(0, kDocumentClasses[level], "", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                      client.bottom, parent, nullptr, nullptr, nullptr);
    PostMessage(kBuildDocument, level + 1, document);
    return 0;
}
