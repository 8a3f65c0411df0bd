/*
 * Offers virtual devices in the host's Create New dialog and keeps the one wizard run that may be
 * open. Begin builds the run and page one, and hands out the address of the run's data as a 32-bit
 * word; the pages share the selection through it. That word is good just until Finish, Cancel or
 * another Begin frees the run.
 */
#include "pages/create_new_wizard.h"

#include "core/page_messages.h"
#include "delay_load/obs_library.h"
#include "framework/create_new_category.h"
#include "framework/create_new_page.h"
#include "framework/provider.h"
#include "pages/virtual_board_pages.h"
#include "utility/guid_text.h"

#include <atlbase.h>

#include <new>

namespace {

constexpr GUID kVirtualDevices = GuidFromText("{F2F2A584-9F90-4F42-8FD6-91B19548D7F1}");
constexpr ULONG kEntryText = 530; // "Virtual Axivane Devices"
constexpr LONG kEntryIcon = 103;
constexpr ULONG kEntryWord = 1;
constexpr ULONG kEntryFlags = 4;

} // namespace

CMotionDeviceCreateNewWizard::~CMotionDeviceCreateNewWizard() = default;

HRESULT CMotionDeviceCreateNewWizard::AddCreateNewEntries(std::vector<CreateNewEntry>* entries,
                                                          GUID category) {
    CobCreateNewWizard::AddCreateNewEntries(entries, category);
    if (category == kMotionDevicesCategory) {
        CreateNewEntry entry;
        entry.textId = kEntryText;
        entry.iconId = kEntryIcon;
        entry.itemType = kVirtualDevices;
        entry.wordA = kEntryWord;
        entry.flags = kEntryFlags;
        entries->push_back(entry);
    }
    return S_OK;
}

// A second Begin replaces the run that the host neither finished nor cancelled.
STDMETHODIMP CMotionDeviceCreateNewWizard::Begin(GUID itemType, DWORD* wizardData,
                                                 IobCreateNewPage** firstPage) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // A foreign item type gets S_OK with a null page and its data word untouched, so the word's
    // pointer is checked only after the type.
    if (!firstPage)
        return E_POINTER;
    *firstPage = nullptr;
    if (itemType != kVirtualDevices)
        return S_OK;
    if (!wizardData)
        return E_POINTER;
    std::unique_ptr<Run> run(new (std::nothrow) Run{});
    if (!run)
        return E_OUTOFMEMORY;
    // The data points into its own Run. Moving the unique_ptr later leaves the Run where it is, so
    // the pointer stays valid.
    run->data = {itemType, &run->selection};
    CComObject<CobCreateNewPage<CAddMotionDeviceOne>>* page = nullptr;
    HRESULT hr = CComObject<CobCreateNewPage<CAddMotionDeviceOne>>::CreateInstance(&page);
    if (FAILED(hr) || !page)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    // CreateInstance returns the object with a count of zero. This reference frees it on a failed
    // exit; QueryInterface adds the host's own.
    const CComPtr<CComObject<CobCreateNewPage<CAddMotionDeviceOne>>> held(page);
    hr = held.QueryInterface(firstPage);
    if (FAILED(hr))
        return hr;
    // Stored last, so a Begin that fails leaves an open run as it was.
    m_pRun = std::move(run);
    *wizardData = WizardDataWord(&m_pRun->data);
    return S_OK;
}

// The run ends whatever the store answers: the host starts a new one for another try.
STDMETHODIMP CMotionDeviceCreateNewWizard::Finish(DWORD_PTR, DWORD_PTR, DWORD_PTR, BVIM* record) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWaitCursor wait;
    CComPtr<IobsConfiguration> configuration;
    // The store is opened merely to learn whether it can be reached, and let go at once.
    const HRESULT hr = obsGetConfiguration(record ? record->bstrMachine : nullptr, 0, &configuration);
    configuration.Release();
    IobHost* host = CobProvider::GetHost();
    EndRun();
    if (FAILED(hr)) {
        if (host)
            host->ShowMessageBox(L"Could not connect to storage, failed to create new object",
                                 L"Create New Failed", 0, nullptr);
        return hr;
    }
    if (host)
        host->NotifyItem(record, kNotifyViewsChanged, 0, 0, 0);
    return S_OK;
}

STDMETHODIMP CMotionDeviceCreateNewWizard::Cancel(DWORD_PTR) {
    EndRun();
    return E_NOTIMPL;
}
