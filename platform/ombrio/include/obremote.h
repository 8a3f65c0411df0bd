// Ombrio's remote systems: the connection with a remote system and its sink, the binding of items to a
// connection, the remote system itself, and the links of a host node to the objects it aggregates.
#pragma once

#include <obcommon.h>

// Kinds of the connection's state: asked of the connection, and named by its state notifications.
#define OBRM_STATE_CONNECTION  1
#define OBRM_NOTIFY_CONNECTION 4

// What a connection tells the objects registered with it. States: below 0 disconnected, 0 neither,
// 1 or more connected.
DECLARE_INTERFACE_ID(IobRemoteConnectionSink, "{45973D4A-6891-4428-B0CB-29BF5D294644}");
struct IobRemoteConnectionSink : public IUnknown {
    STDMETHOD(OnConnectionEvent)(DWORD_PTR event) PURE;
    STDMETHOD(OnStateChange)(ULONG kind, LONG state, DWORD_PTR detail) PURE;
};

// Ombrio's connection with one remote system; it keeps a reference to each registered sink.
struct IobRemoteConnection : public IUnknown {
    OB_RESERVED(3)
    OB_RESERVED(4)
    OB_RESERVED(5)
    STDMETHOD(GetConnectionState)(DWORD kind, DWORD_PTR reserved1, DWORD_PTR reserved2, LONG* state) PURE;
    OB_RESERVED(7)
    STDMETHOD(Advise)(IobRemoteConnectionSink* sink) PURE;
    STDMETHOD(Unadvise)(IobRemoteConnectionSink* sink) PURE;
};

// The remote system a connection leads to.
DECLARE_INTERFACE_ID(IobRemoteSystem, "{7C9025E9-1C92-4289-AFB0-809D8208E891}");
struct IobRemoteSystem : public IUnknown {
    // Six two-character groups with one separator between them ("00-1A-2B-3C-4D-5E").
    STDMETHOD(GetHardwareAddress)(BSTR* address) PURE;
};

// An item that follows a remote system's connection.
DECLARE_INTERFACE_ID(IobRmBindable, "{5736ADE7-EB18-4774-891A-15C50460C57E}");
struct IobRmBindable : public IUnknown {
    STDMETHOD(Bind)(IobRemoteConnection* connection) PURE;
    STDMETHOD(GetRemoteSystem)(IobRemoteSystem** system) PURE;
};

// An item that keeps the binding object Ombrio gives it for its remote system.
DECLARE_INTERFACE_ID(IobRemoteBindable, "{0EC2A7CD-6E5C-4374-9DCE-0733305A46BB}");
struct IobRemoteBindable : public IUnknown {
    STDMETHOD(SetRemoteBinding)(IUnknown* binding) PURE;
};

// Answered by the host node that aggregates an item: the node's main object and the further objects
// linked to it, each handed out with a reference.
DECLARE_INTERFACE_ID(IobItemLinks, "{5C0E8291-A080-4951-B196-E2B14687450A}");
struct IobItemLinks : public IUnknown {
    STDMETHOD(GetMainObject)(IUnknown** object) PURE;
    STDMETHOD(EnumLinkedObjects)(IEnumUnknown** objects) PURE;
};

// The control of a remote system reached through its connection.
DECLARE_INTERFACE_ID(IobRemoteSystemControl, "{A8236B5D-3A88-4E8D-B1F9-E9649CD68A0A}");
struct IobRemoteSystemControl : public IUnknown {
    // Restarts the remote system when the password is the system's; a failure when it is refused.
    STDMETHOD(Reboot)(DWORD flags, LPCWSTR password, DWORD_PTR reserved1, DWORD_PTR reserved2) PURE;
};

// Answered by the binding object Ombrio gives an item: asks the user for a remote system's password.
DECLARE_INTERFACE_ID(IobRemoteLogin, "{1FFC6F21-EEC2-46F7-8C8E-18C0F3A1BF12}");
struct IobRemoteLogin : public IUnknown {
    // The password the user gives (a BSTR the caller frees); a failure when the user gives none.
    STDMETHOD(GetPassword)(IobRemoteSystem* system, BSTR* password) PURE;
};
