#include <standin/dialog_resources.h>
#include <standin/kernel32.h>
#include <standin/resources.h>

#include <gtest/gtest.h>

namespace {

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
        auto icon = static_cast<HICON>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, LR_SHARED));
        ASSERT_NE(icon, nullptr) << id;
        standin::IconDescription description;
        ASSERT_TRUE(standin::DescribeIcon(icon, description));
        EXPECT_EQ(description.id, id);
        EXPECT_EQ(description.width, 16);
        EXPECT_TRUE(description.shared);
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
    for (UINT dialog : {377u, 597u, 798u, 799u})
        EXPECT_NE(standin::FindDialogTemplate(module, dialog), nullptr) << "the template " << dialog;
    FreeLibrary(module);
}

} // namespace
