#include <afxcmn.h>

#include "operation_dialogs/add_axis_page_two.h"

#include "delay_load/axvinit.h"
#include "operation_dialogs/add_axis_wizard.h"
#include "operation_dialogs/axis_numbers.h"
#include "operation_dialogs/lumora_device_names.h"
#include "operation_dialogs/lumora_devices.h"
#include "resources/operation_dialog_ids.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int kModelColumn = 0;
constexpr int kIdColumn = 1;
constexpr int kNameColumn = 2;
constexpr int kNumberColumn = 3;
constexpr int kColumnCount = 4;
// An axis name as the user types it, and as the driver gets it.
constexpr int kNameEditSize = 256;
constexpr size_t kLongestDriverName = 254;
// Axis numbers travel in 8 bits; the library's answers are bounded by that.
constexpr ULONG kHighestAxisNumber = 255;
constexpr ULONG kMostUsedAxisNumbers = kHighestAxisNumber + 1;

std::string Decimal(ULONG number) {
    return std::to_string(number);
}

bool Contains(const std::vector<ULONG>& numbers, ULONG number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

} // namespace

BEGIN_MESSAGE_MAP(CAddAxisPageTwo, CPropertyPage)
ON_NOTIFY(NM_DBLCLK, IDC_ADD_AXIS_AXES, OnDoubleClick)
ON_EN_KILLFOCUS(IDC_ADD_AXIS_NAME_EDIT, OnNameEditorKillFocus)
ON_CBN_CLOSEUP(IDC_ADD_AXIS_NUMBER_LIST, OnNumberEditorCloseUp)
ON_CBN_KILLFOCUS(IDC_ADD_AXIS_NUMBER_LIST, OnNumberEditorKillFocus)
END_MESSAGE_MAP()

CAddAxisPageTwo::CAddAxisPageTwo(CAddAxisWizard& wizard)
    : CPropertyPage(IDD_ADD_AXIS_NAME), m_wizard(wizard), m_services(AXVInitServices()) {}

void CAddAxisPageTwo::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADD_AXIS_AXES, m_axisList);
    DDX_Control(pDX, IDC_ADD_AXIS_NAME_EDIT, m_nameEditor);
    DDX_Control(pDX, IDC_ADD_AXIS_NUMBER_LIST, m_numberEditor);
}

BOOL CAddAxisPageTwo::OnSetActive() {
    CloseEditors();
    m_wizard.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    m_wizard.GetSelectedDevices(m_selection);
    FillAxisList();
    m_axisList.SetFocus();
    m_axisList.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_nameEditor.ShowWindow(SW_HIDE);
    m_numberEditor.ShowWindow(SW_HIDE);
    return CPropertyPage::OnSetActive();
}

// Each device gets its device ID as its axis number where it can; no two rows get the same number.
void CAddAxisPageTwo::FillAxisList() {
    m_axisList.DeleteAllItems();
    CRect listRect;
    m_axisList.GetWindowRect(&listRect);
    m_axisList.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    if (m_axisList.GetHeaderCtrl()->GetItemCount() == 0)
        AddColumns(listRect.Width());
    std::vector<ULONG> used = UsedAxisNumbers();
    for (size_t i = 0; i < m_selection.size(); ++i) {
        const LumoraDeviceListEntry& device = m_selection[i];
        const ULONG number = ChooseAxisNumber(device.deviceId, AxisLimit(), used);
        const int row = static_cast<int>(i);
        m_axisList.InsertItem(row, LumoraModelName(device.deviceType).c_str());
        m_axisList.SetItemText(row, kIdColumn, LumoraDeviceIdText(device.deviceId).c_str());
        m_axisList.SetItemText(row, kNameColumn, ("Axis " + Decimal(number)).c_str());
        m_axisList.SetItemText(row, kNumberColumn, Decimal(number).c_str());
    }
}

void CAddAxisPageTwo::AddColumns(int listWidth) {
    const int quarter = listWidth / 4;
    m_axisList.InsertColumn(kModelColumn, "Device", LVCFMT_LEFT, quarter + 20);
    m_axisList.InsertColumn(kIdColumn, "ID Number", LVCFMT_LEFT, quarter - 20);
    m_axisList.InsertColumn(kNameColumn, "Name", LVCFMT_LEFT, quarter);
    m_axisList.InsertColumn(kNumberColumn, "Axis Number", LVCFMT_LEFT, quarter - 4);
}

ULONG CAddAxisPageTwo::AxisLimit() const {
    ULONG limit = 0;
    if (m_services)
        m_services->GetAttribute(m_wizard.GetBoardID(), 0, 0, AXVINIT_AXIS_LIMIT, &limit);
    return limit;
}

// The axis numbers the controller already uses; none when the library cannot tell.
std::vector<ULONG> CAddAxisPageTwo::UsedAxisNumbers() const {
    ULONG count = 0;
    if (!m_services ||
        m_services->GetAttributeList(m_wizard.GetBoardID(), 0, 0, AXVINIT_AXES_IN_USE, 0, nullptr, &count) !=
            0 ||
        count == 0)
        return {};
    std::vector<ULONG> used(std::min(count, kMostUsedAxisNumbers));
    count = static_cast<ULONG>(used.size());
    if (m_services->GetAttributeList(m_wizard.GetBoardID(), 0, 0, AXVINIT_AXES_IN_USE, count, used.data(),
                                     &count) != 0)
        return {};
    used.resize(std::min(count, static_cast<ULONG>(used.size())));
    return used;
}

ULONG CAddAxisPageTwo::NumberOfRow(int row) const {
    return std::strtoul(m_axisList.GetItemText(row, kNumberColumn), nullptr, 10);
}

// A double-click on a Name or Axis Number cell opens its editor there; a click elsewhere edits nothing.
void CAddAxisPageTwo::OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const POINT point = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->ptAction;
    m_editRow = m_axisList.HitTest(CPoint(point));
    m_editColumn = m_editRow < 0 ? -1 : ColumnAt(point.x);
    if (m_editColumn == kNameColumn)
        OpenNameEditor();
    else if (m_editColumn == kNumberColumn)
        OpenNumberEditor();
    else
        m_editRow = m_editColumn = -1;
}

// The column under x: the first whose right edge, adding up the widths from the left, lies beyond it.
int CAddAxisPageTwo::ColumnAt(int x) const {
    int right = 0;
    for (int column = 0; column < kColumnCount; ++column) {
        right += m_axisList.GetColumnWidth(column);
        if (x < right)
            return column;
    }
    return -1;
}

// An editor covers the column's cell in the row of the list's selection mark (the row double-clicked).
CRect CAddAxisPageTwo::EditorRect(int column) {
    CRect cell;
    m_axisList.GetSubItemRect(m_axisList.GetSelectionMark(), column, LVIR_BOUNDS, cell);
    m_axisList.ClientToScreen(&cell);
    ScreenToClient(&cell);
    cell.left += 3;
    cell.top += 1;
    cell.bottom += 3;
    return cell;
}

void CAddAxisPageTwo::OpenNameEditor() {
    m_nameEditorOpen = true;
    m_nameEditor.SetWindowText(m_axisList.GetItemText(m_editRow, kNameColumn));
    m_nameEditor.MoveWindow(EditorRect(kNameColumn));
    m_nameEditor.ShowWindow(SW_SHOW);
    m_nameEditor.SetFocus();
}

// The numbers offered are those from 1 to the limit that the controller does not use yet.
void CAddAxisPageTwo::OpenNumberEditor() {
    m_numberEditorOpen = true;
    const ULONG limit = std::min(AxisLimit(), kHighestAxisNumber);
    const std::vector<ULONG> used = UsedAxisNumbers();
    m_numberEditor.ResetContent();
    for (ULONG number = 1; number <= limit; ++number)
        if (!Contains(used, number))
            m_numberEditor.AddString(Decimal(number).c_str());
    m_numberEditor.MoveWindow(EditorRect(kNumberColumn));
    const CString current = m_axisList.GetItemText(m_editRow, kNumberColumn);
    m_numberEditor.SetCurSel(m_numberEditor.FindStringExact(-1, current));
    m_numberEditor.BringWindowToTop();
    m_numberEditor.ShowWindow(SW_SHOW);
    m_numberEditor.SetFocus();
    m_numberEditor.ShowDropDown(TRUE);
}

void CAddAxisPageTwo::OnNameEditorKillFocus() {
    CommitName();
}

void CAddAxisPageTwo::OnNumberEditorCloseUp() {
    m_axisList.SetFocus();
}

void CAddAxisPageTwo::OnNumberEditorKillFocus() {
    CommitNumber();
}

void CAddAxisPageTwo::CommitName() {
    if (!m_nameEditorOpen)
        return;
    m_nameEditorOpen = false;
    char name[kNameEditSize] = {};
    m_nameEditor.GetWindowText(name, kNameEditSize);
    m_axisList.SetItemText(m_editRow, kNameColumn, name);
    CloseEditor(m_nameEditor);
}

// The number chosen replaces the row's; a row that had it already gets another, the edited row's old
// number where it can. Without a number chosen the row keeps its own.
void CAddAxisPageTwo::CommitNumber() {
    if (!m_numberEditorOpen)
        return;
    m_numberEditorOpen = false;
    CString chosen;
    m_numberEditor.GetWindowText(chosen);
    if (!chosen.IsEmpty()) {
        const ULONG previous = NumberOfRow(m_editRow);
        const ULONG number = std::strtoul(chosen, nullptr, 10);
        m_axisList.SetItemText(m_editRow, kNumberColumn, chosen);
        for (int row = 0; row < m_axisList.GetItemCount(); ++row)
            if (row != m_editRow && NumberOfRow(row) == number)
                ReplaceNumberOfRow(row, previous);
    }
    CloseEditor(m_numberEditor);
}

// Besides the numbers the controller uses, those of the page's other rows are taken too.
void CAddAxisPageTwo::ReplaceNumberOfRow(int row, ULONG preferred) {
    std::vector<ULONG> used = UsedAxisNumbers();
    for (int other = 0; other < m_axisList.GetItemCount(); ++other)
        if (other != row)
            used.push_back(NumberOfRow(other));
    const ULONG number = ChooseAxisNumber(preferred, AxisLimit(), used);
    m_axisList.SetItemText(row, kNumberColumn, Decimal(number).c_str());
}

void CAddAxisPageTwo::CloseEditor(CWnd& editor) {
    editor.ShowWindow(SW_HIDE);
    m_axisList.SetFocus();
    m_editRow = m_editColumn = -1;
}

void CAddAxisPageTwo::CloseEditors() {
    m_nameEditorOpen = m_numberEditorOpen = false;
    m_editRow = m_editColumn = -1;
}

// With an editor open, Finish takes the edit and stays on the page; otherwise every row is added.
BOOL CAddAxisPageTwo::OnWizardFinish() {
    CWaitCursor wait;
    if (m_nameEditorOpen || m_numberEditorOpen) {
        m_axisList.SetFocus();
        CommitName();
        CommitNumber();
        return FALSE;
    }
    std::vector<LumoraDeviceToAdd> devices;
    const int rows = std::min(m_axisList.GetItemCount(), static_cast<int>(m_selection.size()));
    for (int row = 0; row < rows; ++row) {
        const std::string name = m_axisList.GetItemText(row, kNameColumn).GetString();
        devices.push_back(
            {NumberOfRow(row), m_selection[static_cast<size_t>(row)], name.substr(0, kLongestDriverName)});
    }
    AddLumoraDevices(m_wizard.GetBoardID(), devices);
    return CPropertyPage::OnWizardFinish();
}
