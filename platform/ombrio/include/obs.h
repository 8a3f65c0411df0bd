// The interfaces of Ombrio's configuration store, each method at its vtable position.
#pragma once

#include <obcommon.h>

struct IobsAttributeDefinition;
struct IobsClass;
struct IobsConfiguration;
struct IobsQuery;
struct IobsEnumID;
struct IobsObject;

// The value-type codes of attribute definitions (IobsAttributeDefinition::GetType).
enum ObsAttributeTypeCode : ULONG {
    OBS_TYPE_NONE = 0,
    OBS_TYPE_I32 = 1,
    OBS_TYPE_U32 = 2,
    OBS_TYPE_F64 = 3,
    OBS_TYPE_STRING = 4,
    OBS_TYPE_REFERENCE = 5,
    OBS_TYPE_GUID = 6,
    OBS_TYPE_U32_ARRAY = 9,
    OBS_TYPE_REFERENCE_ARRAY = 12,
};

// The definition of one attribute of a class.
DEFINE_GUID(IID_IobsAttributeDefinition, 0xA670B0B3, 0xF5FB, 0x486C, 0x87, 0xA4, 0x8D, 0x04, 0xC4, 0x31, 0xA4,
            0x92);
MIDL_INTERFACE("A670B0B3-F5FB-486C-87A4-8D04C431A492")
IobsAttributeDefinition : public IUnknown {
    OB_RESERVED(3)
    OB_RESERVED(4)
    STDMETHOD(GetType)(ULONG * typeCode) PURE;
};
__CRT_UUID_DECL(IobsAttributeDefinition, 0xA670B0B3, 0xF5FB, 0x486C, 0x87, 0xA4, 0x8D, 0x04, 0xC4, 0x31, 0xA4,
                0x92)

DEFINE_GUID(IID_IobsClass, 0xF43DF303, 0xFF3D, 0x11D2, 0xBF, 0xF4, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02);
MIDL_INTERFACE("F43DF303-FF3D-11D2-BFF4-006097B78002")
IobsClass : public IUnknown {
    STDMETHOD(GetID)(GUID * id) PURE;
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
    // S_FALSE and no class for a class without a base.
    STDMETHOD(GetBaseClass)(IobsClass * *base) PURE;
    // The definition of an attribute that the class or one of its bases declares.
    STDMETHOD(GetAttributeDefinition)(ULONG attribute, IobsAttributeDefinition * *definition) PURE;
};
__CRT_UUID_DECL(IobsClass, 0xF43DF303, 0xFF3D, 0x11D2, 0xBF, 0xF4, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02)

DEFINE_GUID(IID_IobsObject, 0xF43DF302, 0xFF3D, 0x11D2, 0xBF, 0xF4, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02);
// Attribute ids carry their value type in the high byte. A read of an attribute the object does not
// hold fails and leaves the output unchanged. Strings come back in task memory (CoTaskMemFree).
MIDL_INTERFACE("F43DF302-FF3D-11D2-BFF4-006097B78002")
IobsObject : public IUnknown {
    STDMETHOD(GetID)(GUID * id) PURE;
    STDMETHOD(GetClass)(IobsClass * *cls) PURE;
    OB_RESERVED(5)
    OB_RESERVED(6)
    // A checkpoint of the object; the configuration's Commit makes it durable.
    STDMETHOD(Commit)(IUnknown * *result) PURE;
    OB_RESERVED(8)
    OB_RESERVED(9)
    STDMETHOD(SetI32)(ULONG attribute, LONG value) PURE;
    STDMETHOD(SetU32)(ULONG attribute, ULONG value) PURE;
    STDMETHOD(SetF64)(ULONG attribute, double value) PURE;
    STDMETHOD(SetGuid)(ULONG attribute, GUID value) PURE;
    STDMETHOD(SetString)(ULONG attribute, LPCWSTR value) PURE;
    OB_RESERVED(15)
    // A null target clears the reference.
    STDMETHOD(SetReference)(ULONG attribute, IobsObject * target) PURE;
    OB_RESERVED(17)
    // Replaces the whole array; a count of 0 empties it.
    STDMETHOD(SetU32Array)(ULONG attribute, ULONG count, const ULONG* values) PURE;
    OB_RESERVED(19)
    OB_RESERVED(20)
    OB_RESERVED(21)
    // Replaces the whole list; a count of 0 with no array empties it. The caller keeps its references.
    STDMETHOD(SetReferenceArray)(ULONG attribute, ULONG count, IobsObject * *objects) PURE;
    STDMETHOD(GetI32)(ULONG attribute, LONG * value) PURE;
    STDMETHOD(GetU32)(ULONG attribute, ULONG * value) PURE;
    STDMETHOD(GetF64)(ULONG attribute, double* value) PURE;
    STDMETHOD(GetGuid)(ULONG attribute, GUID * value) PURE;
    STDMETHOD(GetString)(ULONG attribute, LPWSTR * value) PURE;
    OB_RESERVED(28)
    // S_OK and no object for an empty reference.
    STDMETHOD(GetReference)(ULONG attribute, IobsObject * *target) PURE;
    OB_RESERVED(30)
    // A capacity of 0 with no buffer answers only the count.
    STDMETHOD(GetU32Array)(ULONG attribute, ULONG capacity, ULONG * values, ULONG * count) PURE;
    OB_RESERVED(32)
    OB_RESERVED(33)
    OB_RESERVED(34)
    // Fills at most `capacity` entries, each with a reference; `count` is the number delivered (a shorter
    // list is no failure). A capacity of 0 with no array answers only the length of the list.
    STDMETHOD(GetReferenceArray)(ULONG attribute, ULONG capacity, IobsObject * *objects, ULONG * count) PURE;
    STDMETHOD(AddToReferenceArray)(ULONG attribute, IobsObject * object) PURE;
    // Removes every entry naming the object; S_FALSE when the list holds none.
    STDMETHOD(RemoveFromReferenceArray)(ULONG attribute, IobsObject * object) PURE;
    OB_RESERVED(38)
    OB_RESERVED(39)
    OB_RESERVED(40)
    OB_RESERVED(41)
    STDMETHOD(GetConfiguration)(IobsConfiguration * *configuration) PURE;
};
__CRT_UUID_DECL(IobsObject, 0xF43DF302, 0xFF3D, 0x11D2, 0xBF, 0xF4, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02)

DEFINE_GUID(IID_IobsQuery, 0x3629FCC1, 0x04B7, 0x11D3, 0xBF, 0xF4, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02);
// Equality terms, all of which an object must meet.
MIDL_INTERFACE("3629FCC1-04B7-11D3-BFF4-006097B78002")
IobsQuery : public IUnknown {
    OB_RESERVED(3)
    STDMETHOD(AddU32Term)(ULONG attribute, ULONG value) PURE;
    OB_RESERVED(5)
    STDMETHOD(AddStringTerm)(ULONG attribute, LPCWSTR value) PURE;
    STDMETHOD(AddGuidTerm)(ULONG attribute, GUID value) PURE;
};
__CRT_UUID_DECL(IobsQuery, 0x3629FCC1, 0x04B7, 0x11D3, 0xBF, 0xF4, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02)

DEFINE_GUID(IID_IobsEnumID, 0xF43DF307, 0xFF3D, 0x11D2, 0xBF, 0xF4, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02);
MIDL_INTERFACE("F43DF307-FF3D-11D2-BFF4-006097B78002")
IobsEnumID : public IUnknown {
    // S_OK when `count` ids were delivered, S_FALSE when fewer (the end).
    STDMETHOD(Next)(ULONG count, GUID * ids, ULONG * fetched) PURE;
};
__CRT_UUID_DECL(IobsEnumID, 0xF43DF307, 0xFF3D, 0x11D2, 0xBF, 0xF4, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02)

// The storage of one system. A configuration is a storage: every operation up to position 30 is
// shared, so a configuration pointer serves as a storage pointer.
DEFINE_GUID(IID_IobsStorage, 0xF43DF304, 0xFF3D, 0x11D2, 0xBF, 0xF4, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02);
MIDL_INTERFACE("F43DF304-FF3D-11D2-BFF4-006097B78002")
IobsStorage : public IUnknown {
    // The system's machine name in task memory; null for the local system.
    STDMETHOD(GetMachineName)(LPWSTR * name) PURE;
    OB_RESERVED(4)
    OB_RESERVED(5)
    OB_RESERVED(6)
    STDMETHOD(CreateObjectQuery)(GUID cls, ULONG flag, ULONG word, IobsQuery * *query) PURE;
    OB_RESERVED(8)
    OB_RESERVED(9)
    OB_RESERVED(10)
    OB_RESERVED(11)
    // Makes every change since the last commit durable, then tells the change listeners.
    STDMETHOD(Commit)(ULONG word, IUnknown * *result) PURE;
    // Drops every change since the last commit.
    STDMETHOD(Revert)() PURE;
    // Writes the objects and everything they reference to an XML file.
    STDMETHOD(ExportToFile)(ULONG count, const GUID* objectIds, LPCWSTR path) PURE;
    OB_RESERVED(15)
    OB_RESERVED(16)
    // A new, uncommitted object of the class with the class's default contents.
    STDMETHOD(CreateInstance)(GUID cls, ULONG flag, IobsObject * *object) PURE;
    OB_RESERVED(18)
    OB_RESERVED(19)
    // Removes the object alone; references to it read as empty.
    STDMETHOD(RemoveObject)(GUID id, IUnknown * *result) PURE;
    OB_RESERVED(21)
    STDMETHOD(GetObject)(GUID id, IobsObject * *object) PURE;
    OB_RESERVED(23)
    OB_RESERVED(24)
    OB_RESERVED(25)
    OB_RESERVED(26)
    OB_RESERVED(27)
    OB_RESERVED(28)
    OB_RESERVED(29)
    // The ids of the objects the query selects, in the order of their creation.
    STDMETHOD(EnumObjects)(IobsQuery * query, IobsEnumID * *ids) PURE;
};
__CRT_UUID_DECL(IobsStorage, 0xF43DF304, 0xFF3D, 0x11D2, 0xBF, 0xF4, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02)

DEFINE_GUID(IID_IobsConfiguration, 0x016A1C62, 0x19F1, 0x11D3, 0xBF, 0xFD, 0x00, 0x60, 0x97, 0xB7, 0x80,
            0x02);
MIDL_INTERFACE("016A1C62-19F1-11D3-BFFD-006097B78002")
IobsConfiguration : public IobsStorage{};
__CRT_UUID_DECL(IobsConfiguration, 0x016A1C62, 0x19F1, 0x11D3, 0xBF, 0xFD, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02)

// The versions of a configuration's data components, and the import of settings files.
DEFINE_GUID(IID_IobsConfigurationEx, 0x9700D469, 0xEB60, 0x4A02, 0x85, 0x4B, 0xE9, 0x92, 0x1B, 0x82, 0xC4,
            0xC4);
MIDL_INTERFACE("9700D469-EB60-4A02-854B-E9921B82C4C4")
IobsConfigurationEx : public IobsConfiguration {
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
    OB_RESERVED(44)
    OB_RESERVED(45)
    OB_RESERVED(46)
    // The version of a data component (a data class such as the settings' data version) on this system.
    STDMETHOD(GetComponentVersion)(GUID component, ULONG * version) PURE;
    // Adds the file's objects to the configuration as new, uncommitted objects; `objects` enumerates
    // their ids in file order. A file that cannot be read whole adds nothing.
    STDMETHOD(ImportFromFile)(LPCWSTR path, IobsEnumID * *objects) PURE;
};
__CRT_UUID_DECL(IobsConfigurationEx, 0x9700D469, 0xEB60, 0x4A02, 0x85, 0x4B, 0xE9, 0x92, 0x1B, 0x82, 0xC4,
                0xC4)

// The file export of a remote system's configuration.
DEFINE_GUID(IID_IobsFileExport, 0xC1C55007, 0xFA0B, 0x415E, 0x9B, 0x39, 0x8F, 0xA1, 0xC1, 0x90, 0xA7, 0x72);
MIDL_INTERFACE("C1C55007-FA0B-415E-9B39-8FA1C190A772")
IobsFileExport : public IUnknown {
    STDMETHOD(ExportToFile)(LPCWSTR path, ULONG count, const GUID* objectIds) PURE;
};
__CRT_UUID_DECL(IobsFileExport, 0xC1C55007, 0xFA0B, 0x415E, 0x9B, 0x39, 0x8F, 0xA1, 0xC1, 0x90, 0xA7, 0x72)
