// The three pages that host no dialog: the remote device's HTML page, the device category's HTML
// overview of the controller families (only where HTML may be shown) and the settings container's
// empty page. Each paints its background in the button-face colour without erasing and deletes itself
// with its window.
#pragma once

#include "framework/display.h"
#include "pages/main_display.h"
#include "utility/bvflickerfree.h"

#include <afxwin.h>

class CobuHelloWnd;

// The window part of the three pages.
class CPlainPageWindow : public CWnd {
protected:
    // The page window: the framework's class, no name, the style, (0, 0, 100, 100), id 0.
    void CreatePageWindow(HWND parent, DWORD style);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()
};

// The window part of the HTML pages: a hello window sized to the page, painting through an off-screen
// bitmap.
class CHtmlPageWindow : public CPlainPageWindow {
protected:
    // Creates the page window and, in it, the hello window that shows the module's HTML resource.
    void CreateHtmlPage(HWND parent, UINT resource, bool withHelloWindow);
    void OnSize(UINT type, int cx, int cy);

    CobuHelloWnd* m_pHelloWnd = nullptr; // deletes itself with its window
    CbvFlickerFreeWnd m_flickerFree;

    DECLARE_MESSAGE_MAP()
};

class CMotionRemoteHTMLDisplay : public CHtmlPageWindow, public CobDisplay {
public:
    explicit CMotionRemoteHTMLDisplay(CobItemUI* item) : CobDisplay(item) {}
    HRESULT CreateView(HWND parent, HWND* window) override;
};

class CMotionDeviceCategoryDisplay : public CHtmlPageWindow, public CMainDisplay {
public:
    explicit CMotionDeviceCategoryDisplay(CobItemUI* item) : CMainDisplay(item) {}
    HRESULT CreateView(HWND parent, HWND* window) override;
};

class CMotionContainerDisplay : public CPlainPageWindow, public CobDisplay {
public:
    explicit CMotionContainerDisplay(CobItemUI* item) : CobDisplay(item) {}
    HRESULT CreateView(HWND parent, HWND* window) override;
};
