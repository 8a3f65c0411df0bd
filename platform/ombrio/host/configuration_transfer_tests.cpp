/*
 * Runs exports and imports through a started provider session and judges them by what the store
 * then holds, not by the printed text. The fixture loads the registry, starts the session and
 * opens a local configuration made from the demo machine; each case then calls the transfer
 * functions and looks at the target system. Covered are a fresh export brought into a new system,
 * a file that is no package, and sample packages of data versions 0 to 9. What the functions print
 * is collected in one stream and serves as the message of a failed assertion.
 */
#include "configuration_transfer.h"
#include "demo_configuration.h"
#include "demo_machine.h"
#include "provider_session.h"

#include <standin/advapi32.h>
#include <standin/guid_text.h>
#include <standin/kernel32.h>
#include <standin/store.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace {

class ConfigurationTransferTest : public ::testing::Test {
protected:
    // A fatal assertion ends SetUp at once, so no later step runs without the session or the
    // machine. GoogleTest then skips the test body but still calls TearDown, which is why the
    // configuration pointer starts as null and is tested there.
    void SetUp() override {
        ASSERT_TRUE(standin::LoadRegistryFile(standin::ToWindowsPath(STAGE_PATH "/registry.reg")));
        ASSERT_TRUE(session.Start()) << out.str();
        std::optional<standin::driver::Machine> machine =
            ombrio::SetUpMachine(standin::ToWindowsPath(STAGE_PATH "/Ombrio/demo-machine.xml"), nullptr);
        ASSERT_TRUE(machine);
        // The empty path names no backing file, so the local system is filled from the machine and
        // not from an earlier store.
        configuration = ombrio::OpenLocalConfiguration("", *machine);
        ASSERT_NE(configuration, nullptr);
    }
    void TearDown() override {
        if (configuration)
            configuration->Release();
        session.Stop();
        std::remove(package.c_str());
    }

    std::ostringstream out;
    ombrio::ProviderSession session{standin::ToWindowsPath(MODULE_PATH), out};
    IobsConfiguration* configuration = nullptr;
    // A file of this test's own: the cases run side by side.
    const std::string package =
        ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".package";
};

TEST_F(ConfigurationTransferTest, ExportThenImportIntoAnEmptyConfiguration) {
    ASSERT_EQ(ombrio::ExportConfiguration(session.Provider(), standin::ToWindowsPath(package), out), S_OK)
        << out.str();
    ASSERT_EQ(
        ombrio::ImportConfiguration(session.Provider(), standin::ToWindowsPath(package), L"Imported", out),
        S_OK)
        << out.str();
    // S_OK alone would not show that objects arrived, so the store is asked for their count as
    // well.
    EXPECT_GT(standin::store::ObjectCount(L"Imported"), 0u);
    EXPECT_FALSE(standin::store::HasPendingChanges(L"Imported")) << "the import is committed";
}

TEST_F(ConfigurationTransferTest, AMalformedPackageImportsNothing) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the import opens it.
    std::ofstream(package) << "not a package";
    EXPECT_TRUE(FAILED(
        ombrio::ImportConfiguration(session.Provider(), standin::ToWindowsPath(package), L"Imported", out)));
    EXPECT_EQ(standin::store::ObjectCount(L"Imported"), 0u);
}

// The samples hold a settings set of each class as stored at each old data version, written by the
// store's own export; imported, each arrives upgraded to the installed version in the per-axis layout.
TEST_F(ConfigurationTransferTest, SamplesOfEveryOldDataVersionArriveUpgraded) {
    constexpr GUID kExportableSettings = standin::GuidFromText("{A4743935-7A93-4BAF-98F7-2C557A7407F4}");
    constexpr GUID kTwoAxisSettings = standin::GuidFromText("{FE7FC4BB-5184-4518-9CB4-CEBBEFA674DF}");
    for (int version = 0; version < 10; ++version) {
        // Each sample gets a system of its own, so the names gathered below cannot include sets of
        // another version.
        const std::wstring system = L"Imported " + std::to_wstring(version);
        const std::string sample = SAMPLES_PATH "/settings-v" + std::to_string(version) + ".package";
        ASSERT_EQ(
            ombrio::ImportConfiguration(session.Provider(), standin::ToWindowsPath(sample), system, out),
            S_OK)
            << sample << out.str();
        IobsConfiguration* imported = nullptr;
        ASSERT_EQ(obsGetConfiguration(system.c_str(), 0, &imported), S_OK);
        IobsQuery* query = nullptr;
        IobsEnumID* ids = nullptr;
        ASSERT_EQ(imported->CreateObjectQuery(kExportableSettings, 1, 0, &query), S_OK);
        ASSERT_EQ(imported->EnumObjects(query, &ids), S_OK);
        std::multiset<std::string> names;
        GUID id;
        ULONG fetched = 0;
        // A query that finds nothing skips every check in this loop; the comparison of names after
        // it is what catches that.
        while (ids->Next(1, &id, &fetched) == S_OK) {
            IobsObject* set = nullptr;
            ASSERT_EQ(imported->GetObject(id, &set), S_OK);
            IobsClass* cls = nullptr;
            GUID classId = GUID_NULL;
            set->GetClass(&cls);
            cls->GetID(&classId);
            cls->Release();
            EXPECT_NE(classId, kTwoAxisSettings) << version;
            ULONG axes = 0;
            // With no room and no buffer given, the call is used only to learn how many axes the
            // set has.
            EXPECT_EQ(set->GetReferenceArray(0xEEC0008B, 0, nullptr, &axes), S_OK);
            EXPECT_GE(axes, 4u) << version;
            IobsObject* axis = nullptr;
            ULONG one = 0;
            // From here the path goes down one object at a time: first axis, its encoders, the
            // first encoder, then the value.
            ASSERT_EQ(set->GetReferenceArray(0xEEC0008B, 1, &axis, &one), S_OK);
            IobsObject* encoders = nullptr;
            ASSERT_EQ(axis->GetReference(0x20C0001C, &encoders), S_OK);
            IobsObject* encoder = nullptr;
            ASSERT_EQ(encoders->GetReferenceArray(0xEEC00010, 1, &encoder, &one), S_OK);
            double value = 0;
            EXPECT_EQ(encoder->GetF64(0x68C00017, &value), S_OK);
            EXPECT_EQ(value, 11.0) << "the value of step 9 to 10, sample of version " << version;
            for (IobsObject* object : {encoder, encoders, axis, set})
                object->Release();
            // A multiset keeps duplicates, so a set that arrives twice fails the comparison just
            // as a missing one does.
            names.insert(standin::store::CurrentValue(system, id, 0xB8C0000B).value_or(""));
        }
        EXPECT_EQ(names,
                  (std::multiset<std::string>{"Q61x bench", "Q62x bench", "Q65x bench", "Two-axis bench"}))
            << version;
        ids->Release();
        query->Release();
        imported->Release();
    }
}

} // namespace
