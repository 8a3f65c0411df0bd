/*
 * Runs a session against a real module from Start to Stop, and against a path that cannot be
 * loaded.
 */
#include "provider_session.h"

#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

const std::string kModule = standin::ToWindowsPath(MODULE_PATH);

TEST(ProviderSession, RunsTheModulesMainRoad) {
    std::ostringstream out;
    ombrio::ProviderSession session(kModule, out);
    ASSERT_TRUE(session.Start()) << out.str();
    session.PrintIdentity();
    EXPECT_NE(out.str().find("Provider {0AF1E969-324F-404C-B5A7-ACD4DE2BFC9D}"), std::string::npos)
        << out.str();
    // Stop runs explicitly because the destructor discards its answer.
    EXPECT_EQ(session.Stop(), S_OK) << "no object of the module stays alive";
}

TEST(ProviderSession, ReportsAModuleThatCannotBeLoaded) {
    std::ostringstream out;
    ombrio::ProviderSession session("Z:\\no\\such\\AxivaneUI.obx", out);
    // Start ends at the load, so the destructor finds neither provider nor module to give back.
    EXPECT_FALSE(session.Start());
    EXPECT_NE(out.str().find("Cannot load"), std::string::npos);
}

} // namespace
