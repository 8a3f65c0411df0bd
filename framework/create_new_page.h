// One page of a running "Create New" wizard: the COM object Ombrio drives, which creates the page's
// window object of class T and passes Ombrio's requests on to it. T is an MFC window class of the
// derived wizard with
//     T(CobCreateNewPage<T>* page);          // and a virtual destructor
//     HWND CreatePage(HWND parent);          // the page's new window
//     void SetWizardData(DWORD data);
//     HRESULT OnActivate(), PageNotify1(), PageNotify2(), PageNotify3(), OnFinishPage(),
//             StoreSelection(), PageNotify4();
// The object is created with CComObject<CobCreateNewPage<T>>::CreateInstance; every method runs with
// the module's own MFC module state.
#pragma once

#include <afxwin.h>
#include <atlcom.h>
#include <obcreatenew.h>

template <class T>
class CobCreateNewPage : public CComObjectRootEx<CComMultiThreadModel>, public IobCreateNewPage {
public:
    BEGIN_COM_MAP(CobCreateNewPage)
    COM_INTERFACE_ENTRY(IobCreateNewPage)
    END_COM_MAP()

    CobCreateNewPage() = default;
    CobCreateNewPage(const CobCreateNewPage&) = delete;
    CobCreateNewPage& operator=(const CobCreateNewPage&) = delete;
    // Releases the site and deletes the page's window object.
    virtual ~CobCreateNewPage() {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        m_pSite.Release();
        DeletePageWindow();
    }

    // Keeps the new site with a reference and lets the old one go.
    STDMETHODIMP SetSite(IUnknown* site) override {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        m_pSite = site;
        return S_OK;
    }
    // Kept for the page window, which gets it at once when it exists and else when it is created.
    STDMETHODIMP SetWizardData(DWORD data) override {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        m_wizardData = data;
        if (m_pPage)
            m_pPage->SetWizardData(data);
        return S_OK;
    }
    // A new page window object replaces the old one. Whatever its creation throws leaves no page window
    // and answers E_FAIL.
    STDMETHODIMP CreatePage(HWND parent, HWND* window) override {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        if (!window)
            return E_POINTER;
        DeletePageWindow();
        try {
            m_pPage = new T(this);
            *window = m_pPage->CreatePage(parent);
            if (m_wizardData)
                m_pPage->SetWizardData(m_wizardData);
            return S_OK;
        } catch (...) {
            DeletePageWindow();
            *window = nullptr;
            return E_FAIL;
        }
    }
    STDMETHODIMP OnActivate() override { return Forward(&T::OnActivate); }
    STDMETHODIMP PageNotify1() override { return Forward(&T::PageNotify1); }
    STDMETHODIMP PageNotify2() override { return Forward(&T::PageNotify2); }
    STDMETHODIMP PageNotify3() override { return Forward(&T::PageNotify3); }
    STDMETHODIMP OnFinishPage() override { return Forward(&T::OnFinishPage); }
    STDMETHODIMP StoreSelection() override { return Forward(&T::StoreSelection); }
    STDMETHODIMP PageNotify4() override { return Forward(&T::PageNotify4); }

    IUnknown* GetSite() const { return m_pSite; }
    DWORD GetWizardData() const { return m_wizardData; }
    T* GetPageWindow() const { return m_pPage; }

private:
    // The page window's answer; E_FAIL before CreatePage made one.
    template <class Member> HRESULT Forward(Member member) {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return m_pPage ? (m_pPage->*member)() : E_FAIL;
    }
    void DeletePageWindow() {
        T* page = m_pPage;
        m_pPage = nullptr;
        delete page;
    }

    DWORD m_wizardData = 0;
    CComPtr<IUnknown> m_pSite;
    T* m_pPage = nullptr;
};
