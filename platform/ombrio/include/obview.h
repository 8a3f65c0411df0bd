// Ombrio's item views: the property pages Ombrio shows for the selected item. Each view is a COM object
// that tells Ombrio its identity, name and image, makes the page's window on request and passes the
// page's notifications on; its commands, menus and toolbar come through the command interfaces.
#pragma once

#include <windows.h>
#include <obcommon.h>

#include <cstddef>

// The identity of a view: the view GUID and a word.
struct OBVIEWID {
    GUID guidView;
    ULONG ulWord;
};
static_assert(sizeof(OBVIEWID) == 20);
static_assert(offsetof(OBVIEWID, ulWord) == 16);

// The kind of view Ombrio shows as a property page of the selected item.
#define OBVIEW_PROPERTYPAGE 0x2

// Both interface ids name the same entry points.
DEFINE_GUID(IID_IobItemView, 0x8529D98F, 0xD351, 0x40AD, 0xA5, 0xF0, 0xE3, 0x87, 0xCA, 0x2E, 0x80, 0xDD);
MIDL_INTERFACE("8529D98F-D351-40AD-A5F0-E387CA2E80DD")
IobItemView : public IUnknown {
    STDMETHOD(Init)(DWORD_PTR argument) PURE;
    STDMETHOD(GetViewID)(OBVIEWID * id) PURE;
    // A new BSTR the caller frees.
    STDMETHOD(GetName)(BSTR * name) PURE;
    STDMETHOD(GetFlags)(DWORD * flags) PURE;
    // A shared icon that the view keeps.
    STDMETHOD(GetImage)(HICON * image) PURE;
    // Makes the page's window as a child of `parent`; a view that has its window moves it there.
    STDMETHOD(CreateViewWindow)(HWND parent, HWND * window) PURE;
    STDMETHOD(DestroyViewWindow)() PURE;
    STDMETHOD(ViewMethodA)(DWORD_PTR a, DWORD_PTR b) PURE;
    // Ombrio's later notifications of the view, passed on to its page.
    STDMETHOD(DisplayNotifyA)() PURE;
    STDMETHOD(ActivateHelpTopic)() PURE;
    STDMETHOD(DisplayNotifyB)() PURE;
    STDMETHOD(DisplayNotifyC)() PURE;
    STDMETHOD(DisplayNotifyD)() PURE;
    STDMETHOD(DisplayNotifyE)() PURE;
};
__CRT_UUID_DECL(IobItemView, 0x8529D98F, 0xD351, 0x40AD, 0xA5, 0xF0, 0xE3, 0x87, 0xCA, 0x2E, 0x80, 0xDD)

DEFINE_GUID(IID_IobItemView2, 0x52E156C9, 0x75B6, 0x4DBD, 0x88, 0x2D, 0xAD, 0xD8, 0x8C, 0xCC, 0x0E, 0x18);
MIDL_INTERFACE("52E156C9-75B6-4DBD-882D-ADD88CCC0E18")
IobItemView2 : public IobItemView{};
__CRT_UUID_DECL(IobItemView2, 0x52E156C9, 0x75B6, 0x4DBD, 0x88, 0x2D, 0xAD, 0xD8, 0x8C, 0xCC, 0x0E, 0x18)
