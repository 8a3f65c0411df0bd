/*
 * Runs the page around the firmware library's download dialog. BuildView makes the page window
 * first and the dialog inside it, the toolbar command goes through OnUpdateFirmware to the dialog,
 * and the library reports back through OnDownloadDone. m_firmwareCurrent keeps the result of the
 * last check, and the command's state is answered from it without asking the library again.
 * m_refreshingDevice and the device's own state together decide in PostNcDestroy whether the page
 * is deleted at once or later.
 */
#include "pages/firmware_display.h"

#include "core/help_topics.h"
#include "core/page_messages.h"
#include "delay_load/queldown.h"
#include "pages/deferred_deletion.h"
#include "tree/motion_device.h"

namespace {

constexpr DWORD kPageStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

} // namespace

const PageCommand CFirmwareDownloadDisplay::kUpdateFirmware = {
    GuidFromText("{B4B3632D-D8AB-4EBC-8046-B30D0639C3A0}"), 316, 317, 113};
const PageCommand* const CFirmwareDownloadDisplay::kToolbar[2] = {&kUpdateFirmware, nullptr};
// Defined after kUpdateFirmware because the statics of one file are initialised in order and
// BuildCommandTable reads that command.
const bool CFirmwareDownloadDisplay::s_commandTableBuilt = CFirmwareDownloadDisplay::BuildCommandTable();

bool CFirmwareDownloadDisplay::BuildCommandTable() {
    ReserveCommandLists();
    return InsertCommand(kUpdateFirmware.command, &CFirmwareDownloadDisplay::OnUpdateFirmware) &&
           InsertStatus(kUpdateFirmware.command, &CFirmwareDownloadDisplay::OnQueryUpdateFirmware);
}

// The dialog fills the page, which paints its background but does not scroll: the map passes over the
// dialog page's scroll handlers.
BEGIN_MESSAGE_MAP(CFirmwareDownloadDisplay, CMotionDisplay)
ON_MESSAGE(PageMessage::ApplyChanges, OnApplyChanges)
ON_MESSAGE(PageMessage::Refresh, OnRefresh)
ON_MESSAGE(PageMessage::ResetToDefaults, OnResetToDefaults)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CFirmwareDownloadDisplay::CFirmwareDownloadDisplay(CobItemUI* item) : CCommandPage(item, {0, 0}, {0, 0}) {}

// Null without an item and also for an item of another class, so callers test the result.
CMotionDevice* CFirmwareDownloadDisplay::Device() const {
    return dynamic_cast<CMotionDevice*>(m_pMotionItem);
}

void CFirmwareDownloadDisplay::BuildView(HWND parent, HWND* window) {
    CreatePageWindow(parent, kPageStyle);
    m_pDialog = CQuelDownloadDlg_New(nullptr);
    m_boardId = static_cast<BYTE>(m_pMotionItem ? m_pMotionItem->GetBoardID() : 0);
    if (Dialog()) {
        // The dialog learns its board and the virtual flag before Create makes its window.
        Dialog()->SetBoardID(static_cast<BYTE>(m_boardId));
        Dialog()->BoardIsVirtual(Device() && Device()->IsVirtualBoard());
        Dialog()->Create(kTemplate, this);
        Dialog()->SetCallBackFunction(&CFirmwareDownloadDisplay::OnDownloadDone, this);
    }
    *window = m_hWnd;
    SetHelpTopic(kTopicFirmware);
}

void CFirmwareDownloadDisplay::OnUpdateFirmware() {
    if (Dialog())
        Dialog()->UpdateFirmware();
}

void CFirmwareDownloadDisplay::OnQueryUpdateFirmware(OBCOMMANDSTATUS* status) {
    status->dwFlags = m_firmwareCurrent ? OBCS_DISABLED : OBCS_ENABLED;
}

// A plain function the firmware library calls: nothing may leave it.
void __cdecl CFirmwareDownloadDisplay::OnDownloadDone(void* context) {
    auto* page = static_cast<CFirmwareDownloadDisplay*>(context);
    CMotionDevice* device = page ? page->Device() : nullptr;
    if (!device)
        return;
    // The refresh can reach the host, which may close the page meanwhile. With the flag set,
    // PostNcDestroy keeps the object alive, so clearing the flag below still writes to an existing
    // page.
    page->m_refreshingDevice = true;
    try {
        device->RefreshStatus();
    } catch (...) {
    }
    page->m_refreshingDevice = false;
}

HRESULT CFirmwareDownloadDisplay::ActivateHelpTopic() {
    CheckFirmware();
    return CCommandPage::ActivateHelpTopic();
}

void CFirmwareDownloadDisplay::CheckFirmware() {
    // Every other answer of the library counts as not current and leaves the command enabled.
    m_firmwareCurrent = CheckFirmwareVersion(m_boardId) == QUELDOWN_FIRMWARE_CURRENT;
}

LRESULT CFirmwareDownloadDisplay::OnRefresh(WPARAM, LPARAM) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Dialog())
        Dialog()->Refresh();
    CheckFirmware();
    return 0;
}

void CFirmwareDownloadDisplay::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // WM_SIZE can arrive while the page window is being created, before BuildView has made the
    // dialog.
    if (HasDialogWindow())
        Dialog()->MoveWindow(0, 0, cx, cy, TRUE);
}

bool CFirmwareDownloadDisplay::DeviceIsRefreshing() const {
    return m_refreshingDevice || (Device() && Device()->IsRefreshing());
}

void CFirmwareDownloadDisplay::PostNcDestroy() {
    if (IsAbandoned() || !DeviceIsRefreshing()) {
        CCommandPage::PostNcDestroy();
        return;
    }
    // CCommandPage's version is passed over because the page must outlive its window here;
    // DeleteWhenIdle takes over the deletion.
    CWnd::PostNcDestroy();
    DeleteWhenIdle(
        this, [this] { return DeviceIsRefreshing(); }, static_cast<IobItemUI3*>(m_pMotionItem));
}
