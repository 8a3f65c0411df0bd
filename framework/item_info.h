// Item-info objects: one row of the item-type registry each. A row decides whether it serves an item
// record and, if so, creates the item as an aggregatable object, binds it to the record and its stored
// object, initialises it and enters it into the maps of live items.
#pragma once

#include "framework/item.h"
#include "framework/item_registration.h"
#include "framework/live_items.h"
#include "framework/provider.h"
#include "utility/hresult_error.h"

#include <afxwin.h>
#include <atlbase.h>
#include <atlcom.h>

#include <string>

// Gives a newly created item its record; classes that are no CobItemUI add an overload of their own.
inline void obSetItemRecord(CobItemUI* item, const BVIM* record) {
    item->SetBoundMoniker(record);
}

// Machine-name rule bits of a row.
enum : DWORD {
    obMachineMustEqual = 0x1,  // the record's machine name equals the row's (none: the local system)
    obMachineMustDiffer = 0x2, // the record's machine name differs from the row's non-empty one
};

template <class P> class CobpBindableItemInfo {
public:
    typedef bool (P::*MemberFilter)(const BVIM* record, IUnknown* parent);

    CobpBindableItemInfo(ULONG primary, const GUID& requiredInterface, const GUID& owner, LPCWSTR machineName,
                         MemberFilter filter)
        : m_primary(primary), m_requiredInterface(requiredInterface),
          m_machineName(machineName ? machineName : L""), m_owner(owner), m_filter(filter) {}
    virtual ~CobpBindableItemInfo() = default;
    CobpBindableItemInfo(const CobpBindableItemInfo&) = delete;
    CobpBindableItemInfo& operator=(const CobpBindableItemInfo&) = delete;

    // May the row serve a record without an item type GUID.
    virtual bool IsWildcardMatch(const BVIM*) { return false; }
    // S_OK: created; S_FALSE: the row does not serve the record (*out untouched); E_FAIL: the item could
    // not be created or initialised (*out null).
    virtual HRESULT Create(const BVIM* record, IUnknown* parent, IUnknown* outer, IUnknown** out,
                           P* provider) = 0;
    // Whether the row serves a further item on behalf of a parent (CreateItemUIEx).
    virtual bool CanCreate(const BVIM* record, IUnknown* parent, P* provider) {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        if (static_cast<BYTE>(m_primary) != 0 || !Filter(record, parent, provider))
            return false;
        if (m_requiredInterface == GUID_NULL)
            return true;
        if (!parent)
            return false;
        CComPtr<IUnknown> answer;
        return SUCCEEDED(parent->QueryInterface(m_requiredInterface, reinterpret_cast<void**>(&answer))) &&
               answer;
    }
    virtual bool Filter(const BVIM* record, IUnknown* parent, P* provider) {
        if (m_filter && !(provider && (provider->*m_filter)(record, parent)))
            return false;
        const bool recordHasName = SysStringLen(record->bstrMachine) != 0;
        if (!m_machineName.empty()) {
            const bool equal = recordHasName && m_machineName == record->bstrMachine;
            if ((equal && (m_machineRule & obMachineMustDiffer)) ||
                (!equal && (m_machineRule & obMachineMustEqual)))
                return false;
        } else if (recordHasName && (m_machineRule & obMachineMustEqual)) {
            return false;
        }
        return m_owner == GUID_NULL || m_owner == record->guidObject;
    }

    ULONG m_primary;
    GUID m_requiredInterface;
    std::wstring m_machineName;
    DWORD m_machineRule = 0;
    GUID m_owner;
    MemberFilter m_filter;
};

// Rows that create an object of class T.
template <class T, class P> class CobpBindableItemInfoT : public CobpBindableItemInfo<P> {
public:
    using CobpBindableItemInfo<P>::CobpBindableItemInfo;

    HRESULT Create(const BVIM* record, IUnknown* parent, IUnknown* outer, IUnknown** out,
                   P* provider) override {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        if (!this->Filter(record, parent, provider))
            return S_FALSE;
        CComPtr<IUnknown> created;
        try {
            CComPolyObject<T>* object = nullptr;
            HRESULT hr = CComPolyObject<T>::CreateInstance(outer, &object);
            if (FAILED(hr) || !object)
                throw CHResultError(FAILED(hr) ? hr : E_FAIL);
            // Held from here on: a failure below releases the new object.
            const CComPtr<CComPolyObject<T>> held(object);
            hr = held->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&created));
            if (FAILED(hr) || !created)
                throw CHResultError(FAILED(hr) ? hr : E_FAIL);
            *out = created;
            obSetItemRecord(&object->m_contained, record);
            if (!Attach(record, parent, &object->m_contained)) {
                *out = nullptr;
                return E_FAIL;
            }
            *out = created.Detach();
            return S_OK;
        } catch (...) {
            *out = nullptr;
            return E_FAIL;
        }
    }

    virtual bool Attach(const BVIM*, IUnknown*, T*) { return true; }
};

// Rows that create a CobItemUI item, optionally bound to the stored object of the record.
template <class T, class P> class CobpItemUIInfoT : public CobpBindableItemInfoT<T, P> {
public:
    using CobpBindableItemInfoT<T, P>::CobpBindableItemInfoT;

    bool Attach(const BVIM* record, IUnknown* parent, T* item) override {
        CComPtr<IobsObject> object;
        CComPtr<IobsConfiguration> configuration;
        if (m_bindStoredObject && !FetchStoredObject(record->guidObject, object, configuration))
            return false;
        CobItemUI* part = item;
        part->SetBoundObject(parent);
        HRESULT hr = part->Initialize(&record->guidObject, object, configuration, CobProvider::GetHost(),
                                      CobProvider::GetInstance());
        object.Release();
        configuration.Release();
        if (FAILED(hr))
            return false;
        obEnterLiveItem(*record, static_cast<IobItemUI3*>(part), parent == nullptr);
        return true;
    }

    bool m_bindStoredObject = false;

private:
    // Only whether the site hands out an object counts; a missing configuration is no failure.
    static bool FetchStoredObject(const GUID& id, CComPtr<IobsObject>& object,
                                  CComPtr<IobsConfiguration>& configuration) {
        CobProvider* provider = CobProvider::GetInstance();
        IobProviderSite* site = provider ? provider->GetSite() : nullptr;
        if (site)
            site->GetStoredObject(id, &object);
        if (!object)
            return false;
        CComPtr<IobsConfiguration> owning;
        object->GetConfiguration(&owning);
        if (owning)
            owning->QueryInterface(IID_IobsConfiguration, reinterpret_cast<void**>(&configuration));
        return true;
    }
};

// The row of the provider's own node: it hands out the provider object itself, never aggregated.
template <class P> class CobpBindableProviderInfoT : public CobpBindableItemInfo<P> {
public:
    using CobpBindableItemInfo<P>::CobpBindableItemInfo;

    HRESULT Create(const BVIM* record, IUnknown* parent, IUnknown*, IUnknown** out, P* provider) override {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        if (!this->Filter(record, parent, provider))
            return S_FALSE;
        *out = nullptr;
        if (!provider || FAILED(provider->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(out))) ||
            !*out) {
            *out = nullptr;
            return E_FAIL;
        }
        return S_OK;
    }
};
