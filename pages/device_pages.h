// The pages that show a motion device as hardware: General (also for an axis of a software
// controller), Status, Onboard Memory Manager and CANopen Settings. Each hosts one dialog of the
// configuration-dialog library, hands it the board ID (and, on General, the axis number), sizes it and
// answers the page messages; none of them follows the store or has settings of its own.
#pragma once

#include "pages/dialog_page.h"
#include "utility/bvflickerfree.h"

#include <AxivaneConfig.h>

// The device's or axis's general information: the dialog and its list fill the page.
class CGeneralDisplay : public CDialogPage {
public:
    explicit CGeneralDisplay(CobItemUI* item);
    void SetIndexNumber(ULONG) override {}

protected:
    void BuildView(HWND parent, HWND* window) override;
    CGeneralPropPage* Dialog() const { return static_cast<CGeneralPropPage*>(m_pDialog); }
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnApplyChanges(WPARAM, LPARAM) { return 0; }
    LRESULT OnRefresh(WPARAM, LPARAM);
    LRESULT OnResetToDefaults(WPARAM, LPARAM) { return 0; }

    CbvFlickerFreeWnd m_flickerFree;

    DECLARE_MESSAGE_MAP()
};

// The board's onboard memory manager: the dialog and its list fill the page.
class CMemoryUsageDisplay : public CDialogPage {
public:
    explicit CMemoryUsageDisplay(CobItemUI* item);
    void SetIndexNumber(ULONG) override {}
    BOOL IsIgnoredClass(const GUID&) override { return FALSE; }

protected:
    void BuildView(HWND parent, HWND* window) override;
    CMemoryUsageDlg* Dialog() const { return static_cast<CMemoryUsageDlg*>(m_pDialog); }
    void OnSize(UINT type, int cx, int cy);

    CbvFlickerFreeWnd m_flickerFree;

    DECLARE_MESSAGE_MAP()
};

// A device page whose dialog scrolls inside the page, with the dialog's rules stretched to the page's
// width while it fits; the dialog takes its board ID in a public member and reports through the
// dialog callback.
class CBoardStatusPage : public CDialogPage {
public:
    void SetIndexNumber(ULONG) override {}

protected:
    CBoardStatusPage(CobItemUI* item, SIZE content) : CDialogPage(item, content, content) {}
    LRESULT OnPageMessage(WPARAM, LPARAM) { return 0; }

    DECLARE_MESSAGE_MAP()
};

class CStatusDisplay : public CBoardStatusPage {
public:
    explicit CStatusDisplay(CobItemUI* item);

protected:
    void BuildView(HWND parent, HWND* window) override;
};

class CCANopenSettingsDisplay : public CBoardStatusPage {
public:
    explicit CCANopenSettingsDisplay(CobItemUI* item);

protected:
    void BuildView(HWND parent, HWND* window) override;
};
