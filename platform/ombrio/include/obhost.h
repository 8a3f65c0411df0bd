// The host site and host interface that Ombrio hands the provider, and the host's second object.
#pragma once

#include <obcommand.h>
#include <obcommon.h>
#include <obs.h>

// Declares the calls a provider can make back into Ombrio; there is no executable code here, only
// vtable layouts. The site and the host reach the module as plain IUnknown pointers through
// IobProvider::Initialize, and the node-editing object arrives separately through
// IobProvider2::SetSecondHostObject. Calls name their target by a GUID, a BVIM record, a stored
// object or a window. The order of the declarations is the binary contract, so the fillers between
// the named methods matter as much as the methods themselves.
DEFINE_GUID(IID_IobProviderSite, 0x324CA316, 0x40BF, 0x4E06, 0xB0, 0x1E, 0x81, 0xDB, 0x40, 0xDC, 0x5C, 0xE7);
// The filler numbers are vtable positions counted from 0, with IUnknown holding 0 to 2.
// CompleteRecord follows the fillers 29 to 34 and so sits at position 35, byte 140 with 4-byte
// pointers. Removing or adding one line above it would send the call to a different method.
MIDL_INTERFACE("324CA316-40BF-4E06-B01E-81DB40DC5CE7")
IobProviderSite : public IUnknown {
    OB_RESERVED(3)
    OB_RESERVED(4)
    OB_RESERVED(5)
    STDMETHOD(GetItemOfObject)(GUID objectId, IUnknown * *item) PURE;
    OB_RESERVED(7)
    OB_RESERVED(8)
    OB_RESERVED(9)
    OB_RESERVED(10)
    OB_RESERVED(11)
    OB_RESERVED(12)
    OB_RESERVED(13)
    OB_RESERVED(14)
    OB_RESERVED(15)
    OB_RESERVED(16)
    OB_RESERVED(17)
    OB_RESERVED(18)
    OB_RESERVED(19)
    OB_RESERVED(20)
    OB_RESERVED(21)
    OB_RESERVED(22)
    OB_RESERVED(23)
    OB_RESERVED(24)
    OB_RESERVED(25)
    OB_RESERVED(26)
    STDMETHOD(GetItemOfStoredObject)(IobsObject * object, IUnknown * *item) PURE;
    STDMETHOD(GetStoredObject)(GUID objectId, IobsObject * *object) PURE;
    OB_RESERVED(29)
    OB_RESERVED(30)
    OB_RESERVED(31)
    OB_RESERVED(32)
    OB_RESERVED(33)
    OB_RESERVED(34)
    STDMETHOD(CompleteRecord)(BVIM * record, IUnknown * *object) PURE;
    OB_RESERVED(36)
    OB_RESERVED(37)
    OB_RESERVED(38)
    STDMETHOD(MakeRecord)(BVIM * record) PURE;
};
// The same id is spelled in DEFINE_GUID, MIDL_INTERFACE and here; the compiler does not compare
// them, so change all three together.
__CRT_UUID_DECL(IobProviderSite, 0x324CA316, 0x40BF, 0x4E06, 0xB0, 0x1E, 0x81, 0xDB, 0x40, 0xDC, 0x5C, 0xE7)

DEFINE_GUID(IID_IobHost, 0xEC070E2E, 0x3305, 0x457E, 0xB4, 0xEC, 0xB6, 0x8D, 0x52, 0x63, 0xD5, 0xDC);
// Some operations exist once per way of naming the target: BeginRename (position 14) takes an id
// and BeginRenameByRecord (35) a record, while view messages go by window (18), id (19) or record
// (37).
MIDL_INTERFACE("EC070E2E-3305-457E-B4EC-B68D5263D5DC")
IobHost : public IUnknown {
    STDMETHOD(RefreshNode)(GUID objectId, ULONG what, DWORD_PTR a, DWORD_PTR b) PURE;
    STDMETHOD(NotifyCommandState)(GUID objectId, OBCOMMANDKEY commandKey, ULONG state) PURE;
    OB_RESERVED(5)
    OB_RESERVED(6)
    OB_RESERVED(7)
    OB_RESERVED(8)
    OB_RESERVED(9)
    OB_RESERVED(10)
    OB_RESERVED(11)
    OB_RESERVED(12)
    OB_RESERVED(13)
    STDMETHOD(BeginRename)(GUID objectId) PURE;
    OB_RESERVED(15)
    OB_RESERVED(16)
    OB_RESERVED(17)
    STDMETHOD(SendViewMessageByWindow)(HWND page, UINT message, WPARAM wParam, LPARAM lParam) PURE;
    STDMETHOD(SendViewMessageById)(GUID objectId, UINT message, WPARAM wParam, LPARAM lParam) PURE;
    OB_RESERVED(20)
    STDMETHOD(ListItems)(GUID * *items, ULONG * count) PURE;
    OB_RESERVED(22)
    OB_RESERVED(23)
    OB_RESERVED(24)
    OB_RESERVED(25)
    OB_RESERVED(26)
    OB_RESERVED(27)
    OB_RESERVED(28)
    OB_RESERVED(29)
    OB_RESERVED(30)
    OB_RESERVED(31)
    OB_RESERVED(32)
    STDMETHOD(NotifyItem)(BVIM * record, ULONG code, DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) PURE;
    OB_RESERVED(34)
    STDMETHOD(BeginRenameByRecord)(BVIM * record) PURE;
    OB_RESERVED(36)
    STDMETHOD(SendViewMessageByRecord)(BVIM * record, UINT message, WPARAM wParam, LPARAM lParam) PURE;
    OB_RESERVED(38)
    OB_RESERVED(39)
    OB_RESERVED(40)
    OB_RESERVED(41)
    OB_RESERVED(42)
    OB_RESERVED(43)
    OB_RESERVED(44)
    OB_RESERVED(45)
    // The address of the interface pointer a fill request came on; answers the view's window there.
    STDMETHOD(EnsureViewWindow)(void* viewSlot) PURE;
};
__CRT_UUID_DECL(IobHost, 0xEC070E2E, 0x3305, 0x457E, 0xB4, 0xEC, 0xB6, 0x8D, 0x52, 0x63, 0xD5, 0xDC)

// The second host object of IobProvider2::SetSecondHostObject: it edits the tree's nodes.
struct IobHostNodes : public IUnknown {
    // Positions 3 to 8 are held so that RemoveNode lands at 9. No interface id is declared for
    // this type, so __uuidof cannot supply one for a QueryInterface.
    OB_RESERVED(3)
    OB_RESERVED(4)
    OB_RESERVED(5)
    OB_RESERVED(6)
    OB_RESERVED(7)
    OB_RESERVED(8)
    STDMETHOD(RemoveNode)(BVIM* record) PURE;
};
