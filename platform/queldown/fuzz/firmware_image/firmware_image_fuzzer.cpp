// The image file the user chooses on the Firmware page, checked by the download dialog's Update
// Firmware against board 1 (family 3000, type 31): an image it writes is the one chosen; one it
// refuses is refused with a reason and leaves the board and the file as they were.
#include "fuzz_input.h"

#include <QuelDown.h>

#include <standin/driver.h>
#include <standin/queldown.h>
#include <standin/responder.h>

namespace {

constexpr int kBoard = 1;
constexpr standin::driver::Firmware kFirmware = standin::driver::Firmware::UpdateAdvised;

// The dialog on its page, made once, as the Firmware page keeps it while it is shown; both live
// as long as the process, so that nothing of them outlives MFC's own state at exit.
CQuelDownloadDlg& Dialog() {
    static CQuelDownloadDlg* dialog = [] {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        standin::driver::AddBoard(
            {.id = kBoard, .type = 31, .name = "Q624", .family = 3000, .firmware = kFirmware});
        AfxSetResourceHandle(GetModuleHandleA(nullptr));
        CWnd* page = new CWnd;
        fuzzing::Require(page->CreateEx(0, nullptr, "Page", WS_POPUP, CRect(0, 0, 600, 400), nullptr, 0),
                         "the page cannot be made");
        CQuelDownloadDlg* made = CQuelDownloadDlg_New(nullptr);
        made->SetBoardID(kBoard);
        made->BoardIsVirtual(FALSE);
        fuzzing::Require(made->Create(102, page), "the download dialog cannot be made");
        return made;
    }();
    return *dialog;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQuelDownloadDlg& dialog = Dialog();
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    standin::ResetResponder();
    standin::SetUnexpectedPromptHandler([](const standin::Prompt& prompt) {
        fuzzing::Require(false, "unexpected prompt: " + standin::Describe(prompt));
    });
    std::string path;
    {
        const fuzzing::InputFile input(data, size, "image.qfw");
        path = input.WindowsPath();
        standin::ScriptAnswer(standin::PromptKind::OpenFile, {IDOK, path});
        standin::ScriptMessageBoxAnswer(IDOK);
        dialog.UpdateFirmware();
    }
    const std::vector<standin::queldown::FirmwareWrite> writes = standin::queldown::FirmwareWrites();
    if (writes.empty()) {
        const std::string told = "The firmware in " + path + " cannot be written to board 1: ";
        const std::string end = ". Nothing was written to the board.";
        const std::vector<standin::Prompt> prompts = standin::Prompts();
        fuzzing::Require(prompts.size() == 2 && prompts.back().kind == standin::PromptKind::MessageBox,
                         "a refused image is not told");
        const std::string& text = prompts.back().text;
        fuzzing::Require(text.rfind(told, 0) == 0 && text.size() > told.size() + end.size() &&
                             text.compare(text.size() - end.size(), end.size(), end) == 0,
                         "a refused image's message gives no reason: " + text);
        fuzzing::Require(standin::driver::FindBoard(kBoard)->firmware == kFirmware,
                         "a refused image changed the board's firmware");
        return 0;
    }
    fuzzing::Require(writes.size() == 1 && writes[0].board == kBoard && writes[0].path == path,
                     "the written image is not the one chosen, or is written twice");
    standin::queldown::ClearFirmwareWrites();
    standin::driver::ChangeBoard(kBoard, [](standin::driver::Board& board) { board.firmware = kFirmware; });
    return 0;
}
