// The commands that act on the controller itself: initialize it, save its settings as its power-up
// defaults or restore the factory defaults, add axes to a software controller, enable and disable it,
// and copy another settings set into the current one.
#include <afxwin.h>

#include "delay_load/axivaneconfig.h"
#include "delay_load/quellant32.h"
#include "operation_dialogs/add_axis_wizard.h"
#include "resources/operation_dialog_ids.h"
#include "tree/message_boxes.h"
#include "tree/motion_device.h"

#include <memory>
#include <optional>
#include <string>

namespace {

// Texts of the string table.
constexpr UINT kFirmwareOutOfDate = 100;
constexpr UINT kRestoreCaption = 559;
constexpr UINT kSavingToFlash = 561;
constexpr UINT kSavingToController = 562;
constexpr UINT kRestoring = 563;
constexpr UINT kSaveDefaultsQuestion = 564;
constexpr UINT kInitializationFailed = 565;
constexpr UINT kRestoreQuestion = 566;
constexpr UINT kResetForAxes = 33216;
constexpr UINT kDisablingNotSaved = 610;
constexpr UINT kEnablingNotSaved = 611;

// Saving or restoring the defaults is awaited for at most this many polls, this far apart.
constexpr int kDefaultsPolls = 6;
constexpr DWORD kPollInterval = 500;

// The progress display of saving or restoring the defaults, from its creation to the end of the
// command; the command goes on without it when it cannot be shown.
class DefaultsProgress {
public:
    explicit DefaultsProgress(UINT textId) : m_dialog(CProgressDialog_New(textId, nullptr)) {
        if (!m_dialog || !m_dialog->Create(IDD_DEFAULTS_PROGRESS, nullptr)) {
            m_dialog.reset();
            return;
        }
        m_dialog->ShowWindow(SW_SHOW);
        m_dialog->SetRange(0, 7, 8);
    }
    ~DefaultsProgress() {
        if (m_dialog)
            m_dialog->DestroyWindow();
    }
    DefaultsProgress(const DefaultsProgress&) = delete;
    DefaultsProgress& operator=(const DefaultsProgress&) = delete;

    CProgressDialog* Dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<CProgressDialog> m_dialog;
};

} // namespace

void CMotionDevice::OnInitializeDevice() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWaitCursor wait;
    UpdateStatus(true);
    if (m_firmwareCurrent == 0 && !IsVirtualBoard() && m_deviceKind != AXVINIT_KIND_LUMORA &&
        AskQuestion(kFirmwareOutOfDate, kCaptionMessage, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return;
    // The display initializes the controller, then closes and deletes itself.
    InitializeProgress* progress = InitializeProgress_New(nullptr);
    if (!progress)
        return;
    if (!progress->Create(IDD_INITIALIZE_PROGRESS, nullptr)) {
        delete progress;
        return;
    }
    progress->ShowWindow(SW_SHOW);
    const LONG status = progress->InitializeController(DriverBoard());
    if (status != QUEL_SUCCESS && status != QUEL_W_SETTINGS_UNCHANGED)
        ReportDriverError(status);
}

void CMotionDevice::OnSaveDefaults() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const UINT progressText = m_deviceKind == AXVINIT_KIND_LUMORA ? kSavingToController : kSavingToFlash;
    const int answer = AskQuestion(kSaveDefaultsQuestion, progressText, MB_YESNOCANCEL | MB_ICONQUESTION);
    DefaultsProgress progress(progressText);
    if (answer == IDCANCEL)
        return;
    if (answer == IDYES && quel_initialize_controller(DriverBoard(), "") != QUEL_SUCCESS) {
        AfxMessageBox(kInitializationFailed, MB_ICONSTOP);
        return;
    }
    WaitForDefaults(progress.Dialog(), quel_save_defaults(DriverBoard()));
}

void CMotionDevice::OnRestoreFactoryDefaults() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (AskQuestion(kRestoreQuestion, kRestoreCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    DefaultsProgress progress(kRestoring);
    WaitForDefaults(progress.Dialog(), quel_reset_defaults(DriverBoard()));
}

// The controller sets its "defaults done" bit when it has finished; its pending error then tells how
// it went. A controller that takes longer is left to finish on its own.
void CMotionDevice::WaitForDefaults(CProgressDialog* progress, LONG started) {
    if (started != QUEL_SUCCESS) {
        ReportDriverError(started);
        return;
    }
    USHORT commandId = 0;
    USHORT resourceId = 0;
    LONG errorCode = 0;
    for (int poll = 0; poll < kDefaultsPolls; ++poll) {
        if (progress)
            progress->StepIt();
        Sleep(kPollInterval);
        USHORT status = 0;
        const LONG read = quel_read_csr_rtn(DriverBoard(), &status);
        if (read != QUEL_SUCCESS) {
            ReportDriverError(read);
            break;
        }
        if (status & QUEL_CSR_DEFAULTS_DONE) {
            const LONG pending = quel_read_error_msg_rtn(DriverBoard(), &commandId, &resourceId, &errorCode);
            if (pending != QUEL_SUCCESS) {
                errorCode = 0;
                ReportDriverError(pending);
            }
            break;
        }
    }
    if (errorCode != 0)
        ReportModalError(errorCode, commandId, resourceId);
}

void CMotionDevice::OnAddAxis() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    USHORT status = 0;
    if (quel_read_csr_rtn(DriverBoard(), &status) == QUEL_SUCCESS && !(status & QUEL_CSR_RESET_STATE)) {
        if (AfxMessageBox(kResetForAxes, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        quel_reset_Q624(DriverBoard());
    }
    CAddAxisWizard wizard;
    wizard.SetBoardID(m_boardId);
    wizard.DoModal();
    ApplyBoardConfiguration(m_boardId);
    ReadServiceAttribute(AXVINIT_AXIS_COUNT, m_axisCount);
}

// An entry past the names the menu collected copies nothing; either way the names are used up. A copy
// the library refuses, or one into a current set whose name it cannot tell, is reported.
void CMotionDevice::OnCopySettingsFrom(ULONG index) {
    if (m_settingsNames.Count() == 0)
        return;
    CWaitCursor wait;
    const LPCSTR chosen = m_settingsNames.Name(index);
    const std::string source = chosen ? chosen : "";
    m_settingsNames.Clear();
    if (!chosen)
        return;
    const std::optional<std::string> current = CSettingsNames::CurrentName(m_initServices, m_boardId);
    if (!current || m_initServices->CopySettings(m_boardId, source.c_str(), current->c_str()) != 0)
        ShowInfoMessage(kCopyFailed, kCaptionError);
}

void CMotionDevice::OnDisableController() {
    SwitchController(false);
}

void CMotionDevice::OnEnableController() {
    SwitchController(true);
}

// The initialization library keeps the setting whatever the driver answers; the flag follows the
// driver: a controller whose reset fails stays disabled. A setting the library does not save is
// reported once the driver has been told, as the controller then runs otherwise than it will start.
void CMotionDevice::SwitchController(bool enable) {
    ResolveDeviceObject();
    const bool saved = m_initServices &&
                       m_initServices->SetAttribute(m_boardId, 0, 0, AXVINIT_ENABLED, enable ? 1 : 0) == 0 &&
                       m_initServices->SaveAttributes(m_boardId) == 0;
    if (!enable) {
        lumora_stop_controller(DriverBoard());
        m_controllerEnabled = 0;
    } else if (quel_reset_Q624(DriverBoard()) == QUEL_SUCCESS) {
        m_controllerEnabled = 1;
    }
    UpdateStatus(true);
    if (!saved)
        ShowInfoMessage(enable ? kEnablingNotSaved : kDisablingNotSaved, kCaptionError);
}
