/*
 * Runs CFileDialog against a scripted user: each test queues answers on the responder, calls
 * DoModal, then checks the result, the path or the recorded prompts. Answers are taken in the
 * order queued, so the queue must match the sequence of dialogs and message boxes a test brings
 * up. The cases cover a chosen path, cancelling, paths too long for the system or the buffer, and
 * replacing a file.
 */
#include "testing/window_test.h"

#include <afxdlgs.h>
#include <standin/kernel32.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kFilter = "xml Files (*.xml)|*.xml|All Files (*.*)|*.*||";

using FileDialogs = WindowTest;

TEST_F(FileDialogs, TheSaveDialogShowsItsSettingsAndTakesThePathChosen) {
    responder.SaveFileAnswer("Z:\\settings\\Settings 1");
    CFileDialog dialog(FALSE, ".xml", "Settings 1.xml", 0x80006, kFilter);
    // The constructor has no parameter for the folder or the title, so they are set in m_ofn
    // before DoModal reads it.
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
    // The prompt is expected with bars, although the constructor turned them into NULs.
    EXPECT_EQ(prompts[0].filter, kFilter);
    EXPECT_EQ(prompts[0].extension, "xml");
    EXPECT_EQ(prompts[0].style, 0x80006u);
}

TEST_F(FileDialogs, TheOpenDialogCanBeCancelled) {
    // The first DoModal takes the cancel, the second on the same object takes the path.
    responder.OpenFileCancelled().OpenFileAnswer("Z:\\in\\axes.settings.xml");
    CFileDialog dialog(TRUE, nullptr, nullptr, 0x81404, kFilter);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.GetPathName(), "Z:\\in\\axes.settings.xml") << "no default extension";
    EXPECT_STREQ(dialog.GetFileExt(), "xml");
    EXPECT_EQ(standin::Prompts()[0].kind, standin::PromptKind::OpenFile);
    EXPECT_EQ(standin::Prompts()[0].path, "");
}

// A path the system cannot hold is refused with a message and the dialog asks again; one that the
// system holds but the caller's buffer does not ends the dialog with FNERR_BUFFERTOOSMALL.
TEST_F(FileDialogs, APathTooLongIsRefused) {
    // 3 characters for the drive, 300 letters and 4 for the extension make the 307 named in the
    // message. The refusal needs the OK, and the dialog that asks again needs the cancel.
    responder.OpenFileAnswer("Z:\\" + std::string(300, 'a') + ".xml")
        .MessageBoxAnswer(IDOK)
        .OpenFileCancelled();
    CFileDialog dialog(TRUE);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "cancelled once the path was refused";
    const std::vector<standin::Prompt> boxes =
        standin::ScriptedResponder::PromptsOf(standin::PromptKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(
        boxes[0].text.find("The path is too long: it has 307 characters, and a path holds at most 259."),
        std::string::npos)
        << boxes[0].text;
    EXPECT_EQ(standin::ScriptedResponder::PromptsOf(standin::PromptKind::OpenFile).size(), 2u);

    // 107 characters fit the system's 259 but not the 64-byte buffer set below.
    responder.OpenFileAnswer("Z:\\" + std::string(100, 'b') + ".xml");
    CFileDialog small(TRUE);
    char buffer[64] = {};
    // Buffer and size must change together, since the constructor set both for the dialog's own
    // array.
    small.m_ofn.lpstrFile = buffer;
    small.m_ofn.nMaxFile = sizeof buffer;
    EXPECT_EQ(small.DoModal(), IDCANCEL);
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
}

// With confirm-overwrite the save dialog takes an existing file only once the user agrees to replace
// it; without, or for a file that does not exist, it asks nothing.
TEST_F(FileDialogs, TheSaveDialogAsksBeforeReplacingAnExistingFile) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // dialog looks for it.
    std::ofstream(folder / "file-dialog-existing.xml") << "settings";
    std::filesystem::remove(folder / "file-dialog-fresh.xml");
    const std::string existing = standin::ToWindowsPath((folder / "file-dialog-existing.xml").string());
    const std::string fresh = standin::ToWindowsPath((folder / "file-dialog-fresh.xml").string());
    // Answering no brings the file dialog back, so one DoModal uses up all four answers.
    responder.SaveFileAnswer(existing).MessageBoxAnswer(IDNO).SaveFileAnswer(existing).MessageBoxAnswer(
        IDYES);
    CFileDialog asking(FALSE, ".xml", nullptr, OFN_OVERWRITEPROMPT, kFilter);
    ASSERT_EQ(asking.DoModal(), IDOK);
    EXPECT_EQ(std::string(asking.GetPathName()), existing);
    const std::vector<standin::Prompt> boxes =
        standin::ScriptedResponder::PromptsOf(standin::PromptKind::MessageBox);
    ASSERT_EQ(boxes.size(), 2u) << "asked again after no";
    EXPECT_EQ(boxes[0].text, existing + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));

    // The fresh path goes to newFile, which has the flag but finds no file; the existing one goes
    // to notAsking, which lacks the flag.
    responder.SaveFileAnswer(fresh).SaveFileAnswer(existing);
    CFileDialog newFile(FALSE, ".xml", nullptr, OFN_OVERWRITEPROMPT, kFilter);
    EXPECT_EQ(newFile.DoModal(), IDOK);
    CFileDialog notAsking(FALSE, ".xml", nullptr, 0, kFilter);
    EXPECT_EQ(notAsking.DoModal(), IDOK);
    // The count covers the whole test, so these are still the two boxes of the first dialog.
    EXPECT_EQ(standin::ScriptedResponder::PromptsOf(standin::PromptKind::MessageBox).size(), 2u);
    std::filesystem::remove(folder / "file-dialog-existing.xml");
}

} // namespace
