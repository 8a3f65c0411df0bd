/*
 * Implements two wizard pages for a virtual board. Page one lists the models and, on finish, has
 * the driver add a board of the chosen type and notes its id in the owner's selection. Page two
 * proposes a free input/output range, lets the user change it in a library dialog and, on finish,
 * writes it into the board's slot of the driver's address arrays. Both finish handlers report
 * trouble in a message box and return TRUE either way.
 */
#include "pages/virtual_board_dialogs.h"

#include "core/module_paths.h"
#include "delay_load/axivaneconfig.h"
#include "delay_load/quellant32.h"
#include "operation_dialogs/module_text.h"
#include "pages/virtual_board_pages.h"
#include "resources/wizard_controls.h"

#include <htmlhelp.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The virtual controller models of page one, in their rows, with the board type code of each.
struct VirtualModel {
    const char* name;
    ULONG boardType;
};
// BoardTypeOfRow indexes this table with the list box's row, so its order must match the order
// shown: row 2 is Virtual Q658, type 34.
constexpr VirtualModel kVirtualModels[] = {
    {"Virtual Q624", 28},
    {"Virtual Q614", 32},
    {"Virtual Q658", 34},
    {"Virtual Q690", 71},
};
constexpr ULONG kUnknownBoardType = 2989;
constexpr ULONG kModelItemData = 1;
constexpr DWORD kHelpContext = 7;
// The wizard's own answer to the page site that page one may finish.
constexpr int kFinishEnabled = 16;

constexpr UINT kTooManyDevices = 538;
constexpr UINT kDriverNotInstalled = 539;
constexpr UINT kNoResources = 58;
constexpr UINT kResourcesUnavailable = 59;
constexpr UINT kResourcesNotSaved = 60;
constexpr UINT kErrorCaption = 57;
constexpr UINT kResourceIcon = 341;

constexpr ULONG kSlots = 32;
constexpr USHORT kUnusedSlotWord = 0x0BAD;

} // namespace

// ---- Page one -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWizardOne, CDialog)
ON_LBN_SELCHANGE(IDC_WIZARD_MODELS, OnSelectionChange)
ON_LBN_DBLCLK(IDC_WIZARD_MODELS, OnDoubleClick)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

ULONG CWizardOne::BoardTypeOfRow(int row) {
    // Row 1 gives 32. A row of -1, which a list box returns when nothing is selected, and rows
    // past the table give kUnknownBoardType.
    return row >= 0 && static_cast<size_t>(row) < std::size(kVirtualModels) ? kVirtualModels[row].boardType
                                                                            : kUnknownBoardType;
}

void CWizardOne::DoDataExchange(CDataExchange* exchange) {
    DDX_LBIndex(exchange, IDC_WIZARD_MODELS, m_selectedRow);
}

BOOL CWizardOne::OnInitDialog() {
    CDialog::OnInitDialog();
    m_models.SubclassDlgItem(IDC_WIZARD_MODELS, this);
    m_rule.SubclassDlgItem(IDC_WIZARD_RULE, this);
    for (const VirtualModel& model : kVirtualModels)
        m_models.SetItemData(m_models.AddString(model.name), kModelItemData);
    // The base OnInitDialog already transferred the selection, but before these rows were added,
    // so it is set again here.
    m_models.SetCurSel(m_selectedRow);
    m_itemData = static_cast<ULONG>(m_models.GetItemData(m_selectedRow));
    // Subclassed after m_models, so this window procedure sits in front and sees the list's
    // messages first.
    m_modelsFlickerFree.SubclassWindow(m_models.m_hWnd);
    m_modelsFlickerFree.SetBackgroundColor(COLOR_WINDOW);
    m_helpFile = GetModuleHelpFile();
    if (m_pOwner)
        m_pOwner->EnableWizardButtons(kFinishEnabled, TRUE);
    return FALSE;
}

void CWizardOne::OnSelectionChange() {
    // OnWizardFinish reads m_selectedRow without calling UpdateData, so the member has to follow
    // every change of the selection.
    m_selectedRow = m_models.GetCurSel();
    m_itemData = static_cast<ULONG>(m_models.GetItemData(m_selectedRow));
}

void CWizardOne::OnDoubleClick() {
    // A double click only transfers the selected row into the member; it neither finishes the
    // wizard nor moves it on.
    UpdateData(TRUE);
}

BOOL CWizardOne::OnHelpInfo(HELPINFO*) {
    // HtmlHelpA returns the help window's handle, so the result tells whether help opened.
    return HtmlHelpA(::GetDesktopWindow(), m_helpFile.c_str(), HH_HELP_CONTEXT, kHelpContext) != nullptr;
}

BOOL CWizardOne::OnSetActive() {
    UpdateData(TRUE);
    return TRUE;
}

// The host may finish page one more than once in a run (Next, Back, Next): the board the run added
// first is kept, and no second board is added.
BOOL CWizardOne::OnWizardFinish() {
    // A boardId of 0 stands for no board added yet. The check needs a selection, which exists only
    // with an owner.
    CreateNewSelection* selection = m_pOwner ? m_pOwner->Selection() : nullptr;
    if (selection && selection->boardId != 0)
        return TRUE;
    // Everything but the board type is passed to the driver as zero.
    QuelBoardDescription description{};
    description.boardType = BoardTypeOfRow(m_selectedRow);
    BYTE newBoard = 0;
    const LONG status = quel_add_board(&newBoard, &description);
    if (status == QUEL_SUCCESS) {
        if (selection)
            selection->boardId = newBoard;
    } else {
        AfxMessageBox(status == QUEL_E_BOARD_NOT_ANSWERING ? kTooManyDevices : kDriverNotInstalled,
                      MB_ICONEXCLAMATION);
    }
    return TRUE;
}

// ---- Page two -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWizardTwo, CDialog)
ON_BN_CLICKED(IDC_WIZARD_CHANGE_SETTINGS, OnChangeSettings)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_WIZARD_RESOURCES, OnResourceChanged)
END_MESSAGE_MAP()

CWizardTwo::CWizardTwo() = default;

void CWizardTwo::SetDeviceType(ULONG selectedRow, ULONG itemData) {
    m_selectedRow = selectedRow;
    m_itemData = itemData;
}

BOOL CWizardTwo::OnInitDialog() {
    CDialog::OnInitDialog();
    m_boardName.SubclassDlgItem(IDC_WIZARD_BOARD_NAME, this);
    m_advice.SubclassDlgItem(IDC_WIZARD_ADVICE, this);
    m_rule.SubclassDlgItem(IDC_WIZARD_RULE, this);
    m_resources.SubclassDlgItem(IDC_WIZARD_RESOURCES, this);
    m_changeSettings.SubclassDlgItem(IDC_WIZARD_CHANGE_SETTINGS, this);
    m_images.Create(16, 16, ILC_MASK, 8, 16);
    // The image list keeps its own copy of the icon, and LR_SHARED leaves the loaded one to the
    // system, so nothing is destroyed here. It becomes image 0, the one AddRows uses.
    m_images.Add(static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kResourceIcon),
                                                 IMAGE_ICON, 16, 16, LR_SHARED)));
    m_resources.SetImageList(&m_images, LVSIL_SMALL);
    CRect list;
    m_resources.GetWindowRect(&list);
    m_resources.InsertColumn(0, "Resource type", LVCFMT_LEFT, list.Width() / 2);
    m_resources.InsertColumn(1, "Setting", LVCFMT_LEFT, list.Width() / 2);
    // Must come before AddRows, which prints the base chosen here.
    ChooseRange();
    AddRows();
    m_resources.SetExtendedStyle(m_resources.GetExtendedStyle() | LVS_EX_INFOTIP);
    m_resources.ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    m_resourcesFlickerFree.SubclassWindow(m_resources.m_hWnd);
    m_resourcesFlickerFree.SetBackgroundColor(COLOR_WINDOW);
    // A list view without a header control answers null, and then there is nothing to subclass.
    if (HWND header = reinterpret_cast<HWND>(m_resources.SendMessage(LVM_GETHEADER)))
        m_headerFlickerFree.SubclassWindow(header);
    m_helpFile = GetModuleHelpFile();
    return FALSE;
}

// Each base in use is compared whole with the candidate.
void CWizardTwo::ChooseRange() {
    std::array<ULONG, kSlots> bases{};
    std::array<ULONG, kSlots> sizes{};
    std::array<ULONG, kSlots> interrupts{};
    std::array<ULONG, kSlots> types{};
    const LONG status =
        quel_get_resource_information(bases.data(), sizes.data(), interrupts.data(), types.data(), kSlots);
    // QUEL_W_LIST_SHORT counts as success here; slots the driver leaves unfilled stay zero. On
    // failure m_base keeps its earlier value.
    if (status != QUEL_SUCCESS && status != QUEL_W_LIST_SHORT) {
        ShowError(kResourcesUnavailable);
        return;
    }
    const auto isFree = [&](USHORT candidate) {
        return std::find(bases.begin(), bases.end(), ULONG{candidate}) == bases.end();
    };
    if (isFree(kPreferredBase)) {
        m_base = kPreferredBase;
        return;
    }
    // Steps upwards by kRangeSize and takes the first free base, trying none above 0x3F8. If all
    // are taken, m_base stays as it was and the error is shown.
    for (USHORT candidate = kFirstSweptBase; candidate <= 0x3F8; candidate += kRangeSize)
        if (isFree(candidate)) {
            m_base = candidate;
            return;
        }
    ShowError(kNoResources);
}

void CWizardTwo::AddRows() {
    // AddRows runs at start, on each activation and after a change, so the old row has to go first
    // or it would appear twice.
    m_resources.DeleteAllItems();
    const int row = m_resources.InsertItem(0, "Input/Output Range", 0);
    char range[32];
    // The end shown is inclusive, hence the minus one: with a range size of 16, base 0x300 would
    // read 300 - 30F.
    std::snprintf(range, sizeof range, "%lX - %lX", static_cast<unsigned long>(m_base),
                  static_cast<unsigned long>(m_base + kRangeSize - 1));
    m_resources.SetItemText(row, 1, range);
}

void CWizardTwo::ShowError(UINT text) {
    // The temporary strings live until MessageBox returns, so both pointers hold while the box is
    // open.
    MessageBox(LoadModuleText(text).c_str(), LoadModuleText(kErrorCaption).c_str(), MB_ICONERROR);
}

BOOL CWizardTwo::OnSetActive() {
    AddRows();
    return TRUE;
}

void CWizardTwo::OnResourceChanged(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // A negative item index names no single row and leaves the remembered row alone. Rows 0 and 1
    // are remembered, higher ones become -1.
    if (change->iItem >= 0)
        m_selectedResourceRow = change->iItem <= 1 ? change->iItem : -1;
    *result = 0;
}

void CWizardTwo::OnChangeSettings() {
    CChangeResource* dialog = CChangeResource_New(nullptr);
    if (!dialog)
        return;
    dialog->SetBoardID(static_cast<BYTE>(m_boardId));
    // The dialog gets the current values before it opens, and they are read back only on IDOK, so
    // cancelling changes nothing.
    dialog->SetResources(m_base, m_interrupt);
    // With no row remembered, the -1 arrives in the dialog as 0xFFFF.
    dialog->SetSelection(static_cast<USHORT>(m_selectedResourceRow));
    if (dialog->DoModal() == IDOK) {
        dialog->GetResources(&m_base, &m_interrupt);
        AddRows();
    }
    delete dialog;
}

// The arrays cover all slots, so they are read, changed in one slot and written back whole;
// writing without reading first would wipe the other boards' entries.
BOOL CWizardTwo::OnWizardFinish() {
    std::array<USHORT, kSlots> bases{};
    std::array<USHORT, kSlots> second{};
    std::array<USHORT, kSlots> interrupts{};
    // Filled before the read, so that slots the driver does not fill go back with the unused
    // marker instead of zero.
    second.fill(kUnusedSlotWord);
    interrupts.fill(kUnusedSlotWord);
    const LONG read = quel_read_addr_arrays(bases.data(), second.data(), interrupts.data(), kSlots);
    bool saved = false;
    if (read == QUEL_SUCCESS || read == QUEL_W_LIST_SHORT) {
        // Board ids count from 1 and slots from 0, so board 3 uses slot 2. An id outside 1 to 32
        // changes no slot.
        if (m_boardId >= 1 && m_boardId <= kSlots) {
            const size_t slot = m_boardId - 1;
            bases[slot] = static_cast<USHORT>(m_base);
            interrupts[slot] = static_cast<USHORT>(m_interrupt);
            second[slot] = kUnusedSlotWord;
        }
        saved =
            quel_write_addr_arrays(bases.data(), second.data(), interrupts.data(), kSlots) == QUEL_SUCCESS;
    }
    // A failed read skips the write, so incomplete arrays never reach the driver; failures of
    // either call show the same message.
    if (!saved)
        ShowError(kResourcesNotSaved);
    return TRUE;
}
