// The item interfaces through which Ombrio asks an item of the module for its node.
//
// The three item interfaces form one vtable: IobItemUI holds positions 3 to 32 (everything the module
// itself calls on another item: name, images, id, child records, keys, state, help, views, record and
// enumerators), IobItemUI2 adds positions 33 to 37 and IobItemUI3 positions 38 and 39, the last of them
// Unregister, which only Ombrio calls.
#pragma once

#include <obcommand.h>
#include <obcommon.h>
#include <obs.h>

// The clipboard's types; the item interface passes them through by pointer only.
typedef struct tagFORMATETC FORMATETC;
typedef struct tagSTGMEDIUM STGMEDIUM;
struct IEnumFORMATETC;

DEFINE_GUID(IID_IobItemUI, 0x068CEEA0, 0xD809, 0x11D2, 0x95, 0x4B, 0x00, 0x60, 0x97, 0xB7, 0x7F, 0xC1);
MIDL_INTERFACE("068CEEA0-D809-11D2-954B-006097B77FC1")
IobItemUI : public IUnknown {
    STDMETHOD(GetName)(BSTR * name) PURE;
    STDMETHOD(Rename)(LPCWSTR name) PURE;
    // Kinds 0 to 3: the item's icons.
    STDMETHOD(GetImage)(ULONG kind, HICON * icon) PURE;
    // The id of the stored object the item shows.
    STDMETHOD(GetID)(GUID * id) PURE;
    // Records in task memory, 52 bytes each; the caller frees them.
    STDMETHOD(CollectChildRecords)(DWORD flags, BVIM * *records, ULONG * count) PURE;
    // The first answer of the item's extension handlers for the key and value.
    STDMETHOD(QueryKeyedValue)(OBCOMMANDKEY key, DWORD value, DWORD * result) PURE;
    STDMETHOD(GetData)(FORMATETC * format, STGMEDIUM * medium) PURE;
    STDMETHOD(EnumFormatEtc)(DWORD direction, IEnumFORMATETC * *formats) PURE;
    STDMETHOD(QueryGetData)(FORMATETC * format) PURE;
    STDMETHOD(ExecCommand)(OBCOMMANDKEY key) PURE;
    STDMETHOD(FillPopupMenu)(DWORD flags, IobEntryList * list) PURE;
    STDMETHOD(FillMenu)(DWORD flags, IobEntryList * list) PURE;
    STDMETHOD(FillStatusbar)(DWORD flags, IobEntryList * list) PURE;
    STDMETHOD(FillToolbar)(DWORD flags, IobEntryList * list) PURE;
    STDMETHOD(GetState)(DWORD * state) PURE;
    STDMETHOD(SetState)(DWORD state) PURE;
    STDMETHOD(OnNotify)(ULONG code, DWORD argument) PURE;
    STDMETHOD(OnKey)(UINT message, WPARAM key, LPARAM data) PURE;
    // Kinds 0 and 1: a help text and its context id; kind 3: the module's path and its context id.
    STDMETHOD(GetHelpInfo)(ULONG kind, BSTR * text, DWORD * contextId) PURE;
    STDMETHOD(QueryItemStatus)(OBCOMMANDSTATUS * status) PURE;
    STDMETHOD(ReservedA)(DWORD_PTR argument) PURE;
    STDMETHOD(Delete)(BOOL flag) PURE;
    STDMETHOD(GetBoundObject)(IobsObject * *object) PURE;
    STDMETHOD(ReservedB)(DWORD * a, DWORD * b) PURE;
    STDMETHOD(GetDriverIdentity)(DWORD * a, DWORD * b) PURE;
    STDMETHOD(ReservedC)(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) PURE;
    // Views of a kind in task memory, each with one reference for the caller.
    STDMETHOD(GetViews)(ULONG kind, IUnknown * **views, ULONG * count) PURE;
    STDMETHOD(GetMoniker)(BVIM * record) PURE;
    STDMETHOD(EnumLinked)(IEnumBVIM * *linked) PURE;
    STDMETHOD(EnumChildren)(IEnumBVIM * *children) PURE;
};
__CRT_UUID_DECL(IobItemUI, 0x068CEEA0, 0xD809, 0x11D2, 0x95, 0x4B, 0x00, 0x60, 0x97, 0xB7, 0x7F, 0xC1)

DEFINE_GUID(IID_IobItemUI2, 0xEB0BB83E, 0xB1EC, 0x48E6, 0xB6, 0xDA, 0x4C, 0x77, 0x17, 0xDF, 0x71, 0x1E);
MIDL_INTERFACE("EB0BB83E-B1EC-48E6-B6DA-4C7717DF711E")
IobItemUI2 : public IobItemUI {
    STDMETHOD(ReservedD)(DWORD_PTR a) PURE;
    STDMETHOD(ReservedE)(DWORD_PTR a, DWORD_PTR b) PURE;
    STDMETHOD(ReservedF)(DWORD_PTR a, DWORD_PTR b) PURE;
    STDMETHOD(ReservedG)(DWORD_PTR a) PURE;
    STDMETHOD(ReservedH)(DWORD_PTR a, DWORD_PTR b) PURE;
};
__CRT_UUID_DECL(IobItemUI2, 0xEB0BB83E, 0xB1EC, 0x48E6, 0xB6, 0xDA, 0x4C, 0x77, 0x17, 0xDF, 0x71, 0x1E)

DEFINE_GUID(IID_IobItemUI3, 0xB62F77EA, 0xFB68, 0x4E99, 0x9F, 0x8C, 0x64, 0xA0, 0x7A, 0xC2, 0x0C, 0x53);
MIDL_INTERFACE("B62F77EA-FB68-4E99-9F8C-64A07AC20C53")
IobItemUI3 : public IobItemUI2 {
    STDMETHOD(ReservedI)(DWORD * out) PURE;
    // The item leaves the module's maps of live items.
    STDMETHOD(Unregister)() PURE;
};
__CRT_UUID_DECL(IobItemUI3, 0xB62F77EA, 0xFB68, 0x4E99, 0x9F, 0x8C, 0x64, 0xA0, 0x7A, 0xC2, 0x0C, 0x53)

DEFINE_GUID(IID_IobBindable, 0xD90E2BD6, 0x3EF6, 0x463C, 0xA7, 0x83, 0x5B, 0xC3, 0x07, 0xB7, 0xA4, 0xF6);
MIDL_INTERFACE("D90E2BD6-3EF6-463C-A783-5BC307B7A4F6")
IobBindable : public IUnknown {
    STDMETHOD(GetMoniker)(BVIM * record) PURE;
    STDMETHOD(BindableReserved4)(IUnknown * *out) PURE;
    STDMETHOD(BindableReserved5)(DWORD_PTR argument) PURE;
    STDMETHOD(BindableReserved6)() PURE;
};
__CRT_UUID_DECL(IobBindable, 0xD90E2BD6, 0x3EF6, 0x463C, 0xA7, 0x83, 0x5B, 0xC3, 0x07, 0xB7, 0xA4, 0xF6)

DEFINE_GUID(IID_IobPersistableItem, 0x3A95B318, 0x2FE2, 0x44B3, 0xAF, 0x29, 0x9F, 0xDE, 0x04, 0x2F, 0x89,
            0xE6);
MIDL_INTERFACE("3A95B318-2FE2-44B3-AF29-9FDE042F89E6")
IobPersistableItem : public IUnknown {
    STDMETHOD(PersistReserved3)() PURE;
    STDMETHOD(PersistReserved4)() PURE;
};
__CRT_UUID_DECL(IobPersistableItem, 0x3A95B318, 0x2FE2, 0x44B3, 0xAF, 0x29, 0x9F, 0xDE, 0x04, 0x2F, 0x89,
                0xE6)

DEFINE_GUID(IID_IobPersistableItem2, 0x009B8C2B, 0xB205, 0x423D, 0xB3, 0x48, 0xBE, 0x5D, 0xEB, 0xD7, 0x21,
            0x74);
MIDL_INTERFACE("009B8C2B-B205-423D-B348-BE5DEBD72174")
IobPersistableItem2 : public IobPersistableItem {
    STDMETHOD(PersistReserved5)() PURE;
    STDMETHOD(PersistReserved6)() PURE;
};
__CRT_UUID_DECL(IobPersistableItem2, 0x009B8C2B, 0xB205, 0x423D, 0xB3, 0x48, 0xBE, 0x5D, 0xEB, 0xD7, 0x21,
                0x74)
