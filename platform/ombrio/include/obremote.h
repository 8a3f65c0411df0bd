// Ombrio's remote systems: the connection with a remote system and its sink, the binding of items to a
// connection, the remote system itself, and the links of a host node to the objects it aggregates.
#pragma once

#include <obcommon.h>

// Kinds of the connection's state: asked of the connection, and named by its state notifications.
#define OBRM_STATE_CONNECTION  1
#define OBRM_NOTIFY_CONNECTION 4

// What a connection tells the objects registered with it. States: below 0 disconnected, 0 neither,
// 1 or more connected.
DEFINE_GUID(IID_IobRemoteConnectionSink, 0x45973D4A, 0x6891, 0x4428, 0xB0, 0xCB, 0x29, 0xBF, 0x5D, 0x29, 0x46,
            0x44);
MIDL_INTERFACE("45973D4A-6891-4428-B0CB-29BF5D294644")
IobRemoteConnectionSink : public IUnknown {
    STDMETHOD(OnConnectionEvent)(DWORD_PTR event) PURE;
    STDMETHOD(OnStateChange)(ULONG kind, LONG state, DWORD_PTR detail) PURE;
};
__CRT_UUID_DECL(IobRemoteConnectionSink, 0x45973D4A, 0x6891, 0x4428, 0xB0, 0xCB, 0x29, 0xBF, 0x5D, 0x29, 0x46,
                0x44)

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
DEFINE_GUID(IID_IobRemoteSystem, 0x7C9025E9, 0x1C92, 0x4289, 0xAF, 0xB0, 0x80, 0x9D, 0x82, 0x08, 0xE8, 0x91);
MIDL_INTERFACE("7C9025E9-1C92-4289-AFB0-809D8208E891")
IobRemoteSystem : public IUnknown {
    // Six two-character groups with one separator between them ("00-1A-2B-3C-4D-5E").
    STDMETHOD(GetHardwareAddress)(BSTR * address) PURE;
};
__CRT_UUID_DECL(IobRemoteSystem, 0x7C9025E9, 0x1C92, 0x4289, 0xAF, 0xB0, 0x80, 0x9D, 0x82, 0x08, 0xE8, 0x91)

// An item that follows a remote system's connection.
DEFINE_GUID(IID_IobRmBindable, 0x5736ADE7, 0xEB18, 0x4774, 0x89, 0x1A, 0x15, 0xC5, 0x04, 0x60, 0xC5, 0x7E);
MIDL_INTERFACE("5736ADE7-EB18-4774-891A-15C50460C57E")
IobRmBindable : public IUnknown {
    STDMETHOD(Bind)(IobRemoteConnection * connection) PURE;
    STDMETHOD(GetRemoteSystem)(IobRemoteSystem * *system) PURE;
};
__CRT_UUID_DECL(IobRmBindable, 0x5736ADE7, 0xEB18, 0x4774, 0x89, 0x1A, 0x15, 0xC5, 0x04, 0x60, 0xC5, 0x7E)

// An item that keeps the binding object Ombrio gives it for its remote system.
DEFINE_GUID(IID_IobRemoteBindable, 0x0EC2A7CD, 0x6E5C, 0x4374, 0x9D, 0xCE, 0x07, 0x33, 0x30, 0x5A, 0x46,
            0xBB);
MIDL_INTERFACE("0EC2A7CD-6E5C-4374-9DCE-0733305A46BB")
IobRemoteBindable : public IUnknown {
    STDMETHOD(SetRemoteBinding)(IUnknown * binding) PURE;
};
__CRT_UUID_DECL(IobRemoteBindable, 0x0EC2A7CD, 0x6E5C, 0x4374, 0x9D, 0xCE, 0x07, 0x33, 0x30, 0x5A, 0x46, 0xBB)

// Answered by the host node that aggregates an item: the node's main object and the further objects
// linked to it, each handed out with a reference.
DEFINE_GUID(IID_IobItemLinks, 0x5C0E8291, 0xA080, 0x4951, 0xB1, 0x96, 0xE2, 0xB1, 0x46, 0x87, 0x45, 0x0A);
MIDL_INTERFACE("5C0E8291-A080-4951-B196-E2B14687450A")
IobItemLinks : public IUnknown {
    STDMETHOD(GetMainObject)(IUnknown * *object) PURE;
    STDMETHOD(EnumLinkedObjects)(IEnumUnknown * *objects) PURE;
};
__CRT_UUID_DECL(IobItemLinks, 0x5C0E8291, 0xA080, 0x4951, 0xB1, 0x96, 0xE2, 0xB1, 0x46, 0x87, 0x45, 0x0A)
