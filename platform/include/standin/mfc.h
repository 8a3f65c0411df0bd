// Test interface of the MFC stand-in.
#pragma once

#include <afxwin.h>

#include <string>
#include <vector>

namespace standin {

// What CWinApp::InitInstance of the base answers (TRUE unless a test says otherwise).
void SetBaseInitInstanceResult(BOOL result);
// How often AfxEnableControlContainer was called.
int ControlContainerEnables();
// How many AFX_MANAGE_STATE scopes have been entered so far.
long ModuleStateSwitches();

// What an HTML view loaded: its window, the address, the page's text (empty when the address is not a
// page of a module), and the view's Silent and RegisterAsDropTarget properties at the time.
struct HtmlNavigation {
    HWND view;
    std::string url;
    std::string document;
    bool silent;
    bool dropTarget;
};
std::vector<HtmlNavigation> HtmlNavigations();
// The innermost window of an HTML view's document once it exists (three levels of first children
// below the view), and how many context menus its documents have shown so far.
constexpr int kHtmlDocumentDepth = 3;
int HtmlContextMenus();

} // namespace standin
