// The host site and host interface that Ombrio hands the provider, the store-change observers the site
// registers, and the host's second object.
#pragma once

#include <obcommand.h>
#include <obcommon.h>
#include <obs.h>

// An observer of the store's changes, registered with the host site. Only OnChange carries news: the
// changed object and the ids of its changed attributes; the other notifications need no answer.
DEFINE_GUID(IID_IobChangeNotify, 0xEFB1B86F, 0x90EC, 0x44B1, 0x92, 0x0B, 0x1D, 0x7A, 0x29, 0xDE, 0x2B, 0x07);
MIDL_INTERFACE("EFB1B86F-90EC-44B1-920B-1D7A29DE2B07")
IobChangeNotify : public IUnknown {
    STDMETHOD(OnBeginChanges)() PURE;
    STDMETHOD(OnObjectCreated)(GUID objectId) PURE;
    STDMETHOD(OnObjectRemoved)(GUID objectId) PURE;
    STDMETHOD(OnChangesPending)() PURE;
    // `kind`: what happened to the object (OBCHANGE_*); `attributes` lists `count` attribute ids.
    STDMETHOD(OnChange)(GUID objectId, DWORD kind, ULONG count, ULONG * attributes) PURE;
    STDMETHOD(OnEndChanges)() PURE;
    STDMETHOD(OnReset)() PURE;
};
__CRT_UUID_DECL(IobChangeNotify, 0xEFB1B86F, 0x90EC, 0x44B1, 0x92, 0x0B, 0x1D, 0x7A, 0x29, 0xDE, 0x2B, 0x07)

// What happened to a changed object, and the masks of AdviseChanges: the kinds an observer hears of.
#define OBCHANGE_MODIFIED 0x1
#define OBCHANGE_CREATED  0x2
#define OBCHANGE_REMOVED  0x4

DEFINE_GUID(IID_IobProviderSite, 0x324CA316, 0x40BF, 0x4E06, 0xB0, 0x1E, 0x81, 0xDB, 0x40, 0xDC, 0x5C, 0xE7);
MIDL_INTERFACE("324CA316-40BF-4E06-B01E-81DB40DC5CE7")
IobProviderSite : public IUnknown {
    // Registers the observer (with a reference) for the changes of one object, or of every object
    // when `objectId` is the null GUID, of the kinds in `mask`.
    STDMETHOD(AdviseChanges)(IobChangeNotify * observer, GUID objectId, DWORD mask) PURE;
    // Unregisters every registration of the observer; S_FALSE when it had none.
    STDMETHOD(UnadviseChanges)(IobChangeNotify * observer) PURE;
    // The local system's configuration with a reference, or none (S_FALSE).
    STDMETHOD(GetLocalConfiguration)(IobsConfiguration * *configuration) PURE;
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
    // A stored object whose children an item is about to list.
    STDMETHOD(OfferObject)(IobsObject * object) PURE;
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
__CRT_UUID_DECL(IobProviderSite, 0x324CA316, 0x40BF, 0x4E06, 0xB0, 0x1E, 0x81, 0xDB, 0x40, 0xDC, 0x5C, 0xE7)

DEFINE_GUID(IID_IobHost, 0xEC070E2E, 0x3305, 0x457E, 0xB4, 0xEC, 0xB6, 0x8D, 0x52, 0x63, 0xD5, 0xDC);
struct DECLSPEC_UUID("EC070E2E-3305-457E-B4EC-B68D5263D5DC") DECLSPEC_NOVTABLE IobHost : public IUnknown {
    STDMETHOD(RefreshNode)(GUID objectId, ULONG what, DWORD_PTR a, DWORD_PTR b) PURE;
    STDMETHOD(NotifyCommandState)(GUID objectId, OBCOMMANDKEY commandKey, ULONG state) PURE;
    // A message box of Ombrio's; `style` is MB_ flags (0: OK), the button pressed goes to `result`
    // when one is given.
    STDMETHOD(ShowMessageBox)(LPCWSTR text, LPCWSTR caption, UINT style, int* result) PURE;
    // Shows a help topic (a help file path with its topic) for the item.
    STDMETHOD(ShowHelpTopic)(BVIM* record, LPCWSTR url, DWORD reserved) PURE;
    // The help shown when the user asks for context help on the item.
    STDMETHOD(SetContextHelp)(BVIM* record, LPCWSTR url, DWORD reserved) PURE;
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
    STDMETHOD(ListItems)(GUID** items, ULONG* count) PURE;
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
    STDMETHOD(NotifyItem)(BVIM* record, ULONG code, DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) PURE;
    OB_RESERVED(34)
    STDMETHOD(BeginRenameByRecord)(BVIM* record) PURE;
    OB_RESERVED(36)
    STDMETHOD(SendViewMessageByRecord)(BVIM* record, UINT message, WPARAM wParam, LPARAM lParam) PURE;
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
    OB_RESERVED(3)
    OB_RESERVED(4)
    OB_RESERVED(5)
    OB_RESERVED(6)
    OB_RESERVED(7)
    OB_RESERVED(8)
    STDMETHOD(RemoveNode)(BVIM* record) PURE;
};
