// The two page windows of the create-new wizard, each inside a host page object (CobCreateNewPage<T>)
// and hosting its dialog (pages/virtual_board_dialogs.h): page one lists the virtual controller models
// and hands the host page two; page two shows the new board's input/output range. Both scroll their
// dialog as the property pages do, and the dialog's list and rule follow the window's width.
#pragma once

#include "framework/create_new_page.h"
#include "pages/create_new_selection.h"
#include "pages/dialog_scrolling.h"

#include <obcreatenew.h>

class CWizardOne;
class CWizardTwo;

class CCreateNewPageWindow : public CWnd, public CDialogScrolling {
public:
    ~CCreateNewPageWindow() override;

    void SetWizardData(DWORD data) { m_wizardData = data; }
    HRESULT PageNotify1() { return S_OK; }
    HRESULT PageNotify2() { return S_OK; }
    HRESULT PageNotify3() { return S_OK; }
    HRESULT StoreSelection() { return S_OK; }
    HRESULT PageNotify4() { return S_OK; }

    // The run's selection block; null without wizard data.
    CreateNewSelection* Selection() const;

protected:
    explicit CCreateNewPageWindow(SIZE content) : CDialogScrolling(content, content) {}

    // The window (visible, (0, 0, 100, 100), id 0) in the parent.
    void CreatePageWindow(HWND parent);
    // Asks the host's page site for a button set.
    void SetWizardButtons(DWORD buttons);
    CComPtr<IobCreateNewPageSite> PageSite() const;
    virtual IUnknown* SiteOfPage() const = 0;
    // A captured control keeps its left edge and height and gets the width cx - 2 * its left edge.
    void PlaceSeparatorLines(int cx) override;

    CWnd& ScrolledPage() override { return *this; }
    CWnd* ScrolledDialog() const override { return m_pDialog; }
    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    // The window object belongs to its host page object: only the dialog goes with the window.
    void PostNcDestroy() override;

    CDialog* m_pDialog = nullptr; // owned
    DWORD m_wizardData = 0;

    DECLARE_MESSAGE_MAP()
};

class CAddMotionDeviceOne : public CCreateNewPageWindow {
public:
    explicit CAddMotionDeviceOne(CobCreateNewPage<CAddMotionDeviceOne>* page);

    HWND CreatePage(HWND parent);
    // Hands the site a new page two as the page that follows.
    HRESULT OnActivate();
    HRESULT OnFinishPage();
    // The selected model row and its item data into the selection block.
    HRESULT StoreSelection();
    // The dialog's wish for the wizard's buttons, as the site's button set: code 4 (next) gives 44 or
    // 40, code 16 (finish) 56 or 40.
    void EnableWizardButtons(int code, BOOL enable);

protected:
    IUnknown* SiteOfPage() const override { return m_pPage->GetSite(); }

private:
    CWizardOne* Dialog() const;

    CobCreateNewPage<CAddMotionDeviceOne>* m_pPage;
};

class CAddMotionDeviceTwo : public CCreateNewPageWindow {
public:
    explicit CAddMotionDeviceTwo(CobCreateNewPage<CAddMotionDeviceTwo>* page);

    HWND CreatePage(HWND parent);
    // Asks for the finish button and shows the new board's resources.
    HRESULT OnActivate();
    HRESULT OnFinishPage();

protected:
    IUnknown* SiteOfPage() const override { return m_pPage->GetSite(); }
    // The button stays beside the list's right edge.
    void PlaceSeparatorLines(int cx) override;

private:
    CWizardTwo* Dialog() const;

    CobCreateNewPage<CAddMotionDeviceTwo>* m_pPage;
    CRect m_button;
};
