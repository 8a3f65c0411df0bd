#include "configuration_transfer.h"
#include "demo_configuration.h"
#include "demo_machine.h"
#include "provider_session.h"

#include <standin/advapi32.h>
#include <standin/kernel32.h>
#include <standin/store.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

class ConfigurationTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(standin::LoadRegistryFile(standin::ToWindowsPath(STAGE_PATH "/registry.reg")));
        ASSERT_TRUE(session.Start()) << out.str();
        std::optional<standin::driver::Machine> machine =
            ombrio::SetUpMachine(standin::ToWindowsPath(STAGE_PATH "/Ombrio/demo-machine.xml"), nullptr);
        ASSERT_TRUE(machine);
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
    EXPECT_GT(standin::store::ObjectCount(L"Imported"), 0u);
    EXPECT_FALSE(standin::store::HasPendingChanges(L"Imported")) << "the import is committed";
}

TEST_F(ConfigurationTransferTest, AMalformedPackageImportsNothing) {
    std::ofstream(package) << "not a package";
    EXPECT_TRUE(FAILED(
        ombrio::ImportConfiguration(session.Provider(), standin::ToWindowsPath(package), L"Imported", out)));
    EXPECT_EQ(standin::store::ObjectCount(L"Imported"), 0u);
}

} // namespace
