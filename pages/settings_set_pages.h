// The first two pages of a settings set: Current Settings, which hosts the set's name, type of settings
// and default configurations, and Initialization Preferences. Both scroll their dialog inside the
// page, follow the store, pass the item's save on to the dialog and rename the settings set when the
// user typed a new name; only Initialization Preferences refreshes and resets.
#pragma once

#include "pages/dialog_page.h"

#include <AxivaneConfig.h>

class CLogicalDisplay : public CDialogPage {
public:
    explicit CLogicalDisplay(CobItemUI* item);

    // The filter of the page bases with no class ignored, for the settings type of an ADC container.
    void SetIndexNumber(ULONG) override {}
    BOOL IsIgnoredClass(const GUID&) override { return FALSE; }
    CMotionItemUI* GetItem() override { return m_pMotionItem; }
    // Shows the composed name again and tells the host that the item changed.
    void OnNameChanged() override;
    void OnSettingsChanged() override;
    ULONG GetSettingsType() override { return 7; }

protected:
    void BuildView(HWND parent, HWND* window) override;
    // The full-width lines take the page's width less the margins, the indented ones 120 pixels less.
    void PlaceSeparatorLines(int cx) override;
    CLogicalSettingsDlg* Dialog() const { return static_cast<CLogicalSettingsDlg*>(m_pDialog); }
    LRESULT OnApplyChanges(WPARAM, LPARAM);
    LRESULT OnIgnored(WPARAM, LPARAM) { return 0; }
    LRESULT OnSettingsNameChanged(WPARAM name, LPARAM);
    void OnShowWindow(BOOL show, UINT status);

    DECLARE_MESSAGE_MAP()
};

class CInitializationPreferencesDisplay : public CDialogPage {
public:
    explicit CInitializationPreferencesDisplay(CobItemUI* item);

    // Its own filter: changes of the settings sets and axis configurations reach the dialog by
    // attribute, whichever object changed.
    void OnObjectChanged(GUID objectId, ULONG count, const ULONG* attributes) override;
    void SetIndexNumber(ULONG) override {}
    BOOL IsIgnoredClass(const GUID&) override { return FALSE; }

protected:
    void BuildView(HWND parent, HWND* window) override;
    InitializationPropertiesDlg* Dialog() const {
        return static_cast<InitializationPropertiesDlg*>(m_pDialog);
    }
    LRESULT OnApplyChanges(WPARAM, LPARAM);
    LRESULT OnRefresh(WPARAM, LPARAM);
    LRESULT OnResetToDefaults(WPARAM, LPARAM);
    LRESULT OnSettingsNameChanged(WPARAM name, LPARAM);
    void OnShowWindow(BOOL show, UINT status);

private:
    bool IsWatchedObject(const GUID& objectId);
    void RefreshDialog();

    DECLARE_MESSAGE_MAP()
};
