// The interfaces of Ombrio's configuration store, each method at its vtable position.
#pragma once

#include <obcommon.h>

struct IobsClass;
struct IobsConfiguration;
struct IobsQuery;
struct IobsEnumID;
struct IobsObject;

DECLARE_INTERFACE_ID(IobsClass, "{F43DF303-FF3D-11D2-BFF4-006097B78002}");
struct IobsClass : public IUnknown {
    STDMETHOD(GetID)(GUID* id) PURE;
    OB_RESERVED(4)
    OB_RESERVED(5)
    OB_RESERVED(6)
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
    OB_RESERVED(27)
    OB_RESERVED(28)
    OB_RESERVED(29)
    OB_RESERVED(30)
    OB_RESERVED(31)
    OB_RESERVED(32)
    OB_RESERVED(33)
    OB_RESERVED(34)
    OB_RESERVED(35)
    OB_RESERVED(36)
    OB_RESERVED(37)
    OB_RESERVED(38)
    OB_RESERVED(39)
    OB_RESERVED(40)
    OB_RESERVED(41)
    OB_RESERVED(42)
    OB_RESERVED(43)
    STDMETHOD(GetBaseClass)(IobsClass** base) PURE;
};

DECLARE_INTERFACE_ID(IobsObject, "{F43DF302-FF3D-11D2-BFF4-006097B78002}");
struct IobsObject : public IUnknown {
    STDMETHOD(GetID)(GUID* id) PURE;
    STDMETHOD(GetClass)(IobsClass** cls) PURE;
    OB_RESERVED(5)
    OB_RESERVED(6)
    STDMETHOD(Commit)(IUnknown** result) PURE;
    OB_RESERVED(8)
    OB_RESERVED(9)
    STDMETHOD(SetI32)(ULONG attribute, LONG value) PURE;
    STDMETHOD(SetU32)(ULONG attribute, ULONG value) PURE;
    STDMETHOD(SetF64)(ULONG attribute, double value) PURE;
    STDMETHOD(SetGuid)(ULONG attribute, GUID value) PURE;
    STDMETHOD(SetString)(ULONG attribute, LPCWSTR value) PURE;
    OB_RESERVED(15)
    STDMETHOD(SetReference)(ULONG attribute, IobsObject* target) PURE;
    OB_RESERVED(17)
    OB_RESERVED(18)
    OB_RESERVED(19)
    OB_RESERVED(20)
    OB_RESERVED(21)
    STDMETHOD(SetReferenceArray)(ULONG attribute, ULONG count, IobsObject** objects) PURE;
    STDMETHOD(GetI32)(ULONG attribute, LONG* value) PURE;
    STDMETHOD(GetU32)(ULONG attribute, ULONG* value) PURE;
    STDMETHOD(GetF64)(ULONG attribute, double* value) PURE;
    STDMETHOD(GetGuid)(ULONG attribute, GUID* value) PURE;
    STDMETHOD(GetString)(ULONG attribute, LPWSTR* value) PURE;
    OB_RESERVED(28)
    STDMETHOD(GetReference)(ULONG attribute, IobsObject** target) PURE;
    OB_RESERVED(30)
    STDMETHOD(GetU32Array)(ULONG attribute, ULONG capacity, ULONG* values, ULONG* count) PURE;
    OB_RESERVED(32)
    OB_RESERVED(33)
    OB_RESERVED(34)
    STDMETHOD(GetReferenceArray)(ULONG attribute, ULONG capacity, IobsObject** objects, ULONG* count) PURE;
    STDMETHOD(AddToReferenceArray)(ULONG attribute, IobsObject* object) PURE;
    STDMETHOD(RemoveFromReferenceArray)(ULONG attribute, IobsObject* object) PURE;
    OB_RESERVED(38)
    OB_RESERVED(39)
    OB_RESERVED(40)
    OB_RESERVED(41)
    STDMETHOD(GetConfiguration)(IobsConfiguration** configuration) PURE;
};

DECLARE_INTERFACE_ID(IobsQuery, "{3629FCC1-04B7-11D3-BFF4-006097B78002}");
struct IobsQuery : public IUnknown {
    OB_RESERVED(3)
    STDMETHOD(AddU32Term)(ULONG attribute, ULONG value) PURE;
    OB_RESERVED(5)
    STDMETHOD(AddStringTerm)(ULONG attribute, LPCWSTR value) PURE;
    STDMETHOD(AddGuidTerm)(ULONG attribute, GUID value) PURE;
};

DECLARE_INTERFACE_ID(IobsEnumID, "{F43DF307-FF3D-11D2-BFF4-006097B78002}");
struct IobsEnumID : public IUnknown {
    STDMETHOD(Next)(ULONG count, GUID* ids, ULONG* fetched) PURE;
};

DECLARE_INTERFACE_ID(IobsStorage, "{F43DF304-FF3D-11D2-BFF4-006097B78002}");
struct IobsStorage : public IUnknown {
    OB_RESERVED(3)
    OB_RESERVED(4)
    OB_RESERVED(5)
    OB_RESERVED(6)
    STDMETHOD(CreateObjectQuery)(GUID cls, ULONG flag, ULONG word, IobsQuery** query) PURE;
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
    OB_RESERVED(27)
    OB_RESERVED(28)
    OB_RESERVED(29)
    STDMETHOD(EnumObjects)(IobsQuery* query, IobsEnumID** ids) PURE;
};

DECLARE_INTERFACE_ID(IobsConfiguration, "{016A1C62-19F1-11D3-BFFD-006097B78002}");
struct IobsConfiguration : public IUnknown {
    STDMETHOD(GetMachineName)(LPWSTR* name) PURE;
    OB_RESERVED(4)
    OB_RESERVED(5)
    OB_RESERVED(6)
    STDMETHOD(CreateObjectQuery)(GUID cls, ULONG flag, ULONG word, IobsQuery** query) PURE;
    OB_RESERVED(8)
    OB_RESERVED(9)
    OB_RESERVED(10)
    OB_RESERVED(11)
    STDMETHOD(Commit)(ULONG word, IUnknown** result) PURE;
    STDMETHOD(Revert)() PURE;
    STDMETHOD(ExportToFile)(ULONG count, const GUID* objectIds, LPCWSTR path) PURE;
    OB_RESERVED(15)
    OB_RESERVED(16)
    STDMETHOD(CreateInstance)(GUID cls, ULONG flag, IobsObject** object) PURE;
    OB_RESERVED(18)
    OB_RESERVED(19)
    STDMETHOD(RemoveObject)(GUID id, IUnknown** result) PURE;
    OB_RESERVED(21)
    STDMETHOD(GetObject)(GUID id, IobsObject** object) PURE;
    OB_RESERVED(23)
    OB_RESERVED(24)
    OB_RESERVED(25)
    OB_RESERVED(26)
    OB_RESERVED(27)
    OB_RESERVED(28)
    OB_RESERVED(29)
    STDMETHOD(EnumObjects)(IobsQuery* query, IobsEnumID** ids) PURE;
};
