// A small browser window that shows one HTML resource of a module: the frame of the information pages.
// It keeps the browser from offering its context menu (its innermost window is subclassed once the
// document exists), from staying the host frame's active view and from writing into the host's status
// bar.
#pragma once

#include <afxhtml.h>

#include <map>
#include <string>

// Takes over the browser's innermost window and swallows its right-button messages and context menus.
class CobuHtmlViewContainer : public CWnd {
protected:
    void OnRButtonDown(UINT, CPoint) {}
    void OnRButtonUp(UINT, CPoint) {}
    void OnRButtonDblClk(UINT, CPoint) {}
    void OnContextMenu(CWnd*, CPoint) {}

    DECLARE_MESSAGE_MAP()
};

// The browser view. After each load it asks itself, through the message queue, for its innermost
// window until the document has made it (at most kMostSubclassRequests times), then subclasses it once.
class CobuHelloClientWnd : public CHtmlView {
public:
    static constexpr int kMostSubclassRequests = 100;

    ~CobuHelloClientWnd() override;
    void PostSubclassRequest();
    // The browser's status texts do not reach the host's status bar.
    void OnStatusTextChange(LPCSTR) override {}
    bool HasSubclassedDocument() const { return m_pSubclassWnd != nullptr; }

protected:
    BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    LRESULT OnSubclassRequest(WPARAM, LPARAM);

private:
    CobuHtmlViewContainer* m_pSubclassWnd = nullptr; // owned
    int m_subclassRequests = 0;

    DECLARE_MESSAGE_MAP()
};

class CobuHelloWnd : public CWnd {
public:
    // Whether the browser's vertical scroll bar stays visible.
    explicit CobuHelloWnd(bool showVerticalScrollBar);
    ~CobuHelloWnd() override;

    // Creates the (hidden) window in the parent.
    BOOL Create(CWnd* parent);
    // Shows resource `id` of the module `file`; a module is loaded once per window, and one that cannot
    // be loaded is not tried again. The flag, when given, replaces the scroll-bar choice.
    void ShowPage(const char* file, UINT id, const bool* showVerticalScrollBar);
    // Loads resource `id` of the current resource module into a fresh browser view, unless it is the
    // one already shown.
    void LoadPage(UINT id, const bool* showVerticalScrollBar);

    // Whether HTML pages may be shown at all: decided once per process from the registry.
    static BOOL CanShowHtml();
    // The decision itself: 1 when HTML help is disabled, else the browser's major version (1 when it
    // has none).
    static LONG HtmlLevelFromRegistry();

    CobuHelloClientWnd* BrowserView() const { return m_pBrowser; }

protected:
    int OnCreate(LPCREATESTRUCTA create);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    void PostNcDestroy() override;

private:
    void CreateBrowserView();
    void LayoutChildren();

    std::map<std::string, HMODULE> m_modules;
    CWnd* m_pContainer = nullptr;             // owned
    CobuHelloClientWnd* m_pBrowser = nullptr; // deletes itself with its window
    HINSTANCE m_hCurrentResourceModule = nullptr;
    UINT m_currentResourceId = 0;
    bool m_showVerticalScrollBar;

    DECLARE_MESSAGE_MAP()
};
