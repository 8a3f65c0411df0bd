// The download dialog as the firmware page hosts it: created from the calling module's template 102 (this
// program's), it updates a board from the installed image of its family or from a file the user chooses,
// and refuses an image that does not fit the board before anything is written.
#include <QuelDown.h>

#include <commctrl.h>
#include <standin/driver.h>
#include <standin/kernel32.h>
#include <standin/queldown.h>
#include <standin/responder_testing.h>
#include <standin/whole_files.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using standin::driver::Firmware;

class DownloadDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::driver::Reset();
        standin::queldown::ClearDownloadCalls();
        standin::queldown::ClearFirmwareWrites();
        standin::driver::AddBoard(
            {.id = 1, .type = 31, .name = "Q624", .family = 3000, .firmware = Firmware::UpdateAdvised});
        standin::driver::AddBoard({.id = 2, .type = 34, .family = 1000, .isVirtual = true});
        library = LoadLibraryA(standin::ToWindowsPath(QUELDOWN_PATH).c_str());
        ASSERT_NE(library, nullptr);
        auto make = reinterpret_cast<decltype(&CQuelDownloadDlg_New)>(
            GetProcAddress(library, "CQuelDownloadDlg_New"));
        ASSERT_NE(make, nullptr);
        EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCEA(2)), reinterpret_cast<FARPROC>(make));
        AfxSetResourceHandle(GetModuleHandleA(nullptr));
        ASSERT_TRUE(top.CreateEx(0, nullptr, "Page", WS_POPUP, CRect(0, 0, 600, 400), nullptr, 0));
        dialog = make(nullptr);
    }
    void TearDown() override {
        delete dialog;
        top.DestroyWindow();
        FreeLibrary(library);
        standin::driver::Reset();
    }
    void Open(BYTE board, BOOL isVirtual = FALSE) {
        dialog->SetBoardID(board);
        dialog->BoardIsVirtual(isVirtual);
        ASSERT_TRUE(dialog->Create(102, &top));
        dialog->SetCallBackFunction(&Done, this);
    }
    static void __cdecl Done(void* context) { ++static_cast<DownloadDialogTest*>(context)->finished; }
    std::string Component(int column) const {
        char text[128] = {};
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(GetDlgItem(dialog->m_hWnd, IDC_QUELDOWN_COMPONENTS), LVM_GETITEMTEXTA, 0,
                     reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // A file of the test's with the bytes; its Windows path.
    static std::string ImageFile(const std::string& name, const std::string& bytes) {
        const std::string path = (std::filesystem::path(testing::TempDir()) / name).string();
        EXPECT_TRUE(standin::ReplaceWholeFile(path, bytes).Ok());
        return standin::ToWindowsPath(path);
    }

    AFX_MAINTAIN_STATE2 state{AfxGetStaticModuleState()};
    standin::ScriptedResponder responder;
    HMODULE library = nullptr;
    CWnd top;
    CQuelDownloadDlg* dialog = nullptr;
    int finished = 0;
};

TEST_F(DownloadDialogTest, AnUpdateFromTheInstalledImageMakesTheFirmwareCurrentAndReportsTheDownload) {
    Open(1);
    EXPECT_EQ(Component(1), "older: an update is advised");
    EXPECT_EQ(Component(2), "4.12");
    std::string offered;
    standin::ScriptAction(standin::PromptKind::OpenFile, [&](const standin::Prompt& prompt) {
        // The dialog starts in the image's folder, showing its name.
        offered = prompt.directory + "\\" + prompt.path;
        return standin::Answer{IDOK, offered};
    });
    dialog->UpdateFirmware();
    EXPECT_EQ(offered, standin::ToWindowsPath(FIRMWARE_FOLDER) + "\\family-3000.qfw");
    ASSERT_EQ(standin::queldown::FirmwareWrites().size(), 1u);
    EXPECT_EQ(standin::queldown::FirmwareWrites()[0].version, "4.12");
    EXPECT_EQ(standin::driver::FindBoard(1)->firmware, Firmware::Current);
    EXPECT_EQ(CheckFirmwareVersion(1), QUELDOWN_FIRMWARE_CURRENT);
    EXPECT_EQ(Component(1), "current");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(standin::queldown::DownloadCalls(),
              (std::vector<std::string>{"SetBoardID(1)", "BoardIsVirtual(0)", "Create(102)",
                                        "SetCallBackFunction()", "UpdateFirmware()"}));
}

TEST_F(DownloadDialogTest, AnImageThatDoesNotFitTheBoardIsRefusedBeforeAnythingIsWritten) {
    using standin::queldown::FirmwareImage;
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"family.qfw", FirmwareImage(1000, 0, "5.0", "payload"), "driver family 1000"},
        {"type.qfw", FirmwareImage(3000, 34, "5.0", "payload"), "boards of type 34"},
        {"cut.qfw", FirmwareImage(3000, 31, "5.0", "payload") + "more", "size does not match"},
        {"text.qfw", "just some text\n\nand more", "does not begin with a firmware image header"},
        {"header.qfw", "QUELLANT FIRMWARE 1\nfamily 3000\nversion 5.0\n\n", "header is incomplete"},
        {"huge.qfw", FirmwareImage(3000, 31, "5.0", std::string(standin::queldown::kLargestImage, 'x')),
         "is larger than"},
    };
    Open(1);
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        responder.OpenFileAnswer(ImageFile(refused.name, refused.bytes)).MessageBoxAnswer(IDOK);
        dialog->UpdateFirmware();
        const std::vector<standin::Prompt> boxes = responder.PromptsOf(standin::PromptKind::MessageBox);
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes.back().text.find(refused.reason), std::string::npos) << boxes.back().text;
        EXPECT_NE(boxes.back().text.find("Nothing was written"), std::string::npos);
    }
    EXPECT_TRUE(standin::queldown::FirmwareWrites().empty());
    EXPECT_EQ(standin::driver::FindBoard(1)->firmware, Firmware::UpdateAdvised);
    EXPECT_EQ(finished, 0);
}

TEST_F(DownloadDialogTest, AnImageOfTheBoardsFamilyAndTypeChosenByTheUserIsWritten) {
    Open(1);
    const std::string path = ImageFile("mine.qfw", standin::queldown::FirmwareImage(3000, 31, "4.20", "new"));
    responder.OpenFileAnswer(path);
    dialog->UpdateFirmware();
    ASSERT_EQ(standin::queldown::FirmwareWrites().size(), 1u);
    EXPECT_EQ(standin::queldown::FirmwareWrites()[0].path, path);
    EXPECT_EQ(standin::queldown::FirmwareWrites()[0].version, "4.20");
    EXPECT_EQ(finished, 1);
}

TEST_F(DownloadDialogTest, ACancelledChoiceWritesNothing) {
    Open(1);
    responder.OpenFileCancelled();
    dialog->UpdateFirmware();
    EXPECT_TRUE(standin::queldown::FirmwareWrites().empty());
    EXPECT_EQ(finished, 0);
}

TEST_F(DownloadDialogTest, AVirtualBoardHasNoFirmwareToUpdate) {
    Open(2, TRUE);
    EXPECT_EQ(Component(1), "none: a virtual board");
    responder.MessageBoxAnswer(IDOK);
    dialog->UpdateFirmware();
    EXPECT_TRUE(responder.PromptsOf(standin::PromptKind::OpenFile).empty());
    EXPECT_TRUE(standin::queldown::FirmwareWrites().empty());
    EXPECT_EQ(finished, 0);
}

} // namespace
