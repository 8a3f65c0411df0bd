/*
 * Tests the firmware page through its view, as a host would use it, with a simulated driver,
 * firmware library and host. ShowPage makes a device for board 2 in the wanted firmware state and
 * leaves device and view in the fixture for the other helpers. The checks read the recorded
 * library and host calls. Tests that close a page during a refresh do so from inside the host's
 * callback, and the recorded destructor calls of the dialog show when the page was deleted.
 */
#include "pages/firmware_display.h"
#include "pages/testing/page_fixture.h"

#include "core/page_messages.h"
#include "framework/testing/fake_commands.h"

#include <standin/queldown.h>

namespace {

using namespace page_fixture;
using standin::driver::Firmware;

constexpr GUID kUpdateFirmware = GuidFromText("{B4B3632D-D8AB-4EBC-8046-B30D0639C3A0}");
// IobHost::NotifyItem's code after the device's status changed.
constexpr ULONG kDeviceStatusChanged = 0x804;

class FirmwarePageTest : public PageFixture {
protected:
    // DialogsDeleted and the write count go over the whole record, so entries left from before
    // would change their answers.
    void SetUp() override {
        PageFixture::SetUp();
        standin::queldown::ClearDownloadCalls();
        standin::queldown::ClearFirmwareWrites();
    }
    // Has to come before UpdateState and UpdateFirmware, which use the view it stores.
    HWND ShowPage(Firmware firmware) {
        device = NewDevice({.id = 2, .type = 31, .family = 3000, .firmware = firmware});
        view = NewView("CFirmwareDownloadDisplay", device);
        return Show(view);
    }
    CobDisplay* Display() const { return static_cast<CobpItemView*>(view)->Display(); }
    // The state the page reports for "Update Firmware".
    DWORD UpdateState() {
        OBCOMMANDSTATUS status{0, {kUpdateFirmware, 0}, 0, 7};
        // EXPECT_EQ and not ASSERT_EQ, because the fatal macros cannot be used in a function that
        // returns a value.
        EXPECT_EQ(Display()->QueryStatus(&status), S_OK);
        return status.dwFlags;
    }
    HRESULT UpdateFirmware() {
        CComQIPtr<IobCommand> commands(view);
        return commands->ExecCommand({kUpdateFirmware, 0});
    }
    static void PumpMessages() {
        MSG message;
        // Runs until the queue is empty, so messages posted by a handler are dispatched in the
        // same call.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }
    static int DialogsDeleted() {
        const std::vector<std::string> calls = standin::queldown::DownloadCalls();
        // The dialog is deleted together with its page, so its destructor entries tell when a page
        // went.
        return static_cast<int>(std::count(calls.begin(), calls.end(), "~CQuelDownloadDlg()"));
    }
    size_t StatusRefreshes() const {
        size_t count = 0;
        // The comparison adds 1 or 0; calls at the same position with another code are not
        // counted.
        for (const testing_support::HostCall& call : HostCallsAt(33))
            count += call.code == kDeviceStatusChanged;
        return count;
    }

    CMotionDevice* device = nullptr;
    IobItemView2* view = nullptr;
};

// The list is compared as a whole, so the order counts too: board and virtual flag before the
// window, the callback after it.
TEST_F(FirmwarePageTest, ThePageHandsTheDialogTheBoardAndItsVirtualFlagThenItsCallback) {
    HWND page = ShowPage(Firmware::Current);
    EXPECT_EQ(standin::queldown::DownloadCalls(),
              (std::vector<std::string>{"SetBoardID(2)", "BoardIsVirtual(0)", "Create(102)",
                                        "SetCallBackFunction()"}));
    MoveWindow(page, 0, 0, 500, 330, TRUE);
    EXPECT_EQ(Edges(RectInParent(DialogOf(page))), Edges(CRect(0, 0, 500, 330)));
    EXPECT_EQ(GetWindowLongA(page, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
    // Emptied here so that the check after the loop proves that neither message reaches the
    // dialog.
    standin::queldown::ClearDownloadCalls();
    for (UINT message : {PageMessage::ApplyChanges, PageMessage::ResetToDefaults})
        EXPECT_EQ(SendMessageA(page, message, 0, 0), 0);
    EXPECT_TRUE(standin::queldown::DownloadCalls().empty());
    SendMessageA(page, PageMessage::Refresh, 0, 0);
    EXPECT_EQ(standin::queldown::DownloadCalls(), std::vector<std::string>{"Refresh()"});
}

TEST_F(FirmwarePageTest, TheToolbarHasTheCommandThenASeparator) {
    ShowPage(Firmware::Current);
    testing_support::RecordingEntryList list;
    // Entries are numbered on from the caller's counter: starting at 3, the command takes 3, the
    // separator 4, and 5 is left for whatever follows.
    DWORD counter = 3;
    EXPECT_EQ(Display()->BuildToolbar(8, &list, &counter), S_FALSE);
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].text, std::wstring(L"Update Firmware"));
    EXPECT_EQ(list.entries[0].help,
              std::wstring(L"This will update your firmware to the latest versions that are installed."));
    EXPECT_NE(list.entries[0].entry.hIcon, nullptr);
    EXPECT_EQ(list.entries[0].entry.dwPosition, 3u);
    EXPECT_EQ(list.entries[1].entry.dwKind, DWORD(OBCEK_SEPARATOR));
    EXPECT_EQ(list.entries[1].entry.dwPosition, 4u);
    EXPECT_EQ(counter, 5u);
}

// The check runs when the page is activated and on every refresh, not when it is created.
TEST_F(FirmwarePageTest, UpdateFirmwareIsEnabledUntilACheckFindsTheFirmwareCurrent) {
    HWND page = ShowPage(Firmware::Current);
    // m_firmwareCurrent starts as false, so the command is enabled although the board's firmware
    // is current.
    EXPECT_EQ(UpdateState(), DWORD(OBCS_ENABLED)) << "not checked yet";
    view->ActivateHelpTopic();
    EXPECT_EQ(UpdateState(), DWORD(OBCS_DISABLED));
    // The board changes without a word to the page; its answer follows only with the check that
    // Refresh makes.
    standin::driver::ChangeBoard(
        2, [](standin::driver::Board& board) { board.firmware = Firmware::UpdateRequired; });
    SendMessageA(page, PageMessage::Refresh, 0, 0);
    EXPECT_EQ(UpdateState(), DWORD(OBCS_ENABLED));
    ASSERT_FALSE(HostCallsAt(6).empty());
    EXPECT_EQ(HostCallsAt(6).back().text, HelpAddress("::/eMLfirmwareTab.html"));
}

TEST_F(FirmwarePageTest, AFinishedDownloadRefreshesTheDevicesStatusOnce) {
    ShowPage(Firmware::UpdateAdvised);
    // The answer to the file dialog must be in place first, because the whole download runs inside
    // ExecCommand.
    responder.OpenFileAnswer(standin::ToWindowsPath(STAGE_DRIVER) + "\\Firmware\\family-3000.qfw");
    // Drops the notifications from showing the page, so that only those of the download are
    // counted.
    host.calls.clear();
    EXPECT_EQ(UpdateFirmware(), S_OK);
    EXPECT_EQ(standin::queldown::FirmwareWrites().size(), 1u);
    EXPECT_EQ(StatusRefreshes(), 1u);
    EXPECT_TRUE(device->IsFirmwareCurrent());
    // OnDownloadDone makes no firmware check of its own; activating the page does, and the
    // command's state follows.
    view->ActivateHelpTopic();
    EXPECT_EQ(UpdateState(), DWORD(OBCS_DISABLED));
}

// The host may take the page down while the device refreshes its status: the page and its dialog stay
// until the refresh is over, and go at the next pass of the message loop.
TEST_F(FirmwarePageTest, APageClosedWhileItsDeviceRefreshesGoesOnlyAfterTheRefresh) {
    ShowPage(Firmware::Current);
    // Taken while the page is shown; the comparison at the end shows that the delayed deletion
    // leaves no lock behind.
    const long locks = _Module.GetLockCount();
    host.onCall = [&](const testing_support::HostCall& call) {
        if (call.position == 33 && call.code == kDeviceStatusChanged) {
            host.onCall = nullptr;
            view->DestroyViewWindow();
            EXPECT_EQ(DialogsDeleted(), 0) << "not while the device refreshes";
        }
    };
    device->Refresh();
    // The view lets go of its page at once, although the page object still exists.
    EXPECT_EQ(static_cast<CobpItemView*>(view)->Display(), nullptr);
    EXPECT_EQ(DialogsDeleted(), 0);
    // The refresh is over by now, but the deletion waits for the message loop: 0 dialogs deleted
    // before this call, 1 after it.
    PumpMessages();
    EXPECT_EQ(DialogsDeleted(), 1);
    EXPECT_EQ(_Module.GetLockCount(), locks);
}

// The same when the host closes the page while the status refresh of the page's own finished download
// runs: the dialog that reported it is still on the stack.
TEST_F(FirmwarePageTest, APageClosedDuringTheRefreshAfterItsDownloadOutlivesTheDialogsReport) {
    ShowPage(Firmware::UpdateAdvised);
    responder.OpenFileAnswer(standin::ToWindowsPath(STAGE_DRIVER) + "\\Firmware\\family-3000.qfw");
    // Here the refresh is started by OnDownloadDone, so the page's own m_refreshingDevice is set
    // as well while the host closes it.
    host.onCall = [&](const testing_support::HostCall& call) {
        if (call.position == 33 && call.code == kDeviceStatusChanged) {
            host.onCall = nullptr;
            view->DestroyViewWindow();
        }
    };
    // Holds a reference of its own on the view across the call that destroys the view's window.
    CComQIPtr<IobCommand> commands(view);
    EXPECT_EQ(commands->ExecCommand({kUpdateFirmware, 0}), S_OK);
    EXPECT_EQ(DialogsDeleted(), 0);
    PumpMessages();
    EXPECT_EQ(DialogsDeleted(), 1);
}

// With no refresh running, PostNcDestroy deletes the page within DestroyViewWindow, so no messages
// are pumped before the check.
TEST_F(FirmwarePageTest, APageClosedOutsideARefreshGoesAtOnce) {
    ShowPage(Firmware::Current);
    view->DestroyViewWindow();
    EXPECT_EQ(DialogsDeleted(), 1);
}

} // namespace
