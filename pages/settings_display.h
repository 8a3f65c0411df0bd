// The family of the twenty-one settings pages: a page hosts the dialog of its row of the settings
// page table, gives it the board ID, the axis or settings number and the name, passes the item's save,
// refresh, reset and rename commands on to it, refreshes it when the store changes, and renames the
// item when the user typed a new name into the dialog.
#pragma once

#include "pages/dialog_page.h"
#include "pages/settings_page_table.h"

#include <AxivaneConfig.h>

class CSettingsDisplay : public CDialogPage {
public:
    CMotionItemUI* GetItem() override { return m_pMotionItem; }
    // Hands the number to the dialog's number setter; 0 marks named settings, whose name the dialog
    // then shows.
    void SetIndexNumber(ULONG number) override;
    BOOL IsIgnoredClass(const GUID& cls) override;
    void OnNameChanged() override;
    void OnSettingsChanged() override;
    ULONG GetSettingsType() override { return m_row.settingsType; }

    const SettingsPageRow& Row() const { return m_row; }
    ULONG SettingsNumber() const { return m_settingsNumber; }

protected:
    CSettingsDisplay(CobItemUI* item, SettingsPage page);

    void BuildView(HWND parent, HWND* window) override;
    // The page's last step of BuildView.
    virtual void OnViewBuilt() {}

    CAxvSettingsDlg* Dialog() const { return static_cast<CAxvSettingsDlg*>(m_pDialog); }
    // The item's name into the dialog; nothing when the item has none.
    void LoadSettingsName();
    // Renames the item when the dialog's name box holds a name that differs from the item's; a refused
    // rename is reported. An empty box names nothing.
    void CommitSettingsName();
    // The dialog's Refresh, under the module's own MFC state.
    void RefreshDialog();

    LRESULT OnApplyChanges(WPARAM toAllAxes, LPARAM);
    LRESULT OnRefresh(WPARAM, LPARAM);
    LRESULT OnResetToDefaults(WPARAM, LPARAM);
    LRESULT OnSettingsNameChanged(WPARAM name, LPARAM);
    void OnShowWindow(BOOL show, UINT status);

    const SettingsPageRow& m_row;
    ULONG m_settingsNumber = 0;

private:
    // What the page hands to SetIndexNumber: the item's settings number, or its sub-id.
    ULONG ItemNumber() const;

    DECLARE_MESSAGE_MAP()
};

// A settings page of the table, named after its row.
template <SettingsPage page> class CSettingsDisplayOf : public CSettingsDisplay {
public:
    explicit CSettingsDisplayOf(CobItemUI* item) : CSettingsDisplay(item, page) {}
};
