// Page two of the add-axis wizard (add mode): the devices ticked on page one, each with an axis name and
// an axis number the user can edit in place; Finish adds them all.
#pragma once

#include <afxcmn.h>
#include <afxdlgs.h>

#include <atlbase.h>
#include <AXVInit.h>
#include <Quellant32.h>

#include <vector>

class CAddAxisWizard;

class CAddAxisPageTwo : public CPropertyPage {
public:
    // Takes the initialization library's service object for the whole run of the wizard.
    explicit CAddAxisPageTwo(CAddAxisWizard& wizard);

    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnNameEditorKillFocus();
    void OnNumberEditorCloseUp();
    void OnNumberEditorKillFocus();

    DECLARE_MESSAGE_MAP()

private:
    void FillAxisList();
    void AddColumns(int listWidth);
    int ColumnAt(int x) const;
    CRect EditorRect(int column);
    void OpenNameEditor();
    void OpenNumberEditor();
    void CommitName();
    void CommitNumber();
    void ReplaceNumberOfRow(int row, ULONG preferred);
    void CloseEditor(CWnd& editor);
    void CloseEditors();
    ULONG AxisLimit() const;
    std::vector<ULONG> UsedAxisNumbers() const;
    ULONG NumberOfRow(int row) const;

    CAddAxisWizard& m_wizard;
    CListCtrl m_axisList;
    CEdit m_nameEditor;
    CComboBox m_numberEditor;
    std::vector<LumoraDeviceListEntry> m_selection;
    bool m_nameEditorOpen = false;
    bool m_numberEditorOpen = false;
    int m_editRow = -1;
    int m_editColumn = -1;
    CComPtr<IAXVInitServices> m_services;
};
