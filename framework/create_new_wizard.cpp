/*
 * Gathers the entries of one category by running the hook matched to it and then the general hook,
 * and hands the converted list out in a CoTaskMemAlloc array. Begin, CreateObject and Cancel fail
 * here until a derived wizard overrides them; BeginByPointer, Finish and CancelWith go through
 * those same virtual calls, so one override serves both forms. The bound record is the wizard's
 * own copy: SetMoniker replaces it and GetMoniker copies it out.
 */
#include "framework/create_new_wizard.h"
#include "utility/guid_text.h"

#include "framework/create_new_category.h"
#include "framework/provider.h"
#include "framework/resource_loading.h"
#include "utility/hresult_error.h"

#include <new>

namespace {

using CategoryHook = HRESULT (CobCreateNewWizard::*)(std::vector<CreateNewEntry>*);

// Pairs a category with the virtual hook that serves it. A call through the member pointer still
// reaches a derived wizard's override.
struct Category {
    GUID id;
    CategoryHook hook;
};

// The categories in the order they are tested.
const Category kCategories[] = {
    {kMotionDevicesCategory, &CobCreateNewWizard::CategoryHook1},
    {GuidFromText("{2914C7E3-7E51-4857-8CC0-A6064B406F76}"), &CobCreateNewWizard::CategoryHook2},
    {GuidFromText("{2CFE91F2-EF48-4DF5-AE8F-E02980C1CFE3}"), &CobCreateNewWizard::CategoryHook3},
    {GuidFromText("{B5DBFF19-0C7F-43D3-BF59-E999FA12A94C}"), &CobCreateNewWizard::CategoryHook4},
    {GuidFromText("{DB0B6DC6-4B48-4DA2-9E8A-845585DE4BBE}"), &CobCreateNewWizard::CategoryHook5},
    {GuidFromText("{8524F712-EF06-44CC-84CD-D7176E5EC872}"), &CobCreateNewWizard::CategoryHook6},
    {GuidFromText("{0BECF518-F440-4C18-9306-307C9DC28DD5}"), &CobCreateNewWizard::CategoryHook7},
};

// The ANSI text as a BSTR; an empty text gives an empty BSTR.
BSTR AnsiText(const std::string& text) {
    // With an explicit size the answer leaves out the terminator: "Move" gives 4, and
    // SysAllocStringLen adds the terminator itself.
    const int length =
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    BSTR converted = SysAllocStringLen(nullptr, static_cast<UINT>(length));
    // A length of 0 leaves nothing to convert, and the BSTR is already terminated.
    if (converted && length > 0)
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), converted, length);
    return converted;
}

// Text and icon each come from one of two sources. A textId of 0 selects the entry's own text and
// an iconId of -1 its own icon handle; other values are resource ids to load.
OBCREATENEWENTRY ConvertEntry(const CreateNewEntry& entry) {
    CobProvider* provider = CobProvider::GetInstance();
    OBCREATENEWENTRY converted{};
    if (entry.textId != 0)
        obLoadItemString(provider, static_cast<LONG>(entry.textId), &converted.bstrName);
    else
        converted.bstrName = AnsiText(entry.text);
    if (entry.iconId != -1)
        obLoadItemImage(provider, entry.iconId, &converted.hIcon);
    else
        converted.hIcon = entry.icon;
    converted.guidType = entry.itemType;
    converted.guidSecond = entry.secondGuid;
    converted.dwWordA = entry.wordA;
    converted.dwFlags = entry.flags;
    return converted;
}

} // namespace

STDMETHODIMP CobCreateNewWizard::GetEntries(GUID category, ULONG* count, OBCREATENEWENTRY** entries) {
    if (!count || !entries)
        return E_POINTER;
    *count = 0;
    *entries = nullptr;
    // No exception may cross the COM boundary, so each one becomes an HRESULT. The out values were
    // cleared above and are still empty then.
    try {
        std::vector<CreateNewEntry> list;
        list.reserve(1);
        // At most one hook runs. An unknown category runs none but still reaches
        // AddCreateNewEntries.
        for (const Category& known : kCategories)
            if (known.id == category) {
                (this->*known.hook)(&list);
                break;
            }
        AddCreateNewEntries(&list, category);
        if (list.empty())
            return S_OK;
        auto* array = static_cast<OBCREATENEWENTRY*>(CoTaskMemAlloc(list.size() * sizeof(OBCREATENEWENTRY)));
        if (!array)
            return E_OUTOFMEMORY;
        // The out values are set only after the last entry is converted, so an exception in this
        // loop leaves the count 0 and the array null.
        for (size_t i = 0; i < list.size(); ++i)
            array[i] = ConvertEntry(list[i]);
        *count = static_cast<ULONG>(list.size());
        *entries = array;
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const CHResultError& error) {
        return error.GetHResult();
    } catch (...) {
        return E_FAIL;
    }
}

STDMETHODIMP CobCreateNewWizard::Begin(GUID, DWORD*, IobCreateNewPage**) {
    return E_FAIL;
}

// Leaves the id unwritten, which is why Finish starts from GUID_NULL.
STDMETHODIMP CobCreateNewWizard::CreateObject(DWORD_PTR, GUID*) {
    return E_FAIL;
}

STDMETHODIMP CobCreateNewWizard::Cancel(DWORD_PTR) {
    return E_FAIL;
}

STDMETHODIMP CobCreateNewWizard::BeginByPointer(DWORD_PTR, GUID* itemType, DWORD* wizardData,
                                                IobCreateNewPage** firstPage) {
    // Only the GUID is checked, because it is read here; the other pointers go to Begin as they
    // came.
    if (!itemType)
        return E_POINTER;
    return Begin(*itemType, wizardData, firstPage);
}

// The record is filled in whatever CreateObject answered: with the version above it gets GUID_NULL
// and the caller gets E_FAIL.
STDMETHODIMP CobCreateNewWizard::Finish(DWORD_PTR, DWORD_PTR, DWORD_PTR c, BVIM* record) {
    GUID created = GUID_NULL;
    const HRESULT hr = CreateObject(c, &created);
    if (record) {
        record->guidObject = created;
        CobProvider* provider = CobProvider::GetInstance();
        // Without a provider or a site the record gets the id alone.
        if (IobProviderSite* site = provider ? provider->GetSite() : nullptr)
            site->MakeRecord(record);
    }
    return hr;
}

STDMETHODIMP CobCreateNewWizard::CancelWith(DWORD_PTR, DWORD_PTR b) {
    return Cancel(b);
}

STDMETHODIMP CobCreateNewWizard::GetMoniker(BVIM* record) {
    if (!record)
        return E_POINTER;
    CBVIM::Copy(*record, m_record);
    return S_OK;
}

STDMETHODIMP CobCreateNewWizard::BindableReserved4(IUnknown** out) {
    if (out)
        *out = nullptr;
    return S_FALSE;
}

// The argument is a BVIM pointer carried as an integer; 0 becomes null and gives E_POINTER.
STDMETHODIMP CobCreateNewWizard::BindableReserved5(DWORD_PTR record) {
    return GetMoniker(reinterpret_cast<BVIM*>(record));
}

HRESULT CobCreateNewWizard::CategoryHook1(std::vector<CreateNewEntry>*) {
    return S_OK;
}

HRESULT CobCreateNewWizard::CategoryHook2(std::vector<CreateNewEntry>*) {
    return S_OK;
}

HRESULT CobCreateNewWizard::CategoryHook3(std::vector<CreateNewEntry>*) {
    return S_OK;
}

HRESULT CobCreateNewWizard::CategoryHook4(std::vector<CreateNewEntry>*) {
    return S_OK;
}

HRESULT CobCreateNewWizard::CategoryHook5(std::vector<CreateNewEntry>*) {
    return S_OK;
}

HRESULT CobCreateNewWizard::CategoryHook6(std::vector<CreateNewEntry>*) {
    return S_OK;
}

HRESULT CobCreateNewWizard::CategoryHook7(std::vector<CreateNewEntry>*) {
    return S_OK;
}

// Receives the category as well, so one override can also serve categories that the table does not
// list.
HRESULT CobCreateNewWizard::AddCreateNewEntries(std::vector<CreateNewEntry>*, GUID) {
    return S_OK;
}

void CobCreateNewWizard::SetMoniker(const BVIM* record) {
    if (record)
        CBVIM::Copy(m_record, *record);
    else
        m_record.Clear();
}
