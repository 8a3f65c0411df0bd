/*
 * Drives the provider's export and import through its expert interface, against a simulated store
 * whose systems the tests fill themselves. One fixture creates the provider and points it at a
 * staged driver folder; two others build on it, one with a device and two settings sets to export,
 * the other with a second system whose sets are packed and imported into the local one. A provider
 * subclass records the upgrades and name checks, while injected faults, the store's call log and
 * its reference counts show failures, repeated reads and leaks.
 */
#include "core/motion_provider.h"
#include "utility/guid_text.h"

#include "delay_load/library_search.h"

#include "framework/module_handles.h"
#include "framework/testing/fake_host.h"
#include "store/store_ids.h"

#include <ombrio_package.h>

#include <atlbase.h>
#include <standin/advapi32.h>
#include <standin/kernel32.h>
#include <standin/resources.h>
#include <standin/store.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace {

namespace store = standin::store;

// Class of the settings sets the tests add; an enumeration of StoreClass::ExportableSettings finds
// its objects.
constexpr GUID kQ62xSettings = GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
// Spelled out here and not taken from ItemType::SettingsSet, so that a changed constant there
// fails the export test.
constexpr GUID kSettingsSetItemType = GuidFromText("{5EA8BBE1-FA2E-4557-8309-AEC9394226AD}");
constexpr HRESULT kPackageNewer = static_cast<HRESULT>(0x80040419);
constexpr ULONG kInstalledVersion = 10; // the staged data dictionary's

// Owns one reference and releases it at the end of its scope. The constructor takes over the
// caller's reference without adding one, a move empties its source, and copying is refused because
// two holders would release the same reference. `p` is open so that calls can write into
// `&held.p`; it must be null at that moment, or the reference it held is lost.
template <class T> struct Held {
    T* p = nullptr;
    Held() = default;
    explicit Held(T* raw) : p(raw) {}
    Held(const Held&) = delete;
    Held(Held&& other) noexcept : p(std::exchange(other.p, nullptr)) {}
    ~Held() {
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
};

// The provider with the upgrade recorded (and replaced when a test says so) and its fields in view.
class CTestProvider : public CAxivaneUIProvider {
public:
    HRESULT UpgradeSettings(IobsObject** settings, ULONG from, ULONG to, CUpgradeNames& names) override {
        // The ID is taken first, since the upgrade may put another object in place of this one.
        GUID id{};
        (*settings)->GetID(&id);
        // Recorded before the upgrade runs, so a call that fails is counted too, and the size of
        // the list is the number of the present call, from 1.
        upgrades.emplace_back(id, from, to);
        return upgrade ? upgrade(upgrades.size())
                       : CAxivaneUIProvider::UpgradeSettings(settings, from, to, names);
    }
    void MakeNamesUnique(IobsObject** copies, ULONG count) override {
        // Adds up over all calls and counts the copies handed to the check, not the names that it
        // changes; null entries are left out.
        for (ULONG i = 0; i < count; ++i)
            renamed += copies[i] != nullptr;
        CAxivaneUIProvider::MakeNamesUnique(copies, count);
    }
    // True when the fields that EndImport resets are all clear; a field added to EndImport belongs
    // here too.
    bool Empty() const {
        return !m_importPackage && !m_sourceConfiguration && !m_attachedConfiguration &&
               !m_attachedWithSystemName && !m_installedDataVersion && !m_exportedDataVersion;
    }
    IobpcPackage* ImportPackage() const { return m_importPackage; }
    LONG AttachedWithSystemName() const { return m_attachedWithSystemName; }
    ULONG ExportedVersion() const { return m_exportedDataVersion; }

    std::function<HRESULT(size_t call)> upgrade; // by the number of the call, from 1
    std::vector<std::tuple<GUID, ULONG, ULONG>> upgrades;
    int renamed = 0;
};

// The separator is added only in front of a file name. A caller that wants a folder to end in a
// backslash adds it itself, as SetUp does.
std::string Windows(const char* posix, const char* file = "") {
    return standin::ToWindowsPath(posix) + (*file ? "\\" : "") + file;
}

class ExpertTest : public ::testing::Test {
protected:
    void SetUp() override {
        store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
        standin::SetRegistryString(HKEY_LOCAL_MACHINE, "Software\\Brevantis\\Ombrio", "SelfRegisteredPath",
                                   Windows(STAGE_OMBRIO) + "\\");
        AddDelayLoadSearchDirectory(Windows(STAGE_OMBRIO) + "\\");
        // The provider derives the path of the data dictionary from this folder, so the staged
        // dictionary, of version 10, is the installed one unless a test moves the module.
        UseDriverFolder(STAGE_DRIVER);
        obModuleHandles().resourceInstance = GetModuleHandleA(nullptr);
        CComObject<CTestProvider>::CreateInstance(&provider);
        // CreateInstance gives an object with a reference count of 0. This reference keeps it
        // alive until TearDown releases it.
        provider->AddRef();
        provider->Initialize(static_cast<IUnknown*>(&site), 0, static_cast<IUnknown*>(&host), 0);
    }
    void TearDown() override {
        // Lets go of a package or configuration that a test left attached, before the provider is
        // terminated and released.
        provider->EndImport();
        provider->Terminate();
        provider->Release();
    }
    static void UseDriverFolder(const char* posixFolder) {
        // Changes the instance from which the provider finds its own folder, and with it the
        // installed data version. The change lasts until the next call, and SetUp makes one for
        // each test.
        _Module.m_hInst = standin::ModuleHandleForPath(Windows(posixFolder, "AxivaneUI.obx"));
    }
    IobpcExpert2* Expert() const { return static_cast<IobpcExpert2*>(provider); }
    static Held<IobsConfiguration> Open(const wchar_t* system) {
        Held<IobsConfiguration> configuration;
        EXPECT_EQ(obsGetConfiguration(system, 0, &configuration.p), S_OK);
        return configuration;
    }
    // A package holding the sets of a system, with the version stream when a version is given.
    static Held<IobpcPackage> PackageOf(const wchar_t* system, const std::vector<GUID>& sets,
                                        std::optional<ULONG> version) {
        Held<IobpcPackage> package;
        EXPECT_EQ(ombrio::CreatePackage(&package.p), S_OK);
        Held<IobsConfiguration> configuration = Open(system);
        std::vector<IobsObject*> objects;
        for (const GUID& id : sets) {
            IobsObject* object = nullptr;
            configuration->GetObject(id, &object);
            objects.push_back(object);
        }
        // The same exclusion as in the provider's Export, so the package looks like an exported
        // one.
        const ULONG excluded[] = {StoreAttribute::UsedBy};
        EXPECT_EQ(package->AddObjects(static_cast<ULONG>(objects.size()), objects.data(), 1, 1, excluded),
                  S_OK);
        // GetObject gave a reference for each set; they are returned once the package has taken
        // the objects in.
        for (IobsObject* object : objects)
            object->Release();
        // Without a version the package gets no stream at all, which is different from a stream
        // that holds 0.
        if (version) {
            Held<IStream> stream;
            package->CreateStream(kAxivaneProviderId, &stream.p);
            // Writes the number as it lies in memory. On a little-endian machine that is the
            // lowest byte first, the order the import reads.
            stream->Write(&*version, 4, nullptr);
        }
        return package;
    }
    // Lists the names in the order of the enumeration, with copies that are not committed yet
    // included; a set without a name appears as "?".
    static std::vector<std::wstring> SetNames(const wchar_t* system) {
        Held<IobsConfiguration> configuration = Open(system);
        std::vector<GUID> ids;
        CAxivaneUIProvider::EnumerateObjectsOfClass(configuration.p, StoreClass::ExportableSettings, ids);
        std::vector<std::wstring> names;
        for (const GUID& id : ids)
            names.push_back(Utf16(store::CurrentValue(system, id, StoreAttribute::Name).value_or("?")));
        return names;
    }
    // Widens each char by itself, which is right only for ASCII text such as the names used here.
    static std::wstring Utf16(const std::string& text) { return std::wstring(text.begin(), text.end()); }

    CComObject<CTestProvider>* provider = nullptr;
    testing_support::RecordingHost host;
    testing_support::RecordingSite site;
};

// ---- Enumeration -----------------------------------------------------------------------------

TEST_F(ExpertTest, EnumerationFetchesTenAtATimeUntilAShortBatch) {
    // The sizes lie on both sides of the batch of 10. For 0 and 9 one fetch is enough, 10 and 11
    // need two, and 20 needs three, the last of them empty.
    for (size_t n : {0u, 9u, 10u, 11u, 20u}) {
        const std::wstring system = L"count" + std::to_wstring(n);
        store::Builder builder(system);
        std::vector<GUID> made;
        for (size_t i = 0; i < n; ++i)
            made.push_back(builder.Add(kQ62xSettings, {}, false));
        Held<IobsConfiguration> configuration = Open(system.c_str());
        // Started after the configuration is open, so that the log covers the enumeration alone.
        store::StartCallLog();
        std::vector<GUID> ids;
        EXPECT_EQ(
            CAxivaneUIProvider::EnumerateObjectsOfClass(configuration.p, StoreClass::ExportableSettings, ids),
            S_FALSE)
            << n;
        store::StopCallLog();
        EXPECT_EQ(ids, made) << n;
        size_t fetches = 0;
        for (const store::Call& call : store::CallLog())
            fetches += call.method == "IobsEnumID::Next";
        // Whole batches and one more: 9 / 10 + 1 = 1, and 10 / 10 + 1 = 2, because a full batch
        // always asks for another.
        EXPECT_EQ(fetches, n / 10 + 1) << n;
    }
    EXPECT_EQ(store::LiveHandles(), 0) << "query and enumerator are released";
}

TEST_F(ExpertTest, AFailedFetchEndsTheEnumerationWithItsFailure) {
    store::Builder builder(L"local");
    for (int i = 0; i < 20; ++i)
        builder.Add(kQ62xSettings, {}, false);
    store::Fault fault;
    fault.method = "IobsEnumID::Next";
    // The first fetch succeeds with 10 of the 20 sets and the second is made to fail.
    fault.nth = 2;
    fault.result = E_ACCESSDENIED;
    store::InjectFault(fault);
    Held<IobsConfiguration> configuration = Open(L"local");
    std::vector<GUID> ids;
    EXPECT_EQ(
        CAxivaneUIProvider::EnumerateObjectsOfClass(configuration.p, StoreClass::ExportableSettings, ids),
        E_ACCESSDENIED);
    // The batch read before the failure stays in the list, so a caller has to look at the result
    // and not at the size.
    EXPECT_EQ(ids.size(), 10u);
}

// ---- Attach, records and export ----------------------------------------------------------------

TEST_F(ExpertTest, AttachSetsTheFlagOnlyWithANameAndPassesTheStoreFailureOn) {
    EXPECT_EQ(Expert()->AttachConfiguration(nullptr, 0), S_OK);
    EXPECT_EQ(provider->AttachedWithSystemName(), 0);
    EXPECT_EQ(Expert()->AttachConfiguration(L"local", 0), S_OK);
    EXPECT_EQ(provider->AttachedWithSystemName(), 1);
    EXPECT_EQ(Expert()->AttachConfiguration2(nullptr, 0), S_OK);
    EXPECT_EQ(provider->AttachedWithSystemName(), 1) << "the second attach leaves the flag";
    // A system that does not exist gives the store's own failure code, not a general E_FAIL.
    EXPECT_EQ(Expert()->AttachConfiguration(L"nowhere", 0), store::kUnknownSystem);
    store::Fault fault;
    fault.method = "obsGetConfiguration";
    fault.result = E_ACCESSDENIED;
    store::InjectFault(fault);
    EXPECT_EQ(Expert()->AttachConfiguration2(nullptr, 0), E_ACCESSDENIED);
    EXPECT_EQ(Expert()->DetachConfiguration(), S_OK);
    // Five attaches ran on one provider, two of them failing, against a single detach. The count
    // can be 0 only if each attach gave up the configuration of the one before.
    EXPECT_EQ(store::ConfigurationReferences(L"local"), 0) << "every attach released its configuration";
}

TEST_F(ExpertTest, WithoutAConfigurationNothingIsCalledThroughNull) {
    BVIM* records = nullptr;
    // Starts at 7 to show that the count is cleared even though the call fails.
    ULONG count = 7;
    EXPECT_EQ(Expert()->GetExportSet(&records, &count), E_FAIL);
    EXPECT_EQ(count, 0u);
    Held<IobpcPackage> package;
    ombrio::CreatePackage(&package.p);
    // The package is a real one, so the missing configuration is the only reason for the failure.
    EXPECT_EQ(Expert()->Export(nullptr, 0, package.p, 0, 0), E_FAIL);
    EXPECT_EQ(Expert()->Import(nullptr, 0, 0, 0, 0, 0), E_FAIL);
    EXPECT_EQ(Expert()->CommitImport(0, 0, 0), E_FAIL);
    EXPECT_EQ(Expert()->RevertImport(0, 0, 0), E_FAIL);
    EXPECT_EQ(Expert()->EnumerateExportable(&records, &count), E_FAIL);
}

TEST_F(ExpertTest, ExpertRecordNamesTheExpert) {
    OBEXPERTINFO info;
    // Fills each byte with a pattern, so that a field the call does not write, such as a reserved
    // one, shows up below.
    std::memset(&info, 0xAB, sizeof info);
    ASSERT_EQ(Expert()->GetExpertInfo(&info), S_OK);
    // The size is written out as a number, so that a change in the layout of the structure is
    // noticed.
    EXPECT_EQ(info.cbSize, 56u);
    EXPECT_STREQ(info.bstrName, L"Axivane");
    EXPECT_EQ(info.clsidExpert, GuidFromText("{F636AFC9-8A41-4D81-9112-8AB66E6C3024}"));
    EXPECT_EQ(info.guidProvider, kAxivaneProviderId);
    EXPECT_EQ(info.dwCapabilities, 7u);
    EXPECT_EQ(info.dwReserved1, 0u);
    EXPECT_EQ(info.dwReserved2, 0u);
    standin::IconDescription icon;
    ASSERT_TRUE(standin::DescribeIcon(info.hIcon, icon));
    EXPECT_EQ(icon.id, 101u);
    EXPECT_EQ(icon.width, GetSystemMetrics(SM_CXSMICON));
    // The icon is the caller's own, which is why the test destroys it at the end.
    EXPECT_FALSE(icon.shared);
    SysFreeString(info.bstrName);
    DestroyIcon(info.hIcon);
}

class ExportTest : public ExpertTest {
protected:
    void SetUp() override {
        ExpertTest::SetUp();
        // One device uses the first set and nothing uses the second, so a correct export set has
        // exactly one entry.
        store::Builder local;
        GUID device = local.Add(StoreClass::MotionController, {{StoreAttribute::Name, "Board 1"}}, false);
        used = local.Add(kQ62xSettings, {{StoreAttribute::Name, "Used"}}, false);
        local.Add(kQ62xSettings, {{StoreAttribute::Name, "Unused"}}, false);
        // This link is what gives `used` a user; without it the export set would be empty.
        local.Link(device, used);
        ASSERT_EQ(local.Commit(), S_OK);
    }
    GUID used{};
};

TEST_F(ExportTest, TheExportSetHoldsOnlySetsThatADeviceUses) {
    ASSERT_EQ(Expert()->AttachConfiguration(nullptr, 0), S_OK);
    BVIM* records = nullptr;
    ULONG count = 0;
    EXPECT_EQ(Expert()->GetExportSet(&records, &count), S_FALSE) << "the enumeration's last result";
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(records[0].cbSize, 52u);
    // A null machine name and type list mean that freeing the array, as done below, releases
    // everything.
    EXPECT_EQ(records[0].bstrMachine, nullptr);
    EXPECT_EQ(records[0].guidObject, used);
    EXPECT_EQ(records[0].lKind, 1);
    EXPECT_EQ(records[0].guidType, kSettingsSetItemType);
    EXPECT_EQ(records[0].pTypeGuids, nullptr);
    EXPECT_EQ(records[0].cTypeGuids, 0u);
    CoTaskMemFree(records);
}

TEST_F(ExportTest, ObjectInfoIsFilledOnlyAfterANamedAttach) {
    BVIM record{};
    record.cbSize = 52;
    record.guidObject = used;
    OBOBJECTINFO info;
    ASSERT_EQ(Expert()->AttachConfiguration(nullptr, 0), S_OK);
    // Pattern bytes instead of zeros: the comparison below passes only if the call clears the
    // whole record and then writes its size.
    std::memset(&info, 0xAB, sizeof info);
    EXPECT_EQ(Expert()->GetExportObjectInfo(&record, &info), S_OK);
    OBOBJECTINFO onlySize{};
    onlySize.cbSize = 28;
    EXPECT_EQ(std::memcmp(&info, &onlySize, sizeof info), 0);

    ASSERT_EQ(Expert()->AttachConfiguration(L"local", 0), S_OK);
    // The record can be used again without freeing, because the call after the unnamed attach left
    // no name or parent in it.
    ASSERT_EQ(Expert()->GetExportObjectInfo(&record, &info), S_OK);
    EXPECT_EQ(info.dwFlags, 0x10u);
    EXPECT_STREQ(info.bstrName, L"Used");
    standin::IconDescription icon;
    ASSERT_TRUE(standin::DescribeIcon(info.hIcon, icon));
    // This icon comes from LoadIcon and is shared, so unlike the expert's icon it is not destroyed
    // below.
    EXPECT_EQ(icon.id, 103u);
    ASSERT_NE(info.pParent, nullptr);
    EXPECT_EQ(info.pParent->cbSize, 52u);
    // The parent's identity is written out as text, apart from the constants the provider uses, so
    // that a change in either of them fails here.
    EXPECT_EQ(info.pParent->guidObject, GuidFromText("{445BED7A-A46D-419A-83AF-EB9A5F6E63ED}"));
    EXPECT_EQ(info.pParent->lKind, 0);
    EXPECT_EQ(info.pParent->guidType, GuidFromText("{029EEF3E-A196-445D-855E-76454BD8237F}"));
    SysFreeString(info.bstrName);
    CoTaskMemFree(info.pParent);
}

TEST_F(ExportTest, ExportRecordsTheInstalledVersionBesideTheSets) {
    ASSERT_EQ(Expert()->AttachConfiguration(nullptr, 0), S_OK);
    BVIM* records = nullptr;
    ULONG count = 0;
    Expert()->GetExportSet(&records, &count);
    Held<IobpcPackage> package;
    ASSERT_EQ(ombrio::CreatePackage(&package.p), S_OK);
    EXPECT_EQ(Expert()->Export(records, count, package.p, 0, 0), S_OK);
    CoTaskMemFree(records);
    Held<IStream> stream;
    ASSERT_EQ(package->OpenStream(kAxivaneProviderId, &stream.p), S_OK);
    // Has room for one byte more than a version takes, so that a stream longer than four bytes
    // would be noticed.
    BYTE bytes[5] = {};
    ULONG read = 0;
    stream->Read(bytes, 5, &read);
    EXPECT_EQ(read, 4u) << "exactly four bytes";
    // The lowest byte comes first, and 10 fits into it.
    EXPECT_EQ(bytes[0], kInstalledVersion);
    Held<IobsConfiguration> inside;
    package->GetConfiguration(&inside.p);
    std::vector<GUID> sets;
    CAxivaneUIProvider::EnumerateObjectsOfClass(inside.p, StoreClass::ExportableSettings, sets);
    EXPECT_EQ(sets.size(), 1u);
    EXPECT_EQ(store::ObjectReferences(L"local", used), 0) << "the resolved objects are released";
}

// Without a readable data version the package stays empty: an import would otherwise take current
// data for version 0 and upgrade them again.
TEST_F(ExportTest, ExportWithoutADataDictionaryAddsNothing) {
    ASSERT_EQ(Expert()->AttachConfiguration(nullptr, 0), S_OK);
    BVIM record{};
    record.cbSize = 52;
    record.guidObject = used;
    // No dictionary can be loaded from this folder, so Export fails before it creates the version
    // stream. The checks below look for both effects: no stream and no sets.
    UseDriverFolder("/nonexistent/Axivane/Bin");
    Held<IobpcPackage> package;
    ASSERT_EQ(ombrio::CreatePackage(&package.p), S_OK);
    EXPECT_EQ(Expert()->Export(&record, 1, package.p, 0, 0), E_FAIL);
    Held<IStream> stream;
    EXPECT_EQ(package->OpenStream(kAxivaneProviderId, &stream.p), STG_E_FILENOTFOUND);
    Held<IobsConfiguration> inside;
    package->GetConfiguration(&inside.p);
    std::vector<GUID> sets;
    CAxivaneUIProvider::EnumerateObjectsOfClass(inside.p, StoreClass::ExportableSettings, sets);
    EXPECT_TRUE(sets.empty());
}

// The version is the one field read from the dictionary's record, whatever it leaves in the others.
TEST_F(ExportTest, TheDataVersionIsReadAloneFromTheRecord) {
    // The dictionary in this folder reports version 7, not the 10 of the staged one, so the value
    // must come from the folder just chosen.
    UseDriverFolder(VERSION_ONLY_DRIVER);
    ULONG version = 0;
    EXPECT_EQ(CAxivaneUIProvider::GetDataDictionaryVersion(&version), S_OK);
    EXPECT_EQ(version, 7u);
}

// ---- Import ----------------------------------------------------------------------------------

class ImportTest : public ExpertTest {
protected:
    void SetUp() override {
        ExpertTest::SetUp();
        store::AddSystem(L"exporter");
        store::Builder exporter(L"exporter");
        // "Default" also exists in the local system set up below, so its copy has to take another
        // name, while "Fast" and "Slow" can keep theirs.
        for (const char* name : {"Default", "Fast", "Slow"})
            sets.push_back(exporter.Add(kQ62xSettings, {{StoreAttribute::Name, name}}, false));
        ASSERT_EQ(exporter.Commit(), S_OK);
        store::Builder local;
        local.Add(kQ62xSettings, {{StoreAttribute::Name, "Default"}}, false);
        ASSERT_EQ(local.Commit(), S_OK);
    }
    // Begins the import of the package into the local configuration; the records of its sets.
    std::vector<BVIM> Begin(IobpcPackage* package) {
        // Starts at 5 to show that BeginImport writes the 0.
        DWORD value = 5;
        EXPECT_EQ(Expert()->BeginImport(package, 0, &value), S_OK);
        EXPECT_EQ(value, 0u);
        EXPECT_EQ(Expert()->AttachConfiguration2(nullptr, 0), S_OK);
        BVIM* records = nullptr;
        ULONG count = 0;
        // Tested with SUCCEEDED because a complete enumeration may end in S_FALSE.
        EXPECT_TRUE(SUCCEEDED(Expert()->EnumerateExportable(&records, &count)));
        // Copies the records but not what they point to: the copies and the array share machine
        // names and type lists until the loop below frees them.
        std::vector<BVIM> result(records, records + count);
        for (BVIM& record : result) {
            SysFreeString(record.bstrMachine);
            CoTaskMemFree(record.pTypeGuids);
            // Import looks only at the object's ID, so the records stay usable with their pointers
            // cleared, and the tests can duplicate or outlive them without freeing anything twice.
            record.bstrMachine = nullptr;
            record.pTypeGuids = nullptr;
            record.cTypeGuids = 0;
        }
        CoTaskMemFree(records);
        return result;
    }
    HRESULT Import(std::vector<BVIM>& records) {
        return Expert()->Import(records.data(), static_cast<ULONG>(records.size()), 0, 0, 0, 0);
    }
    std::vector<GUID> sets;
};

// The description a refusal left in the thread's error object, which is taken; empty without one.
std::wstring TakenErrorDescription() {
    CComPtr<IErrorInfo> error;
    // GetErrorInfo also clears the thread's error object, so a second call would find nothing.
    if (GetErrorInfo(0, &error.p) != S_OK || !error)
        return {};
    CComBSTR description;
    error->GetDescription(&description.m_str);
    return description.m_str ? std::wstring(description.m_str) : std::wstring();
}

TEST_F(ImportTest, BeginImportReadsTheVersionStreamAndRefusesNewerPackages) {
    struct Case {
        std::optional<ULONG> version;
        HRESULT result;
        ULONG exported;
    };
    // With 10 installed, a missing stream counts as version 0, and 9 and 10 are accepted. 11 is
    // refused, and so are the two values with the top bit set, which a signed comparison would
    // take for negative and let through. A refused package leaves the exported version at 0.
    const Case cases[] = {
        {std::nullopt, S_OK, 0},
        {kInstalledVersion - 1, S_OK, kInstalledVersion - 1},
        {kInstalledVersion, S_OK, kInstalledVersion},
        {kInstalledVersion + 1, kPackageNewer, 0},
        {0x80000000, kPackageNewer, 0},
        {0xFFFFFFFF, kPackageNewer, 0},
    };
    for (const Case& c : cases) {
        Held<IobpcPackage> package = PackageOf(L"exporter", sets, c.version);
        DWORD value = 5;
        // Removes a reason left by an earlier call, so that the description read next can only
        // come from this one.
        SetErrorInfo(0, nullptr);
        EXPECT_EQ(Expert()->BeginImport(package.p, 0, &value), c.result) << c.version.value_or(0xFFFF);
        // The version is read only for refused cases, and each of those has one.
        EXPECT_EQ(TakenErrorDescription(), SUCCEEDED(c.result)
                                               ? L""
                                               : L"The package was exported with data version " +
                                                     std::to_wstring(*c.version) +
                                                     L", newer than the installed data version " +
                                                     std::to_wstring(kInstalledVersion) + L".");
        EXPECT_EQ(value, 0u);
        EXPECT_EQ(provider->ExportedVersion(), c.exported);
        EXPECT_EQ(provider->ImportPackage(), SUCCEEDED(c.result) ? package.p : nullptr);
        Expert()->EndImport();
        EXPECT_TRUE(provider->Empty());
        // AddRef answers the new count: 2 is the test's own reference and the one just added,
        // which is returned at once.
        EXPECT_EQ(package->AddRef(), 2u) << "no reference is kept";
        package->Release();
    }
}

TEST_F(ImportTest, AShortVersionStreamIsRefused) {
    Held<IobpcPackage> package = PackageOf(L"exporter", sets, std::nullopt);
    Held<IStream> stream;
    package->CreateStream(kAxivaneProviderId, &stream.p);
    // Two bytes in place of four: the stream exists, so the package does not pass for one of
    // version 0.
    stream->Write("\x01\x00", 2, nullptr);
    DWORD value = 0;
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(Expert()->BeginImport(package.p, 0, &value), E_FAIL);
    EXPECT_NE(TakenErrorDescription().find(L"does not hold the 4 bytes"), std::wstring::npos);
    EXPECT_EQ(provider->ImportPackage(), nullptr);
}

TEST_F(ImportTest, EqualVersionsCopyWithoutUpgradeAndUniqueNames) {
    Held<IobpcPackage> package = PackageOf(L"exporter", sets, kInstalledVersion);
    std::vector<BVIM> records = Begin(package.p);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(Import(records), S_OK);
    EXPECT_TRUE(provider->upgrades.empty());
    // All three copies go through the name check, although only one of them gets a new name.
    EXPECT_EQ(provider->renamed, 3);
    // The set that was already there keeps "Default" and the copy becomes "Default 1".
    EXPECT_EQ(SetNames(L"local"), (std::vector<std::wstring>{L"Default", L"Default 1", L"Fast", L"Slow"}));
    EXPECT_EQ(Expert()->CommitImport(0, 0, 0), S_OK);
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
}

TEST_F(ImportTest, OlderSetsAreUpgradedInOrderAndMissingOnesSkipped) {
    // Without a version stream the package is of version 0, below the installed 10, so each set
    // found goes through the upgrade.
    Held<IobpcPackage> package = PackageOf(L"exporter", sets, std::nullopt);
    std::vector<BVIM> records = Begin(package.p);
    ASSERT_EQ(records.size(), 3u);
    BVIM missing = records[0];
    missing.guidObject = GuidFromText("{00000000-0000-0000-0000-000000000001}");
    // Put between the first set and the second: four records now stand for three sets, with a null
    // entry at index 1.
    records.insert(records.begin() + 1, missing);
    provider->upgrade = [](size_t) { return S_OK; };
    EXPECT_EQ(Import(records), S_OK);
    ASSERT_EQ(provider->upgrades.size(), 3u) << "the null entry is skipped";
    for (size_t i = 0; i < 3; ++i) {
        auto [id, from, to] = provider->upgrades[i];
        // Steps over the missing record: calls 0, 1 and 2 belong to records 0, 2 and 3.
        EXPECT_EQ(id, records[i < 1 ? 0 : i + 1].guidObject);
        EXPECT_EQ(from, 0u) << "a package without a version stream is of version 0";
        EXPECT_EQ(to, kInstalledVersion);
    }
    // Three copies and the local system's own set; the missing record adds none.
    EXPECT_EQ(SetNames(L"local").size(), 4u);
    // The copies are not committed yet, so a revert takes them away and leaves the set that was
    // there before.
    EXPECT_EQ(Expert()->RevertImport(0, 0, 0), S_OK);
    EXPECT_EQ(SetNames(L"local"), (std::vector<std::wstring>{L"Default"}));
}

TEST_F(ImportTest, AFailedUpgradeCopiesNothing) {
    Held<IobpcPackage> package = PackageOf(L"exporter", sets, kInstalledVersion - 1);
    std::vector<BVIM> records = Begin(package.p);
    // The first set is upgraded and the second fails, so the test also shows that the one already
    // upgraded is not copied.
    provider->upgrade = [](size_t call) { return call == 2 ? E_ACCESSDENIED : S_OK; };
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(Import(records), E_ACCESSDENIED);
    const std::wstring reason = TakenErrorDescription();
    EXPECT_NE(reason.find(L"cannot be upgraded from data version " + std::to_wstring(kInstalledVersion - 1) +
                          L" to " + std::to_wstring(kInstalledVersion) + L": nothing is imported"),
              std::wstring::npos)
        << reason;
    EXPECT_EQ(provider->upgrades.size(), 2u) << "the upgrade stops at the first failure";
    // The name check comes after the copying, so 0 shows that the import ended before either of
    // them.
    EXPECT_EQ(provider->renamed, 0);
    EXPECT_EQ(SetNames(L"local"), (std::vector<std::wstring>{L"Default"}));
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
}

TEST_F(ImportTest, TheStoredSettingsUpgradeRunsOnThePackagesObjects) {
    Held<IobpcPackage> package = PackageOf(L"exporter", sets, kInstalledVersion - 1);
    std::vector<BVIM> records = Begin(package.p);
    // No replacement is set here, so the provider's own upgrade runs on the three sets of version
    // 9.
    EXPECT_EQ(Import(records), S_OK);
    EXPECT_EQ(provider->upgrades.size(), 3u);
    EXPECT_EQ(SetNames(L"local").size(), 4u);
}

// The name checks of the upgrades read the package's sets once for the whole import, not once for each
// set whose name is taken.
TEST_F(ImportTest, TheUpgradesNameChecksReadThePackagesSetsOnce) {
    store::Builder exporter(L"exporter");
    std::vector<GUID> same;
    // Four sets of the same name, so that the name check of each upgrade finds its name taken.
    for (int i = 0; i < 4; ++i)
        same.push_back(exporter.Add(kQ62xSettings, {{StoreAttribute::Name, "Default"}}, false));
    ASSERT_EQ(exporter.Commit(), S_OK);
    Held<IobpcPackage> package = PackageOf(L"exporter", same, kInstalledVersion - 1);
    std::vector<BVIM> records = Begin(package.p);
    store::StartCallLog();
    EXPECT_EQ(Import(records), S_OK);
    store::StopCallLog();
    const std::vector<store::Call> calls = store::CallLog();
    for (const BVIM& record : records)
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [&](const store::Call& call) {
                                    return call.method == "IobsConfiguration::GetObject" &&
                                           call.system != L"local" && call.object == record.guidObject;
                                }),
                  2)
            << "found for the upgrade, and read once by the name checks";
    // The local "Default" keeps its name and the four copies take the numbers 1 to 4.
    EXPECT_EQ(SetNames(L"local"), (std::vector<std::wstring>{L"Default", L"Default 1", L"Default 2",
                                                             L"Default 3", L"Default 4"}));
}

TEST_F(ImportTest, EndImportResetsEveryField) {
    Held<IobpcPackage> package = PackageOf(L"exporter", sets, kInstalledVersion - 1);
    Begin(package.p);
    // Attaches by name, so that the flag is set as well: with an exported version of 9 and an
    // installed one of 10, each of the fields that Empty() looks at now holds something to reset.
    ASSERT_EQ(Expert()->AttachConfiguration(L"local", 0), S_OK);
    ASSERT_FALSE(provider->Empty());
    EXPECT_EQ(Expert()->EndImport(), S_OK);
    EXPECT_TRUE(provider->Empty());
    EXPECT_EQ(package->AddRef(), 2u);
    package->Release();
    // Begin attached the local configuration and the named attach did so again; EndImport has to
    // leave no reference from either.
    EXPECT_EQ(store::ConfigurationReferences(L"local"), 0);
}

TEST_F(ImportTest, ImportObjectInfoNamesThePackagesSet) {
    Held<IobpcPackage> package = PackageOf(L"exporter", sets, kInstalledVersion);
    std::vector<BVIM> records = Begin(package.p);
    OBOBJECTINFO info;
    ASSERT_EQ(Expert()->GetImportObjectInfo(&records[1], &info), S_OK);
    EXPECT_EQ(info.cbSize, 28u);
    EXPECT_EQ(info.dwFlags, 8u);
    // Record 1 is the second set the fixture added, which shows that the records follow the order
    // of the package.
    EXPECT_STREQ(info.bstrName, L"Fast");
    EXPECT_EQ(info.pParent, nullptr);
    standin::IconDescription icon;
    ASSERT_TRUE(standin::DescribeIcon(info.hIcon, icon));
    EXPECT_EQ(icon.id, 101u);
    // Freed before the record is used again, because the next call clears it without releasing
    // anything.
    SysFreeString(info.bstrName);
    // An ID that no set has: the store's own failure is passed on unchanged.
    records[1].guidObject = GUID_NULL;
    EXPECT_EQ(Expert()->GetImportObjectInfo(&records[1], &info), store::kNotFound);
}

} // namespace
