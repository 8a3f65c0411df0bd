// Fixture of the device tree's tests: the stand-in store with the staged data dictionary, the simulated
// machine and the initialization library bound from the staged driver folder, the module's texts from
// the test program, a provider with a recording host and site, and items made as the registry makes
// them.
#pragma once

#include "delay_load/library_search.h"
#include "delay_load/obs_library.h"
#include "framework/item.h"
#include "framework/item_registration.h"
#include "framework/live_items.h"
#include "framework/module_handles.h"
#include "framework/provider.h"
#include "framework/testing/fake_host.h"
#include "store/obs_pointers.h"
#include "store/store_ids.h"
#include "utility/guid_text.h"

#include <afxwin.h>
#include <atlbase.h>
#include <standin/advapi32.h>
#include <standin/axvinit.h>
#include <standin/driver.h>
#include <standin/kernel32.h>
#include <standin/responder_testing.h>
#include <standin/store.h>
#include <standin/user32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tree_fixture {

namespace store = standin::store;
namespace driver = standin::driver;
namespace axvinit = standin::axvinit;

inline constexpr GUID kQ62xController = GuidFromText("{92F53003-1E88-448D-9D44-257292A5E625}");
inline constexpr GUID kLumoraController = GuidFromText("{86EE7C90-DD91-437F-9345-CF72BC37D57D}");
inline constexpr GUID kQ62xSettings = GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
inline constexpr wchar_t kRemoteSystem[] = L"LAB-PC";

inline std::string Windows(const char* posix) {
    return standin::ToWindowsPath(posix) + "\\";
}

// A site that hands out the stored objects of every configuration.
class StoreSite : public testing_support::RecordingSite {
public:
    STDMETHODIMP GetStoredObject(GUID id, IobsObject** object) override {
        *object = nullptr;
        for (const wchar_t* system : {L"local", kRemoteSystem}) {
            IobsConfigurationPtr configuration;
            if (SUCCEEDED(obsGetConfiguration(system, 0, &configuration)) && configuration &&
                SUCCEEDED(configuration->GetObject(id, object)) && *object)
                return S_OK;
        }
        return E_FAIL;
    }
};

class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
        standin::SetRegistryString(HKEY_LOCAL_MACHINE, "Software\\Brevantis\\Ombrio", "SelfRegisteredPath",
                                   Windows(STAGE_OMBRIO));
        if (GetDelayLoadSearchDirectories().empty()) {
            AddDelayLoadSearchDirectory(Windows(STAGE_DRIVER));
            AddDelayLoadSearchDirectory(Windows(STAGE_OMBRIO));
        }
        obModuleHandles().resourceInstance = GetModuleHandleA(nullptr);
        AfxGetStaticModuleState()->m_hCurrentResourceHandle = GetModuleHandleA(nullptr);
        // Loaded as the host loads it, so that it starts as a library of its own (its module state and
        // templates) and not only as a library this program links.
        dialogLibrary = LoadLibraryA((Windows(STAGE_DRIVER) + "AxivaneConfig.dll").c_str());
        ASSERT_NE(dialogLibrary, nullptr);
        driver::Reset();
        axvinit::Reset();
        standin::ClearBeepLog();
        store::AddSystem(kRemoteSystem);
        ASSERT_EQ(obsGetConfiguration(L"local", 0, &local), S_OK);
        site.localConfiguration = local;
        // A record that names only an object is completed into the record of that object's live item.
        site.completeRecord = [](BVIM& record) {
            for (auto& entry : obLiveItems)
                if (record.guidObject != GUID_NULL && entry.first.guidObject == record.guidObject &&
                    entry.second) {
                    CBVIM::Copy(record, entry.first);
                    return S_OK;
                }
            return S_OK;
        };
        CComObject<CobProvider>::CreateInstance(&provider);
        provider->AddRef();
        provider->Initialize(&site, 0, &host, 0);
    }
    void TearDown() override {
        for (IobItemUI3* item : items) {
            item->Unregister();
            item->Release();
        }
        items.clear();
        provider->Terminate();
        provider->Release();
        local.Release();
        store::Reset();
        FreeLibrary(dialogLibrary);
    }

    // A new item of class T for the record, initialised from the record's stored object (when it has
    // one) as the registry does; null when its initialisation fails or raises (its result in
    // `initialized`).
    template <class T> T* NewItem(const CBVIM& record, HRESULT* initialized = nullptr) {
        CComPolyObject<T>* object = nullptr;
        EXPECT_EQ(CComPolyObject<T>::CreateInstance(nullptr, &object), S_OK);
        object->AddRef();
        T* item = &object->m_contained;
        item->SetBoundMoniker(&record);
        IobsObjectPtr stored;
        IobsConfigurationPtr configuration;
        if (record.guidObject != GUID_NULL && SUCCEEDED(site.GetStoredObject(record.guidObject, &stored))) {
            IobsConfiguration* owning = nullptr;
            stored->GetConfiguration(&owning);
            configuration.Attach(owning);
        }
        HRESULT hr = E_FAIL;
        try {
            hr = item->Initialize(&record.guidObject, stored, configuration, &host, provider);
        } catch (...) {
            hr = E_FAIL;
        }
        if (initialized)
            *initialized = hr;
        if (FAILED(hr)) {
            object->Release();
            return nullptr;
        }
        obEnterLiveItem(record, static_cast<IobItemUI3*>(item), true);
        items.push_back(static_cast<IobItemUI3*>(item));
        return item;
    }
    // The record of a stored object of a system.
    static CBVIM RecordOf(const GUID& object, const wchar_t* machine = nullptr) {
        CBVIM record;
        record.guidObject = object;
        record.guidType = kStoredObjectRecordType;
        if (machine)
            record.bstrMachine = SysAllocString(machine);
        return record;
    }
    // A controller object of the local configuration, with its values in text form.
    static GUID AddController(const std::vector<std::pair<ULONG, std::string>>& values,
                              const GUID& cls = kQ62xController, const std::wstring& system = L"local") {
        store::Builder builder(system);
        const GUID id = builder.Add(cls, values);
        EXPECT_EQ(builder.Commit(), S_OK);
        return id;
    }
    static std::vector<HRESULT> Statuses(const std::string& function) {
        std::vector<HRESULT> statuses;
        for (const standin::LibraryCall& call : driver::Calls())
            if (call.function == function)
                statuses.push_back(call.status);
        return statuses;
    }

    standin::ScriptedResponder responder;
    StoreSite site;
    testing_support::RecordingHost host;
    CComObject<CobProvider>* provider = nullptr;
    IobsConfigurationPtr local;
    std::vector<IobItemUI3*> items;
    HMODULE dialogLibrary = nullptr;
};

} // namespace tree_fixture
