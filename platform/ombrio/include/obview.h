// Ombrio's item views: the property pages Ombrio shows for the selected item. Each view is a COM object
// that tells Ombrio its identity, name and image, makes the page's window on request and passes the
// page's notifications on; its commands, menus and toolbar come through the command interfaces.
#pragma once

#include <windows.h>
#include <obcommon.h>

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
DECLARE_INTERFACE_ID(IobItemView, "{8529D98F-D351-40AD-A5F0-E387CA2E80DD}");
struct IobItemView : public IUnknown {
    STDMETHOD(Init)(DWORD_PTR argument) PURE;
    STDMETHOD(GetViewID)(OBVIEWID* id) PURE;
    // A new BSTR the caller frees.
    STDMETHOD(GetName)(BSTR* name) PURE;
    STDMETHOD(GetFlags)(DWORD* flags) PURE;
    // A shared icon that the view keeps.
    STDMETHOD(GetImage)(HICON* image) PURE;
    // Makes the page's window as a child of `parent`; a view that has its window moves it there.
    STDMETHOD(CreateViewWindow)(HWND parent, HWND* window) PURE;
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

DECLARE_INTERFACE_ID(IobItemView2, "{52E156C9-75B6-4DBD-882D-ADD88CCC0E18}");
struct IobItemView2 : public IobItemView {};
