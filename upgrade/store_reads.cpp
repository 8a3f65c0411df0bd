/*
 * Wraps the store's calls so that a null object or a failed read comes back as an empty pointer,
 * an empty list, 0 or nullopt. Lists are read by asking for the length first and then for the
 * entries, and the references received pass to smart pointers. Removal builds on the same reads:
 * an object is removed by its id, and a whole tree is gathered before its first member goes.
 */
#include "upgrade/store_reads.h"

#include "upgrade/logical_device_layouts.h"

#include <windows.h>

#include <objbase.h>

#include <algorithm>

IobsObjectPtr ReadReference(IobsObject* object, ULONG attribute) {
    IobsObjectPtr target;
    if (object && FAILED(object->GetReference(attribute, &target)))
        target.Release();
    return target;
}

// A call with no room and no buffer asks for the length alone. An unreadable list and an empty one
// both give 0.
ULONG ReferenceCount(IobsObject* object, ULONG attribute) {
    ULONG count = 0;
    if (!object || FAILED(object->GetReferenceArray(attribute, 0, nullptr, &count)))
        return 0;
    return count;
}

std::vector<IobsObjectPtr> ReadReferences(IobsObject* object, ULONG attribute, ULONG wanted) {
    std::vector<IobsObjectPtr> held;
    if (!object || wanted == 0)
        return held;
    std::vector<IobsObject*> entries(wanted, nullptr);
    ULONG fetched = 0;
    if (FAILED(object->GetReferenceArray(attribute, wanted, entries.data(), &fetched)))
        return held;
    // The buffer has room for `wanted` entries, so a larger reported count is cut down: with 4
    // wanted and 8 reported, 4 are taken.
    fetched = std::min(fetched, wanted);
    // Attach takes over each reference without adding one. A null entry stays as an empty pointer,
    // so an index here equals the position in the list.
    for (ULONG i = 0; i < fetched; ++i)
        held.emplace_back().Attach(entries[i]);
    return held;
}

std::vector<IobsObjectPtr> ReadAllReferences(IobsObject* object, ULONG attribute) {
    return ReadReferences(object, attribute, ReferenceCount(object, attribute));
}

HRESULT WriteReferences(IobsObject* object, ULONG attribute, const std::vector<IobsObjectPtr>& objects) {
    if (!object)
        return E_POINTER;
    std::vector<IobsObject*> raw;
    // The raw pointers are borrowed; `objects` keeps them alive during the call.
    for (const IobsObjectPtr& entry : objects)
        raw.push_back(entry);
    return object->SetReferenceArray(attribute, static_cast<ULONG>(raw.size()),
                                     raw.empty() ? nullptr : raw.data());
}

std::optional<ULONG> ReadU32(IobsObject* object, ULONG attribute) {
    ULONG value = 0;
    if (!object || FAILED(object->GetU32(attribute, &value)))
        return std::nullopt;
    return value;
}

std::optional<double> ReadF64(IobsObject* object, ULONG attribute) {
    double value = 0.0;
    if (!object || FAILED(object->GetF64(attribute, &value)))
        return std::nullopt;
    return value;
}

std::optional<std::vector<ULONG>> ReadU32Array(IobsObject* object, ULONG attribute) {
    ULONG length = 0;
    if (!object || FAILED(object->GetU32Array(attribute, 0, nullptr, &length)))
        return std::nullopt;
    std::vector<ULONG> values(length);
    // An empty array is a valid answer, distinct from nullopt for one that cannot be read.
    if (length == 0)
        return values;
    ULONG read = 0;
    if (FAILED(object->GetU32Array(attribute, length, values.data(), &read)))
        return std::nullopt;
    // Cuts the list to what the second call delivered: of 4 asked for and 3 read, 3 remain. The
    // minimum keeps a larger count from padding it with zeros.
    values.resize(std::min(read, length));
    return values;
}

std::optional<std::wstring> ReadString(IobsObject* object, ULONG attribute) {
    LPWSTR text = nullptr;
    if (!object || FAILED(object->GetString(attribute, &text)))
        return std::nullopt;
    // A null text counts as an empty string, not as a failed read.
    std::wstring value = text ? text : L"";
    CoTaskMemFree(text);
    return value;
}

std::optional<GUID> ReadObjectId(IobsObject* object) {
    GUID id = GUID_NULL;
    if (!object || FAILED(object->GetID(&id)))
        return std::nullopt;
    return id;
}

std::optional<GUID> ReadClassId(IobsObject* object) {
    IobsClassPtr cls;
    if (!object || FAILED(object->GetClass(&cls)) || !cls)
        return std::nullopt;
    GUID id = GUID_NULL;
    if (FAILED(cls->GetID(&id)))
        return std::nullopt;
    return id;
}

IobsObjectPtr CreateObject(IobsConfiguration* configuration, const GUID& cls) {
    IobsObjectPtr created;
    if (configuration && FAILED(configuration->CreateInstance(cls, 1, &created)))
        created.Release();
    return created;
}

void RemoveObject(IobsConfiguration* configuration, IobsObject* object) {
    const std::optional<GUID> id = ReadObjectId(object);
    if (!configuration || !id)
        return;
    CobsUnknownPtr removed;
    configuration->RemoveObject(*id, &removed);
}

void RemoveWithOwned(IobsConfiguration* configuration, IobsObject* object) {
    std::vector<IobsObjectPtr> pending = {IobsObjectPtr(object)};
    // Walks by index because push_back can move the vector's storage. The list grows while it is
    // walked, level by level, and the walk ends only if the Contains lists form no cycle.
    for (size_t at = 0; at < pending.size(); ++at)
        for (IobsObjectPtr& owned : ReadAllReferences(pending[at], StoreAttribute::Contains))
            pending.push_back(std::move(owned));
    // Removal waits until the tree is complete, since the owned objects are found through their
    // owners' lists.
    for (const IobsObjectPtr& owned : pending)
        RemoveObject(configuration, owned);
}
