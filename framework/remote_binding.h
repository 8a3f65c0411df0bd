// Binding of items to a remote system's connection: the mix-in of items that follow the connection's
// state, and the sink it registers with the connection.
#pragma once

#include <atlcom.h>
#include <obremote.h>

class CobpRmBindableSink;

class CobRmBindable : public IobRmBindable, public virtual CComObjectRootEx<CComMultiThreadModel> {
public:
    CobRmBindable() = default;
    CobRmBindable(const CobRmBindable&) = delete;
    CobRmBindable& operator=(const CobRmBindable&) = delete;

    // IobRmBindable
    // Keeps the first connection, registers a sink with it and takes its state; later connections
    // are ignored.
    STDMETHOD(Bind)(IobRemoteConnection* connection) override;
    // The connection's remote system, or null when it has none; E_FAIL before Bind.
    STDMETHOD(GetRemoteSystem)(IobRemoteSystem** system) override;

    // Unregisters the sink, then releases the sink and the connection.
    virtual ~CobRmBindable();
    virtual HRESULT STDMETHODCALLTYPE OnConnectionEvent(DWORD_PTR event);
    // Follows the connection state (notifications of kind OBRM_NOTIFY_CONNECTION) and calls the
    // hooks when the connection is lost or comes back.
    virtual HRESULT STDMETHODCALLTYPE OnStateChange(ULONG kind, LONG state, DWORD_PTR detail);
    virtual LONG GetState() { return m_state; }
    // Binds the items Ombrio keeps for the records to the same connection.
    virtual void EnumRemoteItems(IEnumBVIM* records);
    virtual void OnDisconnected() {}
    virtual void OnConnected() {}

protected:
    CComPtr<IobRemoteConnection> m_connection;
    // Declared after the connection: released before it.
    CComPtr<CobpRmBindableSink> m_sink;
    LONG m_state = 0;

private:
    void BindObject(IUnknown* object);
    void BindLinkedObjects(IUnknown* nodeObject);
};

// Registered with the connection on behalf of its owner, which it holds without a reference: the owner
// keeps the sink alive and unregisters it before it goes.
class CobpRmBindableSink : public CComObjectRootEx<CComMultiThreadModel>, public IobRemoteConnectionSink {
public:
    BEGIN_COM_MAP(CobpRmBindableSink)
    COM_INTERFACE_ENTRY(IobRemoteConnectionSink)
    END_COM_MAP()

    void SetOwner(CobRmBindable* owner) { m_owner = owner; }

    STDMETHOD(OnConnectionEvent)(DWORD_PTR event) override;
    STDMETHOD(OnStateChange)(ULONG kind, LONG state, DWORD_PTR detail) override;
    virtual ~CobpRmBindableSink() = default;

private:
    CobRmBindable* m_owner = nullptr;
};
