// A device's Firmware page: hosts the firmware library's download dialog and offers "Update Firmware"
// on the host's toolbar, enabled while the library reports that the board's firmware is not current.
// When a download has finished, the device refreshes its status. The page is not deleted while its
// device refreshes its status: a page whose window goes meanwhile is deleted once the refresh is over.
#pragma once

#include "pages/command_page.h"

#include <QuelDown.h>

class CMotionDevice;

class CFirmwareDownloadDisplay : public CCommandPage<CFirmwareDownloadDisplay> {
public:
    static constexpr UINT kTemplate = 102;
    static const PageCommand kUpdateFirmware;
    static const PageCommand* const kToolbar[2];

    explicit CFirmwareDownloadDisplay(CobItemUI* item);

    static bool BuildCommandTable();
    void OnUpdateFirmware();
    // 0 (disabled) while the firmware is current, else 2.
    void OnQueryUpdateFirmware(OBCOMMANDSTATUS* status);
    // The dialog's report of a finished download.
    static void __cdecl OnDownloadDone(void* context);

    void SetIndexNumber(ULONG) override {}
    void OnObjectChanged(GUID, ULONG, const ULONG*) override {}
    // Tests the firmware again, then shows the page's help topic.
    HRESULT ActivateHelpTopic() override;

    bool IsFirmwareCurrent() const { return m_firmwareCurrent; }

protected:
    void BuildView(HWND parent, HWND* window) override;
    CQuelDownloadDlg* Dialog() const { return static_cast<CQuelDownloadDlg*>(m_pDialog); }
    LRESULT OnApplyChanges(WPARAM, LPARAM) { return 0; }
    LRESULT OnRefresh(WPARAM, LPARAM);
    LRESULT OnResetToDefaults(WPARAM, LPARAM) { return 0; }
    void OnSize(UINT type, int cx, int cy);
    // The page and its dialog go once the device is no longer refreshing its status.
    void PostNcDestroy() override;

private:
    CMotionDevice* Device() const;
    void CheckFirmware();
    // Whether the device is refreshing its status, by itself or for this page's finished download.
    bool DeviceIsRefreshing() const;

    bool m_firmwareCurrent = false;
    bool m_refreshingDevice = false;
    static const bool s_commandTableBuilt;

    DECLARE_MESSAGE_MAP()
};
