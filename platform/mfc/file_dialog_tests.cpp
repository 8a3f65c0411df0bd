#include "testing/window_test.h"

#include <afxdlgs.h>

namespace {

constexpr const char* kFilter = "xml Files (*.xml)|*.xml|All Files (*.*)|*.*||";

using FileDialogs = WindowTest;

TEST_F(FileDialogs, TheSaveDialogShowsItsSettingsAndTakesThePathChosen) {
    responder.SaveFileAnswer("Z:\\settings\\Settings 1");
    CFileDialog dialog(FALSE, ".xml", "Settings 1.xml", 0x80006, kFilter);
    dialog.m_ofn.lpstrInitialDir = "Z:\\settings";
    dialog.m_ofn.lpstrTitle = "Export Settings to ...";
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.GetPathName(), "Z:\\settings\\Settings 1.xml") << "the default extension is added";
    EXPECT_STREQ(dialog.GetFileName(), "Settings 1.xml");
    EXPECT_STREQ(dialog.GetFileExt(), "xml");
    EXPECT_STREQ(dialog.GetFileTitle(), "Settings 1");
    const std::vector<standin::Prompt> prompts =
        standin::ScriptedResponder::PromptsOf(standin::PromptKind::SaveFile);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].caption, "Export Settings to ...");
    EXPECT_EQ(prompts[0].path, "Settings 1.xml");
    EXPECT_EQ(prompts[0].directory, "Z:\\settings");
    EXPECT_EQ(prompts[0].filter, kFilter);
    EXPECT_EQ(prompts[0].extension, "xml");
    EXPECT_EQ(prompts[0].style, 0x80006u);
}

TEST_F(FileDialogs, TheOpenDialogCanBeCancelled) {
    responder.OpenFileCancelled().OpenFileAnswer("Z:\\in\\axes.settings.xml");
    CFileDialog dialog(TRUE, nullptr, nullptr, 0x81404, kFilter);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.GetPathName(), "Z:\\in\\axes.settings.xml") << "no default extension";
    EXPECT_STREQ(dialog.GetFileExt(), "xml");
    EXPECT_EQ(standin::Prompts()[0].kind, standin::PromptKind::OpenFile);
    EXPECT_EQ(standin::Prompts()[0].path, "");
}

TEST_F(FileDialogs, APathLongerThanTheBufferIsRefused) {
    responder.OpenFileAnswer("Z:\\" + std::string(300, 'a') + ".xml");
    CFileDialog dialog(TRUE);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
}

} // namespace
