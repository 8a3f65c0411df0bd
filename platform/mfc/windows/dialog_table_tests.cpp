// The tables of dialog templates in the Windows build: this program's own, and the module's, which
// the module hands over when it is loaded and takes back when it is unloaded.
#include <windows.h>

#include <standin/dialog_resources.h>

#include <gtest/gtest.h>

namespace {

const standin::DialogControl kControls[] = {
    {IDOK, "Button", "OK", BS_DEFPUSHBUTTON, 0, standin::DialogUnits(10, 10, 50, 14)},
};
const standin::DialogTemplate kDialogs[] = {
    {597, "Change Board ID", WS_POPUP | WS_CAPTION, 0, standin::DialogSize(100, 40),
     BV_DIALOG_CONTROLS(kControls)},
};
const standin::HtmlResource kPages[] = {{773, "<html>page</html>"}};

} // namespace

BV_DIALOG_TABLE(kDialogs, kPages);

namespace {

TEST(DialogTables, TheProgramsOwnIsFoundByItsInstance) {
    HINSTANCE program = GetModuleHandleA(nullptr);
    EXPECT_EQ(standin::DialogResourcesOf(program), &StandinDialogTable);
    const standin::DialogTemplate* dialog = standin::FindDialogTemplate(program, 597);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->caption, "Change Board ID");
    EXPECT_EQ(standin::FindDialogTemplate(program, 598), nullptr);
    ASSERT_NE(standin::FindHtmlResource(program, 773), nullptr);
    EXPECT_EQ(standin::DialogResourcesOf(nullptr), nullptr);
}

TEST(DialogTables, TheModulesIsThereWhileItIsLoaded) {
    HMODULE module = LoadLibraryExA(MODULE_PATH, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(module, nullptr) << GetLastError();
    const standin::DialogTemplate* dialog = standin::FindDialogTemplate(module, 377);
    EXPECT_NE(dialog, nullptr) << "the axis configuration page's template";
    EXPECT_EQ(GetProcAddress(module, "StandinDialogTable"), nullptr)
        << "the module exports nothing of the stand-in's";
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(standin::DialogResourcesOf(module), nullptr);
}

} // namespace
