// The HTML view: records each load and builds the document's window chain one level per message-loop
// pass, as a browser creates its windows once the document exists. The innermost document window shows
// a context menu (counted) on a right click, unless someone handles the click first, and paints the
// browser's sunken frame with the document's text laid out inside.
#include "html_document.h"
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

bool IsInnermost(HWND hwnd) {
    char name[32] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return std::string(name) == kDocumentClasses[standin::kHtmlDocumentDepth - 1];
}

// The document of the view that the innermost document window belongs to: its last load.
std::string DocumentOf(HWND document) {
    HWND view = document;
    for (int level = 0; level < standin::kHtmlDocumentDepth && view; ++level)
        view = GetParent(view);
    std::lock_guard guard(recordLock);
    for (auto it = navigations.rbegin(); it != navigations.rend(); ++it)
        if (it->view == view)
            return it->document;
    return {};
}

// The fonts of the page: the GUI font for the text, bold for headings, larger for the first level.
struct PageFonts {
    PageFonts() {
        LOGFONTA font{};
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
        text = CreateFontIndirectA(&font);
        font.lfWeight = FW_BOLD;
        heading = CreateFontIndirectA(&font);
        font.lfHeight = font.lfHeight * 7 / 4;
        title = CreateFontIndirectA(&font);
    }
    ~PageFonts() {
        DeleteObject(text);
        DeleteObject(heading);
        DeleteObject(title);
    }
    PageFonts(const PageFonts&) = delete;
    PageFonts& operator=(const PageFonts&) = delete;
    HFONT For(const mfc::HtmlBlock& block) const {
        if (block.kind != mfc::HtmlBlock::heading)
            return text;
        return block.level == 1 ? title : heading;
    }

    HFONT text;
    HFONT heading;
    HFONT title;
};

// The blocks one under the other from the page's margin, each broken into lines at spaces; a rule is
// an etched line across.
void PaintDocument(HWND hwnd, HDC dc) {
    RECT page{};
    ::GetClientRect(hwnd, &page);
    DrawEdge(dc, &page, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &page, GetSysColorBrush(COLOR_WINDOW));
    const PageFonts fonts;
    const int margin = 10;
    int top = page.top + margin;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ previous = SelectObject(dc, fonts.text);
    for (const mfc::HtmlBlock& block : mfc::HtmlBlocks(DocumentOf(hwnd))) {
        if (top >= page.bottom)
            break;
        if (block.kind == mfc::HtmlBlock::rule) {
            RECT line{page.left + margin, top, page.right - margin, top + 2};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP | BF_BOTTOM);
            top += 2 + margin / 2;
            continue;
        }
        const int indent = block.kind == mfc::HtmlBlock::listItem ? 2 * margin : 0;
        RECT area{page.left + margin + indent, top, page.right - margin, page.bottom};
        SelectObject(dc, fonts.For(block));
        top += DrawTextA(dc, block.text.c_str(), static_cast<int>(block.text.size()), &area,
                         DT_WORDBREAK | DT_NOPREFIX) +
               margin / 2;
    }
    SelectObject(dc, previous);
}

LRESULT CALLBACK DocumentProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RBUTTONUP) {
        SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
        return 0;
    }
    if (message == WM_PAINT && IsInnermost(hwnd)) {
        PAINTSTRUCT paint;
        if (HDC dc = BeginPaint(hwnd, &paint))
            PaintDocument(hwnd, dc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    if (message == WM_CONTEXTMENU) {
        if (IsInnermost(hwnd)) {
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
            windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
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
