// Page one of the add-axis wizard: the drive devices the software controller has found, with a check
// box each; in add mode any number can be ticked, in bind mode one.
#pragma once

#include <afxcmn.h>
#include <afxdlgs.h>

#include <Quellant32.h>

#include <vector>

class CAddAxisWizard;

class CAddAxisPageOne : public CPropertyPage {
public:
    explicit CAddAxisPageOne(CAddAxisWizard& wizard);

    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void FillDeviceList();
    void ShowNoDevices(int listWidth);
    void AddColumns(int listWidth);
    void AddRows();
    void CheckRows();
    void CheckAllRows(BOOL checked);
    bool AnyRowChecked() const;
    std::vector<LumoraDeviceListEntry> CheckedDevices() const;
    void BindCheckedDevice();

    CAddAxisWizard& m_wizard;
    CListCtrl m_deviceList;
    // The devices the driver reported, one a row in the same order.
    std::vector<LumoraDeviceListEntry> m_devices;
    // The devices the user ticked when page one was left for page two.
    std::vector<LumoraDeviceListEntry> m_selection;
    // Set while the page itself changes the check boxes.
    bool m_changingChecks = false;
};
