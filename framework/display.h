// The base of every page's display: the plain object that a page's view creates and owns, that makes
// the page's window, and that hears the view's later notifications. Page classes derive from an MFC
// window class first and from CobDisplay second; each deletes itself when its window is destroyed.
//
// A page with commands serves them through the command-table dispatch of framework/command_dispatch.h
// over this base (CobCommandDispatch<CMyPage, CobDisplay>). A display has no object id of its own:
// when a page changes the state of one of its commands, Ombrio is told so with the null GUID.
#pragma once

#include "framework/display_tearoff.h"

#include <windows.h>

class CobItemUI;

class CobDisplay : public CobItemUITearoff {
public:
    // The owning item is kept without a reference: Ombrio destroys an item's views, and with them their
    // pages, before it releases the item.
    explicit CobDisplay(CobItemUI* item) : m_pItem(item) {}

    // E_FAIL; every page creates its window as a child of `parent` and answers it in *window.
    virtual HRESULT CreateView(HWND parent, HWND* window);
    // The view's notifications, in the order of IobItemView2's last six methods. S_OK, but
    // DisplayNotifyE answers E_NOTIMPL; pages show their help topic in ActivateHelpTopic.
    virtual HRESULT DisplayNotifyA();
    virtual HRESULT ActivateHelpTopic();
    virtual HRESULT DisplayNotifyB();
    virtual HRESULT DisplayNotifyC();
    virtual HRESULT DisplayNotifyD();
    virtual HRESULT DisplayNotifyE();

    CobItemUI* GetItem() const { return m_pItem; }

protected:
    CobItemUI* m_pItem;
};
