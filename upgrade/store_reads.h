// Calls on the store's interfaces as the steps make them directly: a failed read answers nothing and a
// failed write or removal is not looked at; nothing here raises.
#pragma once

#include "store/obs_pointers.h"

#include <optional>
#include <string>
#include <vector>

// The object the reference names; empty when it names none or cannot be read.
IobsObjectPtr ReadReference(IobsObject* object, ULONG attribute);
// The number of entries of a reference array; 0 when it cannot be read.
ULONG ReferenceCount(IobsObject* object, ULONG attribute);
// At most `wanted` entries of a reference array from its start (fewer when the list is shorter);
// none when it cannot be read.
std::vector<IobsObjectPtr> ReadReferences(IobsObject* object, ULONG attribute, ULONG wanted);
// Every entry of a reference array.
std::vector<IobsObjectPtr> ReadAllReferences(IobsObject* object, ULONG attribute);
HRESULT WriteReferences(IobsObject* object, ULONG attribute, const std::vector<IobsObjectPtr>& objects);

std::optional<ULONG> ReadU32(IobsObject* object, ULONG attribute);
std::optional<double> ReadF64(IobsObject* object, ULONG attribute);
std::optional<std::vector<ULONG>> ReadU32Array(IobsObject* object, ULONG attribute);
std::optional<std::wstring> ReadString(IobsObject* object, ULONG attribute);
std::optional<GUID> ReadObjectId(IobsObject* object);
std::optional<GUID> ReadClassId(IobsObject* object);

// A new object of the class with the store's defaults; empty when the store creates none.
IobsObjectPtr CreateObject(IobsConfiguration* configuration, const GUID& cls);
// Removes the object from the configuration by its id.
void RemoveObject(IobsConfiguration* configuration, IobsObject* object);
// Removes the object with everything its settings lists own, down the tree: a new logical device with
// the defaults the store gave it.
void RemoveWithOwned(IobsConfiguration* configuration, IobsObject* object);
