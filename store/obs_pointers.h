// Reference-counting smart pointers over the store interfaces. Each wrapper calls the store operation
// of its name and throws CobsException on a failed HRESULT; success codes (S_FALSE too) are returned.
// An interface the store hands out is taken into a smart pointer with the one reference it carries.
// The wrappers require a non-empty pointer.
#pragma once

#include "store/obs_exception.h"

#include <atlbase.h>
#include <obs.h>

#include <utility>

// ATL's CComPtr with the store's checks. Taking the address for an out parameter releases what is held
// first, so that a pointer filled again in a loop or a retry loses no reference.
template <class Interface> class CobsPtr : public CComPtr<Interface> {
public:
    CobsPtr() = default;
    CobsPtr(Interface* pointer) : CComPtr<Interface>(pointer) {}
    CobsPtr(const CobsPtr& other) = default;
    CobsPtr(CobsPtr&& other) noexcept = default;
    CobsPtr& operator=(const CobsPtr& other) {
        CComPtr<Interface>::operator=(other);
        return *this;
    }
    CobsPtr& operator=(CobsPtr&& other) noexcept {
        CComPtr<Interface>::operator=(std::move(other));
        return *this;
    }
    CobsPtr& operator=(Interface* pointer) {
        CComPtr<Interface>::operator=(pointer);
        return *this;
    }

    Interface* GetInterfacePtr() const { return this->p; }
    Interface** operator&() {
        this->Release();
        return &this->p;
    }

protected:
    // Throws CobsException for a failed HRESULT; answers the HRESULT otherwise.
    HRESULT Check(HRESULT hr, const char* operation) const {
        if (FAILED(hr))
            throw CobsException(operation, this->p, __uuidof(Interface), hr);
        return hr;
    }
};

using CobsUnknownPtr = CobsPtr<IUnknown>;

class IobsClassPtr : public CobsPtr<IobsClass> {
public:
    using CobsPtr::CobsPtr;
    using CobsPtr::operator=;
    GUID GetID() const;
};

class IobsEnumIDPtr : public CobsPtr<IobsEnumID> {
public:
    using CobsPtr::CobsPtr;
    using CobsPtr::operator=;
    // S_OK when `count` ids came, S_FALSE when fewer (the end); S_FALSE is not thrown.
    HRESULT Next(ULONG count, GUID* ids, ULONG* fetched) const;
};

class IobsQueryPtr : public CobsPtr<IobsQuery> {
public:
    using CobsPtr::CobsPtr;
    using CobsPtr::operator=;
    HRESULT AddU32Term(ULONG attributeId, ULONG value) const;
    HRESULT AddStringTerm(ULONG attributeId, LPCWSTR value) const;
    HRESULT AddGuidTerm(ULONG attributeId, GUID value) const;
};

class IobsObjectPtr : public CobsPtr<IobsObject> {
public:
    using CobsPtr::CobsPtr;
    using CobsPtr::operator=;
    GUID GetID() const;
    IobsClassPtr GetClass() const;
    CobsUnknownPtr Commit() const;
    HRESULT SetI32(ULONG attributeId, LONG value) const;
    HRESULT SetU32(ULONG attributeId, ULONG value) const;
    HRESULT SetGuid(ULONG attributeId, GUID value) const;
    HRESULT SetString(ULONG attributeId, LPCWSTR value) const;
    HRESULT SetReference(ULONG attributeId, IobsObject* target) const;
    HRESULT SetReferenceArray(ULONG attributeId, ULONG count, IobsObject** objects) const;
    LONG GetI32(ULONG attributeId) const;
    ULONG GetU32(ULONG attributeId) const;
    GUID GetGuid(ULONG attributeId) const;
    // The store's text in task memory; the caller frees it with CoTaskMemFree.
    LPWSTR GetString(ULONG attributeId) const;
    // Empty for an empty reference.
    IobsObjectPtr GetReference(ULONG attributeId) const;
    HRESULT GetReferenceArray(ULONG attributeId, ULONG capacity, IobsObject** objects, ULONG* count) const;
    HRESULT AddToReferenceArray(ULONG attributeId, IobsObject* object) const;
    HRESULT RemoveFromReferenceArray(ULONG attributeId, IobsObject* object) const;
};

class IobsStoragePtr : public CobsPtr<IobsStorage> {
public:
    using CobsPtr::CobsPtr;
    using CobsPtr::operator=;
    IobsQueryPtr CreateObjectQuery(GUID cls, ULONG flag, ULONG word) const;
    IobsEnumIDPtr EnumObjects(IobsQuery* query) const;
};

class IobsConfigurationPtr : public CobsPtr<IobsConfiguration> {
public:
    using CobsPtr::CobsPtr;
    using CobsPtr::operator=;
    IobsQueryPtr CreateObjectQuery(GUID cls, ULONG flag, ULONG word) const;
    CobsUnknownPtr Commit(ULONG word) const;
    HRESULT Revert() const;
    HRESULT ExportToFile(ULONG count, const GUID* objectIds, LPCWSTR path) const;
    IobsObjectPtr CreateInstance(GUID cls, ULONG flag) const;
    CobsUnknownPtr RemoveObject(GUID id) const;
    IobsObjectPtr GetObject(GUID id) const;
    IobsEnumIDPtr EnumObjects(IobsQuery* query) const;
};
