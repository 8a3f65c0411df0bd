#include "store/obs_pointers.h"

GUID IobsClassPtr::GetID() const {
    GUID id = GUID_NULL;
    Check(m_p->GetID(&id), "IobsClass::GetID");
    return id;
}

HRESULT IobsEnumIDPtr::Next(ULONG count, GUID* ids, ULONG* fetched) const {
    return Check(m_p->Next(count, ids, fetched), "IobsEnumID::Next");
}

HRESULT IobsQueryPtr::AddU32Term(ULONG attributeId, ULONG value) const {
    return Check(m_p->AddU32Term(attributeId, value), "IobsQuery::AddU32Term");
}

HRESULT IobsQueryPtr::AddStringTerm(ULONG attributeId, LPCWSTR value) const {
    return Check(m_p->AddStringTerm(attributeId, value), "IobsQuery::AddStringTerm");
}

HRESULT IobsQueryPtr::AddGuidTerm(ULONG attributeId, GUID value) const {
    return Check(m_p->AddGuidTerm(attributeId, value), "IobsQuery::AddGuidTerm");
}

GUID IobsObjectPtr::GetID() const {
    GUID id = GUID_NULL;
    Check(m_p->GetID(&id), "IobsObject::GetID");
    return id;
}

IobsClassPtr IobsObjectPtr::GetClass() const {
    IobsClass* cls = nullptr;
    HRESULT hr = m_p->GetClass(&cls);
    IobsClassPtr result = Adopt<IobsClassPtr>(cls);
    Check(hr, "IobsObject::GetClass");
    return result;
}

CobsUnknownPtr IobsObjectPtr::Commit() const {
    IUnknown* returned = nullptr;
    HRESULT hr = m_p->Commit(&returned);
    CobsUnknownPtr result = Adopt<CobsUnknownPtr>(returned);
    Check(hr, "IobsObject::Commit");
    return result;
}

HRESULT IobsObjectPtr::SetI32(ULONG attributeId, LONG value) const {
    return Check(m_p->SetI32(attributeId, value), "IobsObject::SetI32");
}

HRESULT IobsObjectPtr::SetU32(ULONG attributeId, ULONG value) const {
    return Check(m_p->SetU32(attributeId, value), "IobsObject::SetU32");
}

HRESULT IobsObjectPtr::SetGuid(ULONG attributeId, GUID value) const {
    return Check(m_p->SetGuid(attributeId, value), "IobsObject::SetGuid");
}

HRESULT IobsObjectPtr::SetString(ULONG attributeId, LPCWSTR value) const {
    return Check(m_p->SetString(attributeId, value), "IobsObject::SetString");
}

HRESULT IobsObjectPtr::SetReference(ULONG attributeId, IobsObject* target) const {
    return Check(m_p->SetReference(attributeId, target), "IobsObject::SetReference");
}

HRESULT IobsObjectPtr::SetReferenceArray(ULONG attributeId, ULONG count, IobsObject** objects) const {
    return Check(m_p->SetReferenceArray(attributeId, count, objects), "IobsObject::SetReferenceArray");
}

LONG IobsObjectPtr::GetI32(ULONG attributeId) const {
    LONG value = 0;
    Check(m_p->GetI32(attributeId, &value), "IobsObject::GetI32");
    return value;
}

ULONG IobsObjectPtr::GetU32(ULONG attributeId) const {
    ULONG value = 0;
    Check(m_p->GetU32(attributeId, &value), "IobsObject::GetU32");
    return value;
}

GUID IobsObjectPtr::GetGuid(ULONG attributeId) const {
    GUID value = GUID_NULL;
    Check(m_p->GetGuid(attributeId, &value), "IobsObject::GetGuid");
    return value;
}

LPWSTR IobsObjectPtr::GetString(ULONG attributeId) const {
    LPWSTR value = nullptr;
    Check(m_p->GetString(attributeId, &value), "IobsObject::GetString");
    return value;
}

IobsObjectPtr IobsObjectPtr::GetReference(ULONG attributeId) const {
    IobsObject* target = nullptr;
    HRESULT hr = m_p->GetReference(attributeId, &target);
    IobsObjectPtr result = Adopt<IobsObjectPtr>(target);
    Check(hr, "IobsObject::GetReference");
    return result;
}

HRESULT IobsObjectPtr::GetReferenceArray(ULONG attributeId, ULONG capacity, IobsObject** objects,
                                         ULONG* count) const {
    return Check(m_p->GetReferenceArray(attributeId, capacity, objects, count),
                 "IobsObject::GetReferenceArray");
}

HRESULT IobsObjectPtr::AddToReferenceArray(ULONG attributeId, IobsObject* object) const {
    return Check(m_p->AddToReferenceArray(attributeId, object), "IobsObject::AddToReferenceArray");
}

HRESULT IobsObjectPtr::RemoveFromReferenceArray(ULONG attributeId, IobsObject* object) const {
    return Check(m_p->RemoveFromReferenceArray(attributeId, object), "IobsObject::RemoveFromReferenceArray");
}

namespace {

// The storage and the configuration share their query operations.
template <class Raw> IobsQueryPtr CreateQuery(Raw* storage, GUID cls, ULONG flag, ULONG word, HRESULT& hr) {
    IobsQuery* query = nullptr;
    hr = storage->CreateObjectQuery(cls, flag, word, &query);
    IobsQueryPtr result;
    result.Attach(query);
    return result;
}

template <class Raw> IobsEnumIDPtr Enumerate(Raw* storage, IobsQuery* query, HRESULT& hr) {
    IobsEnumID* ids = nullptr;
    hr = storage->EnumObjects(query, &ids);
    IobsEnumIDPtr result;
    result.Attach(ids);
    return result;
}

} // namespace

IobsQueryPtr IobsStoragePtr::CreateObjectQuery(GUID cls, ULONG flag, ULONG word) const {
    HRESULT hr;
    IobsQueryPtr query = CreateQuery(m_p, cls, flag, word, hr);
    Check(hr, "IobsStorage::CreateObjectQuery");
    return query;
}

IobsEnumIDPtr IobsStoragePtr::EnumObjects(IobsQuery* query) const {
    HRESULT hr;
    IobsEnumIDPtr ids = Enumerate(m_p, query, hr);
    Check(hr, "IobsStorage::EnumObjects");
    return ids;
}

IobsQueryPtr IobsConfigurationPtr::CreateObjectQuery(GUID cls, ULONG flag, ULONG word) const {
    HRESULT hr;
    IobsQueryPtr query = CreateQuery(m_p, cls, flag, word, hr);
    Check(hr, "IobsConfiguration::CreateObjectQuery");
    return query;
}

CobsUnknownPtr IobsConfigurationPtr::Commit(ULONG word) const {
    IUnknown* returned = nullptr;
    HRESULT hr = m_p->Commit(word, &returned);
    CobsUnknownPtr result = Adopt<CobsUnknownPtr>(returned);
    Check(hr, "IobsConfiguration::Commit");
    return result;
}

HRESULT IobsConfigurationPtr::Revert() const {
    return Check(m_p->Revert(), "IobsConfiguration::Revert");
}

HRESULT IobsConfigurationPtr::ExportToFile(ULONG count, const GUID* objectIds, LPCWSTR path) const {
    return Check(m_p->ExportToFile(count, objectIds, path), "IobsConfiguration::ExportToFile");
}

IobsObjectPtr IobsConfigurationPtr::CreateInstance(GUID cls, ULONG flag) const {
    IobsObject* object = nullptr;
    HRESULT hr = m_p->CreateInstance(cls, flag, &object);
    IobsObjectPtr result = Adopt<IobsObjectPtr>(object);
    Check(hr, "IobsConfiguration::CreateInstance");
    return result;
}

CobsUnknownPtr IobsConfigurationPtr::RemoveObject(GUID id) const {
    IUnknown* returned = nullptr;
    HRESULT hr = m_p->RemoveObject(id, &returned);
    CobsUnknownPtr result = Adopt<CobsUnknownPtr>(returned);
    Check(hr, "IobsConfiguration::RemoveObject");
    return result;
}

IobsObjectPtr IobsConfigurationPtr::GetObject(GUID id) const {
    IobsObject* object = nullptr;
    HRESULT hr = m_p->GetObject(id, &object);
    IobsObjectPtr result = Adopt<IobsObjectPtr>(object);
    Check(hr, "IobsConfiguration::GetObject");
    return result;
}

IobsEnumIDPtr IobsConfigurationPtr::EnumObjects(IobsQuery* query) const {
    HRESULT hr;
    IobsEnumIDPtr ids = Enumerate(m_p, query, hr);
    Check(hr, "IobsConfiguration::EnumObjects");
    return ids;
}
