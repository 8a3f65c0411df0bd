/*
 * Reads strings, icons, dialog templates and HTML pages back through the Windows resource calls
 * and compares them with what the program expects. Text and HtmlPage turn an id into a std::string
 * for the tests to compare or search. They and the icon test look in the running executable; one
 * test loads the library at MODULE_PATH instead, which shows that the resources travel with the
 * module itself.
 */
#include <standin/kernel32.h>
#include <standin/resources.h>

#include <gtest/gtest.h>

namespace {

// An absent id makes LoadStringA return 0, so the comparison fails against a marker text rather
// than an unset buffer. Texts are cut at 511 characters.
std::string Text(UINT id) {
    char buffer[512];
    return LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer) ? buffer : "<missing>";
}

TEST(ModuleResources, StringTableHoldsTheTextsTheModuleNames) {
    const std::pair<UINT, const char*> cases[] = {
        {530, "Virtual Axivane Devices"},
        {57, "Axivane Configuration Error"},
        {64, "Axivane Configuration Question"},
        {71, "Axivane Configuration Message"},
        {514, "FAke SetTTinGs"},
        {77, "Axivane &Configuration Help"},
        {33127, "Control Loop Settings"},
    };
    for (auto [id, text] : cases)
        EXPECT_EQ(Text(id), text) << id;
}

TEST(ModuleResources, IconsAreSharedAndStayValid) {
    for (UINT id : {101u, 103u, 116u, 122u}) {
        // With LR_SHARED the system keeps and owns the icon, so the test must not destroy it, and
        // the second identical request below has to return the same handle.
        auto icon = static_cast<HICON>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, LR_SHARED));
        ASSERT_NE(icon, nullptr) << id;
        standin::IconDescription description;
        ASSERT_TRUE(standin::DescribeIcon(icon, description));
        EXPECT_EQ(description.id, id);
        EXPECT_EQ(description.width, 16);
        EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, LR_SHARED),
                  icon)
            << "a shared icon is loaded once";
    }
    EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(0), IMAGE_ICON, 16, 16, LR_SHARED),
              nullptr);
}

} // namespace

namespace {

TEST(ModuleResources, TheModuleCarriesItsTable) {
    HMODULE module = LoadLibraryExA(standin::ToWindowsPath(MODULE_PATH).c_str(), nullptr, 0);
    ASSERT_NE(module, nullptr);
    char text[64] = {};
    EXPECT_GT(LoadStringA(module, 530, text, sizeof text), 0);
    EXPECT_STREQ(text, "Virtual Axivane Devices");
    EXPECT_NE(LoadImageA(module, MAKEINTRESOURCEA(116), IMAGE_ICON, 16, 16, LR_SHARED), nullptr);
    // One template of the settings table, then the board-ID dialog and the two pages of the
    // add-axis wizard.
    for (UINT dialog : {377u, 597u, 798u, 799u})
        EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(dialog), RT_DIALOG), nullptr)
            << "the template " << dialog;
    FreeLibrary(module);
}

} // namespace

namespace {

// A page that is not found yields an empty string, so each search in it fails and names its part.
std::string HtmlPage(UINT id) {
    HRSRC page = FindResourceA(nullptr, MAKEINTRESOURCEA(id), RT_HTML);
    if (!page)
        return "";
    // The resource need not end in a zero, so its length comes from SizeofResource.
    return std::string(static_cast<const char*>(LockResource(LoadResource(nullptr, page))),
                       SizeofResource(nullptr, page));
}

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ModuleResources, TheRemoteDevicePageEmbedsTheConfigurationControlAndAnswersThreeQuestions) {
    const std::string page = HtmlPage(773);
    for (const char* part :
         {"<title>Brevantis</title>", "classid=\"clsid:7CD1CA7B-FEAE-452B-A613-1CF4F1E3C42C\"",
          "id=\"ObConfiguration1\"", "src=\"res://BvOmbrioRes.dll/113\"", "onload=\"OnLoad()\"",
          "onclick=\"OnClick()\"", "<h1>Remote Device</h1>", "#1e466c", "Unmap Remote Device"})
        EXPECT_TRUE(Holds(page, part)) << part;
    size_t questions = 0;
    // The search resumes one character past each hit, or it would find the same heading forever.
    for (size_t at = page.find("<h2>"); at != std::string::npos; at = page.find("<h2>", at + 1))
        ++questions;
    EXPECT_EQ(questions, 3u);
}

TEST(ModuleResources, TheMotionDevicesPageHasACollapsibleSectionPerControllerFamily) {
    const std::string page = HtmlPage(812);
    for (const char* part :
         {"<title>Motion Devices</title>", "res://BvOmbrioRes.dll/113", "res://BvOmbrioRes.dll/107",
          "function drop(", "function OnLoad()", "function OnClick()"})
        EXPECT_TRUE(Holds(page, part)) << part;
    for (const char* family : {"BV Q610 Controllers", "BV Q620 Controllers", "BV Q650 Controllers",
                               "BV Q690 Controllers", "Lumora Controller"})
        EXPECT_TRUE(Holds(page, family)) << family;
}

} // namespace
