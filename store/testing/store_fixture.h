// Fixtures of the access layer's tests: the stand-in store with the staged data dictionary, and a
// scriptable stored object for answers the store never gives.
#pragma once

#include "store/obs_pointers.h"
#include "utility/guid_text.h"

#include <standin/kernel32.h>
#include <standin/store.h>

#include <gtest/gtest.h>

#include <functional>

// The store's entry point. The configuration it hands out carries one reference, which the caller
// has to release or take over.
extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace store_fixture {

namespace store = standin::store;

// The same id as StoreClass::Q62xLogicalDevice.
inline constexpr GUID kQ62xSettings = GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");

// Base of the tests that need a store: opens the configuration named local before each test and
// keeps it in a smart pointer for the test's lifetime.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the configuration is opened below.
        store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
        IobsConfiguration* raw = nullptr;
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // empty configuration.
        ASSERT_EQ(obsGetConfiguration(L"local", 0, &raw), S_OK);
        // Attach takes over the reference that came with raw. An assignment would add a second one
        // that nobody releases.
        configuration.Attach(raw);
    }
    IobsObjectPtr Object(const GUID& id) const { return configuration.GetObject(id); }
    // Keeps the order and any duplicates of the list. Each pointer must be non-empty, because
    // GetID calls through it.
    static std::vector<GUID> Ids(const std::vector<IobsObjectPtr>& objects) {
        std::vector<GUID> ids;
        for (const IobsObjectPtr& object : objects)
            ids.push_back(object.GetID());
        return ids;
    }

    IobsConfigurationPtr configuration;
};

// A stored object whose reference lists, writes and commits a test scripts; every other call answers
// E_NOTIMPL.
class ScriptedObject : public IobsObject {
public:
    // Takes the attribute id, capacity, object array and count of GetReferenceArray. While no
    // function is set, the call answers E_NOTIMPL.
    std::function<HRESULT(ULONG, ULONG, IobsObject**, ULONG*)> getReferenceArray;
    std::function<HRESULT(ULONG, ULONG, IobsObject**)> setReferenceArray;
    // The number of Commit calls so far; each of them succeeds.
    int commits = 0;

    // Answers for IUnknown and IobsObject only. On success the caller owns one more reference;
    // otherwise the out pointer is cleared.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid != IID_IUnknown && riid != IID_IobsObject) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references); }
    // Reaching 0 deletes nothing, so a test can keep the object on the stack and still read
    // references afterwards.
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--references); }
    // Succeeds as well: the comma expression stores the null id and then yields S_OK. All scripted
    // objects share this id, so ids cannot tell them apart.
    STDMETHODIMP GetID(GUID* id) override { return *id = GUID_NULL, S_OK; }
    STDMETHODIMP GetClass(IobsClass**) override { return E_NOTIMPL; }
    // Hands out no result object, so a smart pointer that receives it ends up empty; a null result
    // is accepted.
    STDMETHODIMP Commit(IUnknown** result) override {
        if (result)
            *result = nullptr;
        ++commits;
        return S_OK;
    }
    STDMETHODIMP SetI32(ULONG, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP SetU32(ULONG, ULONG) override { return E_NOTIMPL; }
    STDMETHODIMP SetF64(ULONG, double) override { return E_NOTIMPL; }
    STDMETHODIMP SetGuid(ULONG, GUID) override { return E_NOTIMPL; }
    STDMETHODIMP SetString(ULONG, LPCWSTR) override { return E_NOTIMPL; }
    STDMETHODIMP SetReference(ULONG, IobsObject*) override { return E_NOTIMPL; }
    STDMETHODIMP SetU32Array(ULONG, ULONG, const ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP SetReferenceArray(ULONG attribute, ULONG count, IobsObject** objects) override {
        return setReferenceArray ? setReferenceArray(attribute, count, objects) : E_NOTIMPL;
    }
    STDMETHODIMP GetI32(ULONG, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetU32(ULONG, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetF64(ULONG, double*) override { return E_NOTIMPL; }
    STDMETHODIMP GetGuid(ULONG, GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetString(ULONG, LPWSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetReference(ULONG, IobsObject**) override { return E_NOTIMPL; }
    STDMETHODIMP GetU32Array(ULONG, ULONG, ULONG*, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetReferenceArray(ULONG attribute, ULONG capacity, IobsObject** objects,
                                   ULONG* count) override {
        return getReferenceArray ? getReferenceArray(attribute, capacity, objects, count) : E_NOTIMPL;
    }
    STDMETHODIMP AddToReferenceArray(ULONG, IobsObject*) override { return E_NOTIMPL; }
    STDMETHODIMP RemoveFromReferenceArray(ULONG, IobsObject*) override { return E_NOTIMPL; }
    STDMETHODIMP GetConfiguration(IobsConfiguration**) override { return E_NOTIMPL; }

    // Starts at 1 for the test that owns the object; a higher value later means that somebody
    // still holds a reference.
    LONG references = 1;
};

} // namespace store_fixture
