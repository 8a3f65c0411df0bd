// The configuration expert through which a provider takes part in Ombrio's whole-configuration
// export and import, and the export package Ombrio hands it.
#pragma once

#include <obcommon.h>
#include <obs.h>

#include <cstddef>

// The expert's own description (56 bytes).
struct OBEXPERTINFO {
    ULONG cbSize;
    BSTR bstrName;
    HICON hIcon;
    CLSID clsidExpert;
    GUID guidProvider;
    ULONG dwCapabilities;
    ULONG dwReserved1;
    ULONG dwReserved2;
};
static_assert(sizeof(OBEXPERTINFO) == 56);
static_assert(offsetof(OBEXPERTINFO, clsidExpert) == 12 && offsetof(OBEXPERTINFO, guidProvider) == 28);
static_assert(offsetof(OBEXPERTINFO, dwCapabilities) == 44);

// The description of one exported or imported object (28 bytes).
struct OBOBJECTINFO {
    ULONG cbSize;
    ULONG dwReserved1;
    ULONG dwReserved2;
    ULONG dwFlags;
    BSTR bstrName;
    HICON hIcon;
    BVIM* pParent;
};
static_assert(sizeof(OBOBJECTINFO) == 28);
static_assert(offsetof(OBOBJECTINFO, bstrName) == 16 && offsetof(OBOBJECTINFO, pParent) == 24);

// How AddObjects and CopyObjects take the objects they are given.
enum ObPackageCopyFlags : ULONG {
    OBPC_WITH_REFERENCED = 1, // with every object they reference, directly or not
};

// The package of a whole-configuration export: streams named by GUID and a configuration of its own
// that holds the exported objects.
DEFINE_GUID(IID_IobpcPackage, 0x3F92A0FE, 0x3B98, 0x4AD4, 0x82, 0xB9, 0x24, 0x60, 0xBC, 0xB2, 0x8F, 0xB5);
MIDL_INTERFACE("3F92A0FE-3B98-4AD4-82B9-2460BCB28FB5")
IobpcPackage : public IUnknown {
    // A new, empty stream of that name (replacing one of the same name).
    STDMETHOD(CreateStream)(GUID name, IStream * *stream) PURE;
    // The stream of that name from its start; STG_E_FILENOTFOUND when the package has none.
    STDMETHOD(OpenStream)(GUID name, IStream * *stream) PURE;
    // Copies the objects (null entries are skipped) into the package's configuration. References
    // held in the `excludedCount` attributes listed are not followed, and those lists keep only
    // objects that the package holds. Adds nothing on a failure.
    STDMETHOD(AddObjects)
    (ULONG count, IobsObject * *objects, ULONG flags, ULONG excludedCount, const ULONG* excludedAttributes)
        PURE;
    STDMETHOD(GetConfiguration)(IobsConfiguration * *configuration) PURE;
    // Copies objects of the package into the target configuration as new, uncommitted objects;
    // copies[i] receives the copy of objects[i] with a reference (null for a null entry). Creates
    // nothing on a failure.
    STDMETHOD(CopyObjects)
    (ULONG count, IobsObject * *objects, ULONG flags, IobsConfiguration * target, IobsObject * *copies) PURE;
};
__CRT_UUID_DECL(IobpcPackage, 0x3F92A0FE, 0x3B98, 0x4AD4, 0x82, 0xB9, 0x24, 0x60, 0xBC, 0xB2, 0x8F, 0xB5)

DEFINE_GUID(IID_IobpcExpert, 0x050C6D4F, 0x78B6, 0x4E03, 0x88, 0x6C, 0x1B, 0x58, 0x30, 0x61, 0xA7, 0xAE);
MIDL_INTERFACE("050C6D4F-78B6-4E03-886C-1B583061A7AE")
IobpcExpert : public IUnknown {
    STDMETHOD(Reserved3)() PURE;
    STDMETHOD(GetExpertInfo)(OBEXPERTINFO * info) PURE;
    STDMETHOD(Reserved5)(DWORD_PTR a) PURE;
    STDMETHOD(GetExportSet)(BVIM * *records, ULONG * count) PURE;
    STDMETHOD(GetExportObjectInfo)(BVIM * record, OBOBJECTINFO * info) PURE;
    STDMETHOD(Export)(BVIM * records, ULONG count, IobpcPackage * package, DWORD_PTR a, DWORD_PTR b) PURE;
    STDMETHOD(Reserved9)(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d, DWORD_PTR e, DWORD_PTR f) PURE;
    STDMETHOD(DetachConfiguration)() PURE;
    STDMETHOD(BeginImport)(IobpcPackage * package, DWORD_PTR a, DWORD * value) PURE;
    STDMETHOD(EnumerateExportable)(BVIM * *records, ULONG * count) PURE;
    STDMETHOD(GetImportObjectInfo)(BVIM * record, OBOBJECTINFO * info) PURE;
    STDMETHOD(Reserved14)(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d) PURE;
    STDMETHOD(Import)(BVIM * records, ULONG count, DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d) PURE;
    STDMETHOD(CommitImport)(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) PURE;
    STDMETHOD(Reserved17)(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d, DWORD_PTR e, DWORD_PTR f) PURE;
    STDMETHOD(RevertImport)(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) PURE;
    STDMETHOD(EndImport)() PURE;
};
__CRT_UUID_DECL(IobpcExpert, 0x050C6D4F, 0x78B6, 0x4E03, 0x88, 0x6C, 0x1B, 0x58, 0x30, 0x61, 0xA7, 0xAE)

DEFINE_GUID(IID_IobpcExpert2, 0x4E3EAB00, 0xEA1D, 0x11D7, 0x95, 0xED, 0x00, 0x07, 0x95, 0xB9, 0x84, 0x3F);
MIDL_INTERFACE("4E3EAB00-EA1D-11D7-95ED-000795B9843F")
IobpcExpert2 : public IobpcExpert {
    STDMETHOD(Reserved20)() PURE;
    STDMETHOD(AttachConfiguration)(LPCWSTR systemName, DWORD_PTR a) PURE;
    STDMETHOD(BeginImport2)(IobpcPackage * package, DWORD_PTR a, DWORD * value) PURE;
    STDMETHOD(Reserved23)() PURE;
    STDMETHOD(AttachConfiguration2)(LPCWSTR systemName, DWORD_PTR a) PURE;
};
__CRT_UUID_DECL(IobpcExpert2, 0x4E3EAB00, 0xEA1D, 0x11D7, 0x95, 0xED, 0x00, 0x07, 0x95, 0xB9, 0x84, 0x3F)
