// The component record by which a data dictionary describes its data to the store: the data
// version, the class catalogue and the default contents of new objects. A data dictionary exports
// `obsGetAsComponent(OBS_COMPONENT*)`.
#pragma once

#include <obcommon.h>

#include <cstddef>

// An attribute a class declares; its value type is the high byte of the id.
struct OBS_ATTRIBUTE_DEFINITION {
    ULONG attribute;
    LPCWSTR name;
};

// A class with its base (GUID_NULL for none) and the attributes it adds to those of its base.
struct OBS_CLASS_DEFINITION {
    GUID id;
    GUID base;
    LPCWSTR name;
    ULONG attributeCount;
    const OBS_ATTRIBUTE_DEFINITION* attributes;
};

// A default value, in the text form the store's utilities read (obsSetAttributeValueFromString).
struct OBS_DEFAULT_VALUE {
    ULONG attribute;
    LPCSTR text;
};

struct OBS_OBJECT_TEMPLATE;

// Objects a new object comes with: `count` new objects of class `cls` (each with its own defaults),
// held by `attribute` (a reference takes the first, a reference array all of them). When `ownerList`
// is not 0 the owner's list of that id gains each member, and when `backList` is not 0 each member's
// list of that id gains the owner. `contents`, when given, is added to each member after the defaults
// of its class (its `cls` is not read): a container of a general class can so hold members of its own.
struct OBS_DEFAULT_MEMBER {
    ULONG attribute;
    GUID cls;
    ULONG count;
    ULONG ownerList;
    ULONG backList;
    const OBS_OBJECT_TEMPLATE* contents = nullptr;
};

// The default contents of a new object of a class. A new object receives the contents of its base
// classes first, then those of its own class.
struct OBS_OBJECT_TEMPLATE {
    GUID cls;
    ULONG valueCount;
    const OBS_DEFAULT_VALUE* values;
    ULONG memberCount;
    const OBS_DEFAULT_MEMBER* members;
};

// 72 bytes; the data version at offset 44.
struct OBS_COMPONENT {
    ULONG cbSize;
    GUID id; // the component's data class
    LPCWSTR name;
    ULONG classCount;
    const OBS_CLASS_DEFINITION* classes;
    ULONG templateCount;
    const OBS_OBJECT_TEMPLATE* templates;
    ULONG commonAttributeCount; // attributes every class has
    ULONG dataVersion;
    const OBS_ATTRIBUTE_DEFINITION* commonAttributes;
    ULONG reserved[5];
};
static_assert(sizeof(OBS_COMPONENT) == 72);
static_assert(offsetof(OBS_COMPONENT, dataVersion) == 44);

typedef void(WINAPI* OBS_GET_AS_COMPONENT)(OBS_COMPONENT* component);
