// The Quellant firmware library QuelDown.dll: the firmware check of a board, and the firmware download
// dialog that updates it. The dialog is an MFC dialog made by its factory function and deleted through
// its virtual destructor; it is created from a template of the calling module.
#pragma once

#include <afxwin.h>

#include <QuelDownIds.h>

// The answers of CheckFirmwareVersion.
inline constexpr LONG QUELDOWN_FIRMWARE_CURRENT = 0;
inline constexpr LONG QUELDOWN_UPDATE_ADVISED = 1;  // a newer firmware is available
inline constexpr LONG QUELDOWN_UPDATE_REQUIRED = 2; // the firmware is older than the driver needs
inline constexpr LONG QUELDOWN_NO_BOARD = 3;        // the board does not answer
inline constexpr LONG QUELDOWN_WRONG_FIRMWARE = 4;  // the firmware is not the board's

// Called when a download has finished, with the context given with it.
typedef void(__cdecl* QUELDOWN_CALLBACK)(void* context);

// Shows a board's firmware and updates it from the installed firmware image, or from an image the user
// chooses: an image that does not fit the board is refused before anything is written.
class CQuelDownloadDlg : public CDialog {
public:
    virtual void SetBoardID(BYTE boardId) = 0;
    // A virtual board has no firmware to update.
    virtual void BoardIsVirtual(BOOL isVirtual) = 0;
    virtual void SetCallBackFunction(QUELDOWN_CALLBACK callback, void* context) = 0;
    virtual void UpdateFirmware() = 0;
    // Reads the board's firmware again.
    virtual void Refresh() = 0;
};

extern "C" {
// 0 when the board's firmware is current; 1 or 2 when an update is advised; any other value when the
// firmware cannot be checked or does not fit the board.
LONG WINAPI CheckFirmwareVersion(ULONG board);
CQuelDownloadDlg* WINAPI CQuelDownloadDlg_New(CWnd* parent);
}
