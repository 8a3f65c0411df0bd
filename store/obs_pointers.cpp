/*
 * Wraps the raw store interfaces so that callers get values and owning pointers in place of out
 * parameters. Each method makes one call on the held interface and passes its HRESULT to Check,
 * together with the name of the operation, which a failure then carries as the what() of its
 * CobsException. Methods without a value of their own hand back what Check answers. Callers who
 * want to handle a failing HRESULT themselves go to the raw interface through the arrow operator,
 * as the search for board IDs does.
 */
#include "store/obs_pointers.h"

GUID IobsClassPtr::GetID() const {
    GUID id = GUID_NULL;
    Check(p->GetID(&id), "IobsClass::GetID");
    return id;
}

// The end of an enumeration is no error, so it does not raise. Callers compare the result with
// S_OK and look at `fetched` to know when to stop.
HRESULT IobsEnumIDPtr::Next(ULONG count, GUID* ids, ULONG* fetched) const {
    return Check(p->Next(count, ids, fetched), "IobsEnumID::Next");
}

HRESULT IobsQueryPtr::AddU32Term(ULONG attributeId, ULONG value) const {
    return Check(p->AddU32Term(attributeId, value), "IobsQuery::AddU32Term");
}

HRESULT IobsQueryPtr::AddStringTerm(ULONG attributeId, LPCWSTR value) const {
    return Check(p->AddStringTerm(attributeId, value), "IobsQuery::AddStringTerm");
}

HRESULT IobsQueryPtr::AddGuidTerm(ULONG attributeId, GUID value) const {
    return Check(p->AddGuidTerm(attributeId, value), "IobsQuery::AddGuidTerm");
}

GUID IobsObjectPtr::GetID() const {
    GUID id = GUID_NULL;
    Check(p->GetID(&id), "IobsObject::GetID");
    return id;
}

// The empty pointer receives the reference that the call hands out and carries it to the caller,
// who needs no Release.
IobsClassPtr IobsObjectPtr::GetClass() const {
    IobsClassPtr result;
    Check(p->GetClass(&result), "IobsObject::GetClass");
    return result;
}

// Committing an object does not make its changes durable; that takes the configuration's Commit
// afterwards, and a Revert before it still undoes them.
CobsUnknownPtr IobsObjectPtr::Commit() const {
    CobsUnknownPtr result;
    Check(p->Commit(&result), "IobsObject::Commit");
    return result;
}

HRESULT IobsObjectPtr::SetI32(ULONG attributeId, LONG value) const {
    return Check(p->SetI32(attributeId, value), "IobsObject::SetI32");
}

HRESULT IobsObjectPtr::SetU32(ULONG attributeId, ULONG value) const {
    return Check(p->SetU32(attributeId, value), "IobsObject::SetU32");
}

HRESULT IobsObjectPtr::SetGuid(ULONG attributeId, GUID value) const {
    return Check(p->SetGuid(attributeId, value), "IobsObject::SetGuid");
}

HRESULT IobsObjectPtr::SetString(ULONG attributeId, LPCWSTR value) const {
    return Check(p->SetString(attributeId, value), "IobsObject::SetString");
}

HRESULT IobsObjectPtr::SetReference(ULONG attributeId, IobsObject* target) const {
    return Check(p->SetReference(attributeId, target), "IobsObject::SetReference");
}

// Writes the list as a whole: `count` entries replace what was there, and a count of 0 empties it.
HRESULT IobsObjectPtr::SetReferenceArray(ULONG attributeId, ULONG count, IobsObject** objects) const {
    return Check(p->SetReferenceArray(attributeId, count, objects), "IobsObject::SetReferenceArray");
}

LONG IobsObjectPtr::GetI32(ULONG attributeId) const {
    LONG value = 0;
    Check(p->GetI32(attributeId, &value), "IobsObject::GetI32");
    return value;
}

// An attribute without a value raises, so a returned 0 is a stored 0 and not a sign that the value
// is absent.
ULONG IobsObjectPtr::GetU32(ULONG attributeId) const {
    ULONG value = 0;
    Check(p->GetU32(attributeId, &value), "IobsObject::GetU32");
    return value;
}

GUID IobsObjectPtr::GetGuid(ULONG attributeId) const {
    GUID value = GUID_NULL;
    Check(p->GetGuid(attributeId, &value), "IobsObject::GetGuid");
    return value;
}

// The pointer is passed on as received and nothing here frees it, so its release is left to the
// caller.
LPWSTR IobsObjectPtr::GetString(ULONG attributeId) const {
    LPWSTR value = nullptr;
    Check(p->GetString(attributeId, &value), "IobsObject::GetString");
    return value;
}

IobsObjectPtr IobsObjectPtr::GetReference(ULONG attributeId) const {
    IobsObjectPtr result;
    Check(p->GetReference(attributeId, &result), "IobsObject::GetReference");
    return result;
}

// Used in two steps: a call with capacity 0 and no array gives the length, a second one fills an
// array of that size. The list may change in between, so the second count decides how many entries
// are valid. Each entry brings a reference that the caller takes over, for example with Attach.
HRESULT IobsObjectPtr::GetReferenceArray(ULONG attributeId, ULONG capacity, IobsObject** objects,
                                         ULONG* count) const {
    return Check(p->GetReferenceArray(attributeId, capacity, objects, count),
                 "IobsObject::GetReferenceArray");
}

HRESULT IobsObjectPtr::AddToReferenceArray(ULONG attributeId, IobsObject* object) const {
    return Check(p->AddToReferenceArray(attributeId, object), "IobsObject::AddToReferenceArray");
}

// Names one list of one object. UnlinkObjectFromOwners therefore calls it twice, once for each
// direction of a link.
HRESULT IobsObjectPtr::RemoveFromReferenceArray(ULONG attributeId, IobsObject* object) const {
    return Check(p->RemoveFromReferenceArray(attributeId, object), "IobsObject::RemoveFromReferenceArray");
}

namespace {

// The storage and the configuration share their query operations.
template <class Raw> IobsQueryPtr CreateQuery(Raw* storage, GUID cls, ULONG flag, ULONG word, HRESULT& hr) {
    // The HRESULT goes back through `hr` unchecked, because only the caller knows whether the
    // failure belongs to IobsStorage or IobsConfiguration.
    IobsQueryPtr query;
    hr = storage->CreateObjectQuery(cls, flag, word, &query);
    return query;
}

// Leaves the check to the caller for the same reason as CreateQuery.
template <class Raw> IobsEnumIDPtr Enumerate(Raw* storage, IobsQuery* query, HRESULT& hr) {
    IobsEnumIDPtr ids;
    hr = storage->EnumObjects(query, &ids);
    return ids;
}

} // namespace

IobsQueryPtr IobsStoragePtr::CreateObjectQuery(GUID cls, ULONG flag, ULONG word) const {
    // Needs no initial value, as CreateQuery assigns it before Check reads it.
    HRESULT hr;
    IobsQueryPtr query = CreateQuery(p, cls, flag, word, hr);
    Check(hr, "IobsStorage::CreateObjectQuery");
    return query;
}

IobsEnumIDPtr IobsStoragePtr::EnumObjects(IobsQuery* query) const {
    HRESULT hr;
    IobsEnumIDPtr ids = Enumerate(p, query, hr);
    Check(hr, "IobsStorage::EnumObjects");
    return ids;
}

IobsQueryPtr IobsConfigurationPtr::CreateObjectQuery(GUID cls, ULONG flag, ULONG word) const {
    HRESULT hr;
    IobsQueryPtr query = CreateQuery(p, cls, flag, word, hr);
    Check(hr, "IobsConfiguration::CreateObjectQuery");
    return query;
}

// The step that makes changes durable, including those of objects committed before it.
CobsUnknownPtr IobsConfigurationPtr::Commit(ULONG word) const {
    CobsUnknownPtr result;
    Check(p->Commit(word, &result), "IobsConfiguration::Commit");
    return result;
}

// Returns to the last committed state of the configuration: removed objects reappear, and lists
// written since then are dropped.
HRESULT IobsConfigurationPtr::Revert() const {
    return Check(p->Revert(), "IobsConfiguration::Revert");
}

// `objectIds` points to `count` IDs; for a single object the address of its GUID and a count of 1
// will do.
HRESULT IobsConfigurationPtr::ExportToFile(ULONG count, const GUID* objectIds, LPCWSTR path) const {
    return Check(p->ExportToFile(count, objectIds, path), "IobsConfiguration::ExportToFile");
}

IobsObjectPtr IobsConfigurationPtr::CreateInstance(GUID cls, ULONG flag) const {
    IobsObjectPtr result;
    Check(p->CreateInstance(cls, flag, &result), "IobsConfiguration::CreateInstance");
    return result;
}

// The object is gone from the current state at once, but stays in the durable one until the
// configuration is committed.
CobsUnknownPtr IobsConfigurationPtr::RemoveObject(GUID id) const {
    CobsUnknownPtr result;
    Check(p->RemoveObject(id, &result), "IobsConfiguration::RemoveObject");
    return result;
}

// Raises when the object cannot be fetched. A caller that wants to skip such an object has to use
// the raw call and test both the result and the pointer.
IobsObjectPtr IobsConfigurationPtr::GetObject(GUID id) const {
    IobsObjectPtr result;
    Check(p->GetObject(id, &result), "IobsConfiguration::GetObject");
    return result;
}

IobsEnumIDPtr IobsConfigurationPtr::EnumObjects(IobsQuery* query) const {
    // Set by Enumerate before it is checked, as with the queries above.
    HRESULT hr;
    IobsEnumIDPtr ids = Enumerate(p, query, hr);
    Check(hr, "IobsConfiguration::EnumObjects");
    return ids;
}
