// Binding items to a remote system's connection and following the connection's state.
#include "framework/remote_binding.h"

#include "framework/bvim.h"
#include "framework/provider.h"

#include <atlbase.h>

STDMETHODIMP CobRmBindable::Bind(IobRemoteConnection* connection) {
    // A bound item answers S_OK before it looks at the argument, so null is refused only while no
    // connection is kept.
    if (m_connection)
        return S_OK;
    if (!connection)
        return E_POINTER;
    m_connection = connection;

    CComObject<CobpRmBindableSink>* sink = nullptr;
    // A new CComObject has no reference yet; the assignment to m_sink below takes the first one,
    // which keeps the sink alive.
    HRESULT hr = CComObject<CobpRmBindableSink>::CreateInstance(&sink);
    if (FAILED(hr))
        return hr;
    m_sink = sink;
    m_sink->SetOwner(this);

    m_connection->Advise(m_sink);
    // Read after the sink is registered, so a change cannot fall unseen between the two calls. The
    // state goes straight into m_state, so this call runs no hook.
    m_connection->GetConnectionState(OBRM_STATE_CONNECTION, 0, 0, &m_state);
    return S_OK;
}

STDMETHODIMP CobRmBindable::GetRemoteSystem(IobRemoteSystem** system) {
    if (!system)
        return E_POINTER;
    *system = nullptr;
    if (!m_connection)
        return E_FAIL;
    // A connection without a remote system answers no system, and that is no failure.
    m_connection->QueryInterface(__uuidof(IobRemoteSystem), reinterpret_cast<void**>(system));
    return S_OK;
}

CobRmBindable::~CobRmBindable() {
    if (m_sink) {
        if (m_connection)
            m_connection->Unadvise(m_sink);
        // The connection may still hold the sink; without an owner its methods answer S_OK and
        // touch no destroyed item.
        m_sink->SetOwner(nullptr);
    }
}

HRESULT STDMETHODCALLTYPE CobRmBindable::OnConnectionEvent(DWORD_PTR) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CobRmBindable::OnStateChange(ULONG kind, LONG state, DWORD_PTR) {
    if (kind != OBRM_NOTIFY_CONNECTION || state == m_state)
        return S_OK;
    const LONG previous = m_state;
    m_state = state;
    // Negative is disconnected, 0 is neither, positive is connected. From 1 to -1 OnDisconnected
    // runs; from -1 to 0 nothing does, and from 0 to 2 OnConnected does; from 1 to 2 both
    // conditions fail. m_state is already new when a hook runs.
    if (previous >= 0 && state < 0)
        OnDisconnected();
    if (previous <= 0 && state >= 1)
        OnConnected();
    return S_OK;
}

void CobRmBindable::EnumRemoteItems(IEnumBVIM* records) {
    if (!records)
        return;
    records->Reset();
    CobProvider* provider = CobProvider::GetInstance();
    IobProviderSite* site = provider ? provider->GetSite() : nullptr;
    if (site) {
        for (;;) {
            CBVIM record;
            ULONG fetched = 0;
            if (records->Next(1, &record, &fetched) != S_OK)
                break;
            site->MakeRecord(&record);
            CComPtr<IUnknown> nodeObject;
            site->CompleteRecord(&record, &nodeObject);
            // The results of both site calls are ignored; a record that yields no object is
            // skipped and the loop goes on.
            if (nodeObject)
                BindLinkedObjects(nodeObject);
        }
    }
    records->Reset();
}

void CobRmBindable::BindLinkedObjects(IUnknown* nodeObject) {
    CComPtr<IobItemLinks> links;
    if (FAILED(nodeObject->QueryInterface(__uuidof(IobItemLinks), reinterpret_cast<void**>(&links))) ||
        !links)
        return;
    CComPtr<IUnknown> main;
    // Having no main object does not end the method, as the linked objects are bound independently
    // of it.
    if (SUCCEEDED(links->GetMainObject(&main)) && main)
        BindObject(main);
    CComPtr<IEnumUnknown> further;
    if (FAILED(links->EnumLinkedObjects(&further)) || !further)
        return;
    for (;;) {
        CComPtr<IUnknown> object;
        ULONG fetched = 0;
        if (further->Next(1, &object, &fetched) != S_OK)
            break;
        if (object)
            BindObject(object);
    }
}

void CobRmBindable::BindObject(IUnknown* object) {
    CComPtr<IobRmBindable> bindable;
    // Objects that are not bindable are passed over, and Bind ignores an item met twice.
    if (SUCCEEDED(object->QueryInterface(__uuidof(IobRmBindable), reinterpret_cast<void**>(&bindable))) &&
        bindable)
        bindable->Bind(m_connection);
}

STDMETHODIMP CobpRmBindableSink::OnConnectionEvent(DWORD_PTR event) {
    return m_owner ? m_owner->OnConnectionEvent(event) : S_OK;
}

STDMETHODIMP CobpRmBindableSink::OnStateChange(ULONG kind, LONG state, DWORD_PTR detail) {
    return m_owner ? m_owner->OnStateChange(kind, state, detail) : S_OK;
}
