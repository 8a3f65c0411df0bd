// Ombrio's "Create New" wizards: a provider's wizard lists what can be created per category and runs
// pages for the chosen entry.
#pragma once

#include <windows.h>
#include <obcommon.h>

#include <cstddef>

// One entry of a category's list, as Ombrio receives it: 52 bytes each, back to back in task memory
// that Ombrio frees with the names.
struct OBCREATENEWENTRY {
    BSTR bstrName;
    HICON hIcon;
    DWORD dwReserved;
    GUID guidType; // what the entry creates
    GUID guidSecond;
    DWORD dwWordA;
    DWORD dwFlags;
};
static_assert(sizeof(OBCREATENEWENTRY) == 52);
static_assert(offsetof(OBCREATENEWENTRY, hIcon) == 4 && offsetof(OBCREATENEWENTRY, dwReserved) == 8);
static_assert(offsetof(OBCREATENEWENTRY, guidType) == 12 && offsetof(OBCREATENEWENTRY, guidSecond) == 28);
static_assert(offsetof(OBCREATENEWENTRY, dwWordA) == 44 && offsetof(OBCREATENEWENTRY, dwFlags) == 48);

// One page of a running wizard. The wizard data is the value that the wizard's Begin answered; every
// page of the run receives it.
DEFINE_GUID(IID_IobCreateNewPage, 0xC17CD1E0, 0x6BA7, 0x11D3, 0x9E, 0x8F, 0x00, 0x60, 0x97, 0xB7, 0x7F, 0xC1);
MIDL_INTERFACE("C17CD1E0-6BA7-11D3-9E8F-006097B77FC1")
IobCreateNewPage : public IUnknown {
    // Ombrio's page site; null lets the old one go.
    STDMETHOD(SetSite)(IUnknown * site) PURE;
    STDMETHOD(SetWizardData)(DWORD data) PURE;
    STDMETHOD(CreatePage)(HWND parent, HWND * window) PURE;
    STDMETHOD(OnActivate)() PURE;
    STDMETHOD(PageNotify1)() PURE;
    STDMETHOD(PageNotify2)() PURE;
    STDMETHOD(PageNotify3)() PURE;
    STDMETHOD(OnFinishPage)() PURE;
    STDMETHOD(StoreSelection)() PURE;
    STDMETHOD(PageNotify4)() PURE;
};
__CRT_UUID_DECL(IobCreateNewPage, 0xC17CD1E0, 0x6BA7, 0x11D3, 0x9E, 0x8F, 0x00, 0x60, 0x97, 0xB7, 0x7F, 0xC1)

DEFINE_GUID(IID_IobCreateNewWizard, 0x9D370E12, 0x5A3D, 0x11D3, 0x9E, 0x8F, 0x00, 0x60, 0x97, 0xB7, 0x7F,
            0xC1);
MIDL_INTERFACE("9D370E12-5A3D-11D3-9E8F-006097B77FC1")
IobCreateNewWizard : public IUnknown {
    // The entries of a category in task memory, or none (count 0, null array).
    STDMETHOD(GetEntries)(GUID category, ULONG * count, OBCREATENEWENTRY * *entries) PURE;
    // Starts a run for the entry of `itemType`: the run's wizard data and its first page.
    STDMETHOD(Begin)(GUID itemType, DWORD * wizardData, IobCreateNewPage * *firstPage) PURE;
    STDMETHOD(CreateObject)(DWORD_PTR argument, GUID * newObject) PURE;
    STDMETHOD(Cancel)(DWORD_PTR argument) PURE;
};
__CRT_UUID_DECL(IobCreateNewWizard, 0x9D370E12, 0x5A3D, 0x11D3, 0x9E, 0x8F, 0x00, 0x60, 0x97, 0xB7, 0x7F,
                0xC1)

DEFINE_GUID(IID_IobCreateNewWizard2, 0xFBF64F2C, 0x3A38, 0x47FC, 0x82, 0x03, 0x26, 0x5C, 0x50, 0xE2, 0xCB,
            0xB4);
MIDL_INTERFACE("FBF64F2C-3A38-47FC-8203-265C50E2CBB4")
IobCreateNewWizard2 : public IobCreateNewWizard {
    STDMETHOD(BeginByPointer)
    (DWORD_PTR argument, GUID * itemType, DWORD * wizardData, IobCreateNewPage * *firstPage) PURE;
    // Ends a run by creating the object; the record, when given, becomes the new object's record.
    STDMETHOD(Finish)(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, BVIM * record) PURE;
    STDMETHOD(CancelWith)(DWORD_PTR a, DWORD_PTR b) PURE;
};
__CRT_UUID_DECL(IobCreateNewWizard2, 0xFBF64F2C, 0x3A38, 0x47FC, 0x82, 0x03, 0x26, 0x5C, 0x50, 0xE2, 0xCB,
                0xB4)
