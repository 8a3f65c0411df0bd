/*
 * Reads the unbound devices anew whenever the page is shown, and turns ticked rows back into
 * devices when it is left. Row n of the list control stands for element n of m_devices, so the two
 * are always filled together. Change notifications from the control keep the wizard's buttons in
 * step with the check boxes, while m_changingChecks keeps the page's own changes from being taken
 * for the user's. Next stores the ticked devices in the wizard, where page two fetches them;
 * Finish in bind mode sends them straight to the driver.
 */
#include <afxcmn.h>

#include "operation_dialogs/add_axis_page_one.h"

#include "operation_dialogs/add_axis_wizard.h"
#include "operation_dialogs/lumora_device_names.h"
#include "operation_dialogs/lumora_devices.h"
#include "operation_dialogs/module_text.h"
#include "resources/operation_dialog_ids.h"

#include <algorithm>

namespace {

constexpr int kModelColumn = 0;
constexpr int kIdColumn = 1;
constexpr int kTypeColumn = 2;
} // namespace

// ITEMCHANGING arrives before a change is applied and ITEMCHANGED after it: the first clears the
// old checks, the second sees the result and sets the buttons.
BEGIN_MESSAGE_MAP(CAddAxisPageOne, CPropertyPage)
ON_NOTIFY(LVN_ITEMCHANGING, IDC_ADD_AXIS_DEVICES, OnItemChanging)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_ADD_AXIS_DEVICES, OnItemChanged)
END_MESSAGE_MAP()

CAddAxisPageOne::CAddAxisPageOne(CAddAxisWizard& wizard)
    : CPropertyPage(IDD_ADD_AXIS_SELECT), m_wizard(wizard) {}

void CAddAxisPageOne::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADD_AXIS_DEVICES, m_deviceList);
}

BOOL CAddAxisPageOne::OnSetActive() {
    CWaitCursor wait;
    // All buttons go off before the list is filled; the ticks set while filling it then turn Next
    // or Finish on through OnItemChanged.
    m_wizard.SetWizardButtons(0);
    FillDeviceList();
    m_deviceList.SetFocus();
    return CPropertyPage::OnSetActive();
}

void CAddAxisPageOne::FillDeviceList() {
    m_deviceList.DeleteAllItems();
    CRect listRect;
    m_deviceList.GetWindowRect(&listRect);
    m_deviceList.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
    m_devices = ListLumoraDevices(m_wizard.GetBoardID());
    if (m_devices.empty()) {
        ShowNoDevices(listRect.Width());
        return;
    }
    // Columns survive DeleteAllItems, so on a return from page two they are already there.
    if (m_deviceList.GetHeaderCtrl()->GetItemCount() == 0)
        AddColumns(listRect.Width());
    // Ticking a row raises OnItemChanging, which in bind mode would clear the checks being set.
    m_changingChecks = true;
    AddRows();
    CheckRows();
    m_changingChecks = false;
}

void CAddAxisPageOne::ShowNoDevices(int listWidth) {
    m_deviceList.InsertColumn(kModelColumn, "Device", LVCFMT_LEFT, listWidth);
    m_wizard.SetWizardButtons(PSWIZB_DISABLEDFINISH);
    // Replaces the whole set of extended styles, so the row with the message gets no check box.
    m_deviceList.SetExtendedStyle(LVS_EX_GRIDLINES);
    m_deviceList.InsertItem(0, LoadModuleText(IDS_NO_AXES_TO_ADD).c_str());
}

void CAddAxisPageOne::AddColumns(int listWidth) {
    const int third = listWidth / 3;
    m_deviceList.InsertColumn(kModelColumn, "Device", LVCFMT_LEFT, third);
    m_deviceList.InsertColumn(kIdColumn, "ID Number", LVCFMT_LEFT, third);
    // The last column takes what the division leaves, less 4: a width of 400 gives 133, 133 and
    // 130.
    m_deviceList.InsertColumn(kTypeColumn, "Type", LVCFMT_LEFT, listWidth - 2 * third - 4);
}

void CAddAxisPageOne::AddRows() {
    for (size_t i = 0; i < m_devices.size(); ++i) {
        const int row = static_cast<int>(i);
        m_deviceList.InsertItem(row, LumoraModelName(m_devices[i].deviceType).c_str());
        m_deviceList.SetItemText(row, kIdColumn, LumoraDeviceIdText(m_devices[i].deviceId).c_str());
        m_deviceList.SetItemText(row, kTypeColumn, LumoraTypeName(m_devices[i].deviceType).c_str());
    }
}

// Coming back from page two, the devices chosen there are ticked again (by device ID); otherwise every
// device in add mode, the first in bind mode.
void CAddAxisPageOne::CheckRows() {
    // The list has been read again and rows may have moved, hence the match by device ID. Fresh
    // rows start unticked, so only the chosen ones are touched.
    if (!m_selection.empty()) {
        for (size_t i = 0; i < m_devices.size(); ++i)
            if (std::any_of(m_selection.begin(), m_selection.end(),
                            [&](const auto& chosen) { return chosen.deviceId == m_devices[i].deviceId; }))
                m_deviceList.SetCheck(static_cast<int>(i), TRUE);
        return;
    }
    if (!m_wizard.IsBindMode()) {
        CheckAllRows(TRUE);
        return;
    }
    CheckAllRows(FALSE);
    m_deviceList.SetCheck(0, TRUE);
}

void CAddAxisPageOne::CheckAllRows(BOOL checked) {
    for (int row = 0; row < m_deviceList.GetItemCount(); ++row)
        m_deviceList.SetCheck(row, checked);
}

bool CAddAxisPageOne::AnyRowChecked() const {
    for (int row = 0; row < m_deviceList.GetItemCount(); ++row)
        if (m_deviceList.GetCheck(row))
            return true;
    return false;
}

std::vector<LumoraDeviceListEntry> CAddAxisPageOne::CheckedDevices() const {
    std::vector<LumoraDeviceListEntry> checked;
    // The message row shown without devices has no entry in m_devices; the smaller count keeps it
    // out.
    const int rows = std::min(m_deviceList.GetItemCount(), static_cast<int>(m_devices.size()));
    for (int row = 0; row < rows; ++row)
        if (m_deviceList.GetCheck(row))
            checked.push_back(m_devices[static_cast<size_t>(row)]);
    return checked;
}

// In bind mode any change of a row, a check or a selection, first clears every check, so that at most
// the row just ticked stays ticked.
void CAddAxisPageOne::OnItemChanging(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    if (!m_wizard.IsBindMode() || m_changingChecks)
        return;
    // Clearing the rows raises this same notification for each of them; the flag ends the
    // recursion. The tick that started it is applied after the return.
    m_changingChecks = true;
    CheckAllRows(FALSE);
    m_changingChecks = false;
}

void CAddAxisPageOne::OnItemChanged(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    if (!AnyRowChecked())
        m_wizard.SetWizardButtons(0);
    else
        m_wizard.SetWizardButtons(m_wizard.IsBindMode() ? PSWIZB_FINISH : PSWIZB_NEXT);
}

LRESULT CAddAxisPageOne::OnWizardNext() {
    // Kept for CheckRows as well as given to the wizard, which must have it before page two
    // becomes active.
    m_selection = CheckedDevices();
    m_wizard.SetSelectedDevices(m_selection);
    return CPropertyPage::OnWizardNext();
}

BOOL CAddAxisPageOne::OnWizardFinish() {
    if (m_wizard.IsBindMode())
        BindCheckedDevice();
    return CPropertyPage::OnWizardFinish();
}

// The ticked device (bind mode lets one be ticked) goes to the bind axis number, without a name.
void CAddAxisPageOne::BindCheckedDevice() {
    CWaitCursor wait;
    m_selection = CheckedDevices();
    std::vector<LumoraDeviceToAdd> devices;
    for (const LumoraDeviceListEntry& device : m_selection)
        devices.push_back({m_wizard.GetBindAxisNumber(), device, std::string()});
    AddLumoraDevices(m_wizard.GetBoardID(), devices);
}
