#include "core/application.h"

#include "delay_load/library_search.h"
#include "framework/module_handles.h"

#include <atlbase.h>
#include <standin/kernel32.h>
#include <standin/mfc.h>

#include <gtest/gtest.h>

namespace {

const char* const kModulePath = "Z:\\opt\\Axivane\\Bin\\AxivaneUI.obx";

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
    obModuleHandles().hostValue = 5;
    int enables = standin::ControlContainerEnables();
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_EQ(_Module.GetModuleInstance(), instance);
    EXPECT_STREQ(GetDelayLoadDirectory(), "Z:\\opt\\Axivane\\Bin");
    EXPECT_EQ(GetDelayLoadSearchDirectories(), std::vector<std::string>{"Z:\\opt\\Axivane\\Bin\\"});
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
    EXPECT_EQ(obModuleHandles().instance, nullptr);
    EXPECT_EQ(obModuleHandles().hostValue, 5u);
    EXPECT_STREQ(GetDelayLoadDirectory(), "Z:\\opt\\Axivane\\Bin") << "the search rule is set all the same";
    standin::SetBaseInitInstanceResult(TRUE);
}

TEST_F(ApplicationTest, InitInstanceRunsInTheModuleState) {
    long switches = standin::ModuleStateSwitches();
    theApp.InitInstance();
    EXPECT_GT(standin::ModuleStateSwitches(), switches);
    EXPECT_EQ(AfxGetModuleState(), nullptr) << "the previous state is current again";
}

} // namespace
