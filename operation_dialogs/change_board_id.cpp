#include <afxwin.h>

#include "operation_dialogs/change_board_id.h"

#include "operation_dialogs/module_text.h"
#include "resources/operation_dialog_ids.h"
#include "store/obs_pointers.h"

#include <string>

namespace {

constexpr UINT kCaptionError = 57; // "Axivane Configuration Error"

} // namespace

CChangeBoardID::CChangeBoardID(CWnd* pParent) : CDialog(IDD_CHANGE_BOARD_ID, pParent) {}

void CChangeBoardID::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BOARD_ID_LIST, m_boardIds);
}

// Only IDs known to be free are offered: when the devices cannot all be enumerated, the user is told
// and the dialog ends without an ID.
BOOL CChangeBoardID::OnInitDialog() {
    CDialog::OnInitDialog();
    std::optional<BoardIdsInUse> used = FindUsedBoardIds();
    if (!used) {
        ::MessageBoxA(nullptr, LoadModuleText(IDS_BOARD_IDS_UNREADABLE).c_str(),
                      LoadModuleText(kCaptionError).c_str(), MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    OfferFreeBoardIds(*used);
    return TRUE;
}

// None when the enumeration of the devices fails.
std::optional<BoardIdsInUse> CChangeBoardID::FindUsedBoardIds() const {
    if (!m_configuration)
        return std::nullopt;
    try {
        return FindBoardIdsInUse(IobsConfigurationPtr(m_configuration), UnreadBoardId::MarksNothing);
    } catch (const CobsException&) {
        return std::nullopt;
    }
}

void CChangeBoardID::OfferFreeBoardIds(const BoardIdsInUse& used) {
    for (ULONG boardId = 1; boardId <= kHighestBoardId; ++boardId)
        if (!used.test(boardId)) {
            const int entry = m_boardIds.AddString(std::to_string(boardId).c_str());
            m_boardIds.SetItemData(entry, boardId);
        }
    m_boardIds.SetCurSel(0);
}

void CChangeBoardID::OnOK() {
    const int selected = m_boardIds.GetCurSel();
    m_newBoardId = selected < 0 ? 0 : static_cast<ULONG>(m_boardIds.GetItemData(selected));
    CDialog::OnOK();
}

void CChangeBoardID::OnCancel() {
    m_newBoardId = 0;
    CDialog::OnCancel();
}
