/*
 * Checks what InitInstance leaves in process-wide state: the ATL module's instance, the delay-load
 * folders and the handle record. The fixture gives the MFC module state and theApp one handle made
 * from a known path, so that handles and folders can be compared with fixed values.
 */
#include "core/application.h"

#include "delay_load/library_search.h"
#include "framework/module_handles.h"

#include <atlbase.h>
#include <standin/kernel32.h>
#include <standin/mfc.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The module's folder, one of this process's own in the temporary folder.
const std::string kModuleFolder =
    standin::ToWindowsPath((std::filesystem::temp_directory_path() /
                            ("application_tests_" + std::to_string(GetCurrentProcessId())) / "Bin")
                               .string());
const std::string kModulePath = kModuleFolder + "\\AxivaneUI.obx";

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        instance = standin::ModuleHandleForPath(kModulePath);
        AfxGetStaticModuleState()->m_hCurrentInstanceHandle = instance;
        AfxGetStaticModuleState()->m_hCurrentResourceHandle = instance;
        theApp.m_hInstance = instance;
    }
    HMODULE instance = nullptr;
};

TEST_F(ApplicationTest, InitInstanceSetsTheSearchRuleAndRecordsTheHandles) {
    // A value other than 0 beforehand shows that the call itself writes the 0.
    obModuleHandles().hostValue = 5;
    // The counter belongs to the process, so the test compares it with its value before the call.
    int enables = standin::ControlContainerEnables();
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_EQ(_Module.GetModuleInstance(), instance);
    EXPECT_EQ(std::string(GetDelayLoadDirectory()), kModuleFolder);
    EXPECT_EQ(GetDelayLoadSearchDirectories(), std::vector<std::string>{kModuleFolder + "\\"});
    EXPECT_EQ(standin::ControlContainerEnables(), enables + 1);
    EXPECT_EQ(obModuleHandles().instance, instance);
    EXPECT_EQ(obModuleHandles().resourceInstance, instance);
    EXPECT_EQ(obModuleHandles().hostValue, 0u);
    EXPECT_EQ(obModuleHandles().applicationValue, reinterpret_cast<ULONG_PTR>(instance));
}

TEST_F(ApplicationTest, FailedBaseInitialisationRecordsNoHandles) {
    standin::SetBaseInitInstanceResult(FALSE);
    obModuleHandles().hostValue = 5;
    EXPECT_FALSE(theApp.InitInstance());
    // Null holds only while no earlier InitInstance has succeeded in this process: neither the
    // fixture nor a failed run clears the record.
    EXPECT_EQ(obModuleHandles().instance, nullptr);
    EXPECT_EQ(obModuleHandles().hostValue, 5u);
    EXPECT_EQ(std::string(GetDelayLoadDirectory()), kModuleFolder) << "the search rule is set all the same";
    // Puts the base result back, so that the forced failure does not outlast this test.
    standin::SetBaseInitInstanceResult(TRUE);
}

TEST_F(ApplicationTest, InitInstanceRunsInTheModuleState) {
    long switches = standin::ModuleStateSwitches();
    theApp.InitInstance();
    EXPECT_GT(standin::ModuleStateSwitches(), switches);
    EXPECT_EQ(AfxGetModuleState(), nullptr) << "the previous state is current again";
}

} // namespace
