// The view of a page of class T: T derives from an MFC window class and from CobDisplay, and its
// constructor takes the owning item. The operations that create, destroy and notify the page run with
// the module's own MFC module state, so that the page finds its templates and resources.
#pragma once

#include "framework/item_view.h"

#include <afxwin.h>

#include <new>

template <class T> class CobpItemViewT : public CobpItemView {
public:
    // A new page for the owning item, without its window; null when none could be made.
    CobDisplay* CreateDisplay() override {
        try {
            return new (std::nothrow) T(m_pOwner);
        } catch (...) {
            return nullptr;
        }
    }

    STDMETHODIMP Init(DWORD_PTR argument) override {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return CobpItemView::Init(argument);
    }
    STDMETHODIMP CreateViewWindow(HWND parent, HWND* window) override {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return CobpItemView::CreateViewWindow(parent, window);
    }
    STDMETHODIMP DestroyViewWindow() override {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return CobpItemView::DestroyViewWindow();
    }
    STDMETHODIMP ViewMethodA(DWORD_PTR a, DWORD_PTR b) override {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return CobpItemView::ViewMethodA(a, b);
    }
    STDMETHODIMP DisplayNotifyA() override {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return CobpItemView::DisplayNotifyA();
    }
    STDMETHODIMP ActivateHelpTopic() override {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return CobpItemView::ActivateHelpTopic();
    }
    STDMETHODIMP DisplayNotifyB() override {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return CobpItemView::DisplayNotifyB();
    }
};
