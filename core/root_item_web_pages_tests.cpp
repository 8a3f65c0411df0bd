/*
 * Runs the three web commands and the functions behind them against a test registry, and reads
 * what reached the shell from the recorded prompts. The command tests go through ExecCommand, so
 * they also cover the link from each command to its setting. The last test checks the address rule
 * alone, without a registry or an item.
 */
#include "core/root_item.h"
#include "core/root_item_web_pages.h"

#include "framework/testing/fake_commands.h"

#include <standin/advapi32.h>
#include <standin/responder_testing.h>

#include <gtest/gtest.h>

namespace {

using standin::PromptKind;
using standin::ScriptedResponder;

// Pairs a command with the setting it must use. The reference is bound to a constant at namespace
// scope, so it stays valid for the whole run.
struct WebCommand {
    GUID command;
    const WebPageSetting& setting;
};

const WebCommand kWebCommands[] = {
    {kCmdMotionProductPage, kMotionProductPage},
    {kCmdMotionSupportPage, kMotionSupportPage},
    {kCmdMotionDeveloperPage, kMotionDeveloperPage},
};

// Web pages need neither a provider nor a host, so the item is a plain member here. Clearing the
// registry first makes each test start from the defaults.
class WebPageTest : public ::testing::Test {
protected:
    void SetUp() override { standin::ClearRegistry(); }

    static void Set(const WebPageSetting& page, const std::string& address) {
        standin::SetRegistryString(HKEY_LOCAL_MACHINE, kModuleSettingsKey, page.valueName, address);
    }
    HRESULT Exec(const GUID& command) { return item.ExecCommand({command, 0}); }

    testing_support::TestComObject<CAxivaneUIProviderItem> item;
};

TEST_F(WebPageTest, EachCommandOpensItsDefaultAddressInANormalWindow) {
    ScriptedResponder responder;
    for (const WebCommand& web : kWebCommands) {
        responder.ShellAnswer(IDOK);
        EXPECT_EQ(Exec(web.command), S_OK);
    }
    // Creates the module's key without the page's own value. The loop above ran with no key at
    // all, so both ways of reaching the default are covered.
    standin::SetRegistryString(HKEY_LOCAL_MACHINE, kModuleSettingsKey, "Other", "https://elsewhere.example/");
    responder.ShellAnswer(IDCANCEL);
    EXPECT_EQ(Exec(kCmdMotionProductPage), S_OK) << "a browser that does not start is not reported";
    const std::vector<standin::Prompt> prompts = ScriptedResponder::PromptsOf(PromptKind::ShellExecute);
    ASSERT_EQ(prompts.size(), std::size(kWebCommands) + 1);
    for (size_t i = 0; i < prompts.size(); ++i) {
        const standin::Prompt& prompt = prompts[i];
        // The fourth prompt comes from the extra call: 3 % 3 is 0, which is the product page
        // again.
        const WebPageSetting& setting = kWebCommands[i % std::size(kWebCommands)].setting;
        EXPECT_EQ(prompt.path, setting.defaultAddress);
        EXPECT_TRUE(IsWebAddress(setting.defaultAddress));
        EXPECT_EQ(prompt.owner, nullptr);
        EXPECT_EQ(prompt.text, "open");
        EXPECT_EQ(prompt.style, static_cast<UINT>(SW_SHOWNORMAL));
        EXPECT_EQ(prompt.parameters, "");
        EXPECT_EQ(prompt.directory, "");
    }
}

// The prompts are in the order of the calls, so the support page with its new address comes first
// and the untouched product page second.
TEST_F(WebPageTest, ASettingReplacesTheDefaultOfItsPageOnly) {
    ScriptedResponder responder;
    Set(kMotionSupportPage, "http://support.example.org/motion?lang=en");
    responder.ShellAnswer().ShellAnswer();
    Exec(kCmdMotionSupportPage);
    Exec(kCmdMotionProductPage);
    const std::vector<standin::Prompt> prompts = ScriptedResponder::PromptsOf(PromptKind::ShellExecute);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].path, "http://support.example.org/motion?lang=en");
    EXPECT_EQ(prompts[1].path, kMotionProductPage.defaultAddress);
}

TEST_F(WebPageTest, ASettingThatIsNoWebAddressOpensNothing) {
    const char* refused[] = {
        "",
        "Z:\\opt\\Axivane\\Bin\\AxivaneUI.obx",
        "calc.exe",
        "file:///etc/passwd",
        "ftp://files.example.com/",
        "mailto:support@example.com",
        "javascript:alert(1)",
        "https://",
        "https://www.example.com/a page",
        "https://www.example.com/\n--flag",
        " https://www.example.com/",
    };
    for (const char* address : refused) {
        ScriptedResponder responder; // any prompt fails the test
        Set(kMotionDeveloperPage, address);
        EXPECT_EQ(Exec(kCmdMotionDeveloperPage), S_OK) << address;
        EXPECT_TRUE(standin::Prompts().empty()) << address;
    }
}

// Each write replaces the value before it: a number, an expandable string, then a text of 24 +
// 2100 = 2124 characters, above the limit of 2083. The expandable string holds a proper address,
// so its type alone rules it out.
TEST_F(WebPageTest, AValueThatIsNoTextOrTooLongOpensNothing) {
    ScriptedResponder responder;
    standin::SetRegistryDword(HKEY_LOCAL_MACHINE, kModuleSettingsKey, kMotionProductPage.valueName, 1);
    EXPECT_EQ(ReadWebPageAddress(kMotionProductPage), std::nullopt);
    standin::SetRegistryString(HKEY_LOCAL_MACHINE, kModuleSettingsKey, kMotionProductPage.valueName,
                               "https://www.example.com/", REG_EXPAND_SZ);
    EXPECT_EQ(ReadWebPageAddress(kMotionProductPage), std::nullopt);
    Set(kMotionProductPage, "https://www.example.com/" + std::string(2100, 'a'));
    EXPECT_EQ(ReadWebPageAddress(kMotionProductPage), std::nullopt);
    Exec(kCmdMotionProductPage);
    EXPECT_TRUE(standin::Prompts().empty());
}

TEST_F(WebPageTest, TheSettingIsReadAsStoredUpToItsTerminator) {
    // The prefix has 24 characters, so this comes to exactly 2083, the longest text that can be
    // read together with its terminator.
    const std::string longest = "https://www.example.com/" + std::string(2083 - 24, 'a');
    Set(kMotionProductPage, longest);
    EXPECT_EQ(ReadWebPageAddress(kMotionProductPage), longest);
    const std::string unterminated = "https://x.example/";
    // Stores the 18 characters without a terminator. The reader must then end the text at the size
    // the registry reports.
    standin::SetRegistryValue(HKEY_LOCAL_MACHINE, kModuleSettingsKey, kMotionProductPage.valueName, REG_SZ,
                              std::vector<BYTE>(unterminated.begin(), unterminated.end()));
    EXPECT_EQ(ReadWebPageAddress(kMotionProductPage), unterminated);
    EXPECT_EQ(ReadWebPageAddress(kMotionSupportPage), kMotionSupportPage.defaultAddress)
        << "a missing value in an existing key";
}

// The near misses each break the scheme at another point: "http:/example.com" at its second slash,
// "httpx" after the p, "shttp" at the first letter. Mixed case passes, because the address is
// folded before it is compared.
TEST(WebAddress, OnlyHttpAndHttpsAddressesAreWebAddresses) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {"http://a", true},
        {"https://www.example.com/motion", true},
        {"HTTPS://WWW.EXAMPLE.COM/", true},
        {"Http://example.com", true},
        {"http://", false},
        {"http:/example.com", false},
        {"httpx://example.com", false},
        {"shttp://example.com", false},
        {"file://host/share", false},
        {"https://example.com/\tx", false},
        {"https://example.com/\x7f", false},
        {"\\\\server\\share\\page.html", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
}

} // namespace
