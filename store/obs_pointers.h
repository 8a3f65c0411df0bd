// Reference-counting smart pointers over the store interfaces. Each wrapper calls the store operation
// of its name and throws CobsException on a failed HRESULT; success codes (S_FALSE too) are returned.
// An interface the store hands out is taken into a smart pointer with the one reference it carries.
// The wrappers require a non-empty pointer.
#pragma once

#include "store/obs_exception.h"

#include <obs.h>

#include <memory>
#include <utility>

template <class Interface> class CobsPtr {
public:
    CobsPtr() = default;
    CobsPtr(Interface* p) : m_p(p) {
        if (m_p)
            m_p->AddRef();
    }
    CobsPtr(const CobsPtr& other) : CobsPtr(other.m_p) {}
    CobsPtr(CobsPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ~CobsPtr() { Release(); }
    CobsPtr& operator=(const CobsPtr& other) { return *this = other.m_p; }
    CobsPtr& operator=(CobsPtr&& other) noexcept {
        if (this != std::addressof(other))
            Attach(std::exchange(other.m_p, nullptr));
        return *this;
    }
    CobsPtr& operator=(Interface* p) {
        if (p)
            p->AddRef();
        Attach(p);
        return *this;
    }

    // Takes over a reference the caller owns.
    void Attach(Interface* p) {
        Interface* old = std::exchange(m_p, p);
        if (old)
            old->Release();
    }
    Interface* Detach() { return std::exchange(m_p, nullptr); }
    void Release() { Attach(nullptr); }

    Interface* GetInterfacePtr() const { return m_p; }
    operator Interface*() const { return m_p; }
    Interface* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // For out parameters: releases what is held first.
    Interface** operator&() {
        Release();
        return &m_p;
    }

protected:
    // Throws CobsException for a failed HRESULT; answers the HRESULT otherwise.
    HRESULT Check(HRESULT hr, const char* operation) const {
        if (FAILED(hr))
            throw CobsException(operation, m_p, __uuidof(Interface), hr);
        return hr;
    }
    template <class Result, class Raw> static Result Adopt(Raw* raw) {
        Result result;
        result.Attach(raw);
        return result;
    }

    Interface* m_p = nullptr;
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
