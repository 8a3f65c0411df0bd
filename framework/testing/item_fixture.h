// Fixture of the item tests: the stand-in store with the staged data dictionary, a provider initialised
// with a recording host and site, and a test item class whose hooks record their calls.
#pragma once

#include "framework/item.h"
#include "framework/live_items.h"
#include "framework/provider.h"
#include "framework/testing/fake_host.h"
#include "store/store_ids.h"

#include <atlbase.h>
#include <standin/counted_object.h>
#include <standin/kernel32.h>
#include <standin/store.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace item_fixture {

namespace store = standin::store;

// An item whose overridable operations record what reached them.
class CTestItem : public CobItemUI {
public:
    std::vector<std::string> calls;
    bool notifyCode6Answer = true;
    bool wantsKeys = false;
    HRESULT initializeResult = S_OK;
    HRESULT keyHookResult = S_OK;
    DWORD keyModifiers = 0;
    std::vector<IUnknown*> viewsToCreate;
    HRESULT createViewsResult = S_OK;
    static inline int instances = 0;

    CTestItem() { ++instances; }
    ~CTestItem() override { --instances; }

    HRESULT Initialize(const GUID* id, IobsObject* object, IobsConfiguration* configuration, IobHost* host,
                       CobProvider* provider) override {
        calls.push_back("Initialize");
        CobItemUI::Initialize(id, object, configuration, host, provider);
        return initializeResult;
    }
    void SetModified(DWORD) override { calls.push_back("SetModified"); }
    void OnApply(DWORD) override { calls.push_back("OnApply"); }
    void OnNotifyCode2(DWORD) override { calls.push_back("Code2"); }
    void OnNotifyCode3(DWORD) override { calls.push_back("Code3"); }
    void OnNotifyCode4(DWORD) override { calls.push_back("Code4"); }
    void OnRefreshItem(DWORD) override { calls.push_back("OnRefreshItem"); }
    bool QueryNotifyCode6(DWORD) override {
        calls.push_back("Code6");
        return notifyCode6Answer;
    }
    void OnNotifyCode7(DWORD) override { calls.push_back("Code7"); }
    void OnNotifyCode8(DWORD) override { calls.push_back("Code8"); }
    HRESULT DeleteItem(DWORD flag) override {
        calls.push_back("DeleteItem");
        return deleteThrough ? CobItemUI::DeleteItem(flag) : S_OK;
    }
    bool WantsKeys() override { return wantsKeys; }
    HRESULT OnKeyHook(UINT, WPARAM, DWORD modifiers) override {
        keyModifiers = modifiers;
        calls.push_back("OnKeyHook");
        return keyHookResult;
    }
    HRESULT CreateViews(ULONG, std::vector<CComPtr<IUnknown>>& views) override {
        views.insert(views.end(), viewsToCreate.begin(), viewsToCreate.end());
        return createViewsResult;
    }

    void SetHelp(std::string text0, DWORD id0, DWORD id3) {
        m_helpText0 = std::move(text0);
        m_helpId0 = id0;
        m_helpId3 = id3;
    }
    void SetIcon(ULONG kind, LONG id) { m_iconIds[kind] = id; }
    const std::string& ModulePath() const { return m_modulePath; }

    bool deleteThrough = true;
};

// Ombrio's second host object: records the nodes it is asked to remove.
class RecordingNodes : public standin::CountedObject<IobHostNodes> {
public:
    STDMETHODIMP RemoveNode(BVIM* record) override {
        removed.push_back(record->guidObject);
        return S_OK;
    }

    std::vector<GUID> removed;
};

// A site that hands out the stored objects a test chooses.
class StoreSite : public testing_support::RecordingSite {
public:
    STDMETHODIMP GetStoredObject(GUID id, IobsObject** object) override {
        *object = nullptr;
        return storedObject ? storedObject(id, object) : E_FAIL;
    }
    std::function<HRESULT(const GUID&, IobsObject**)> storedObject;
};

class ItemFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
        ASSERT_EQ(obsGetConfiguration(L"local", 0, &configuration), S_OK);
        CComObject<CobProvider>::CreateInstance(&provider);
        provider->AddRef();
        provider->Initialize(&site, 0, &host, 0);
        // The site completes a record that carries only an object id into the record of that item.
        site.completeRecord = [this](BVIM& record) {
            for (auto& entry : obLiveItems)
                if (entry.first.guidObject == record.guidObject) {
                    CBVIM::Copy(record, entry.first);
                    return S_OK;
                }
            return S_OK;
        };
    }
    void TearDown() override {
        for (CTestItem* item : items) {
            item->Unregister();
            static_cast<IobItemUI3*>(item)->Release();
        }
        items.clear();
        configuration.Release();
        provider->Terminate();
        provider->Release();
        store::Reset();
    }

    // A new item with one reference, held by the fixture.
    CTestItem* NewItem() {
        CComPolyObject<CTestItem>* object = nullptr;
        EXPECT_EQ(CComPolyObject<CTestItem>::CreateInstance(nullptr, &object), S_OK);
        object->AddRef();
        CTestItem* item = &object->m_contained;
        items.push_back(item);
        return item;
    }
    CComPtr<IobsObject> Object(const GUID& id) {
        CComPtr<IobsObject> object;
        EXPECT_EQ(configuration->GetObject(id, &object), S_OK);
        return object;
    }
    // An item bound to the stored object `id`, entered into the map of live items under a record
    // of that object.
    CTestItem* BoundItem(const GUID& id) {
        CTestItem* item = NewItem();
        CBVIM record;
        record.guidObject = id;
        record.guidType = kStoredObjectRecordType;
        item->SetBoundMoniker(&record);
        item->Initialize(&id, Object(id), configuration, &host, provider);
        obLiveItems[item->Record()] = static_cast<IobItemUI3*>(item);
        return item;
    }
    static std::wstring Name(BSTR text) { return text ? std::wstring(text) : L"<null>"; }

    StoreSite site;
    testing_support::RecordingHost host;
    CComObject<CobProvider>* provider = nullptr;
    CComPtr<IobsConfiguration> configuration;
    std::vector<CTestItem*> items;
};

} // namespace item_fixture
