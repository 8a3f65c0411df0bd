#include <afxwin.h>

#include "operation_dialogs/change_board_id.h"

#include "operation_dialogs/module_text.h"
#include "resources/operation_dialog_ids.h"
#include "store/obs_pointers.h"
#include "store/store_ids.h"

#include <string>

namespace {

constexpr UINT kCaptionError = 57; // "Axivane Configuration Error"

// A controller's board ID marks it used when it lies within 1 to 32; a controller or an ID that cannot
// be read blocks nothing.
template <class UsedBoardIds>
void MarkBoardIdOf(const IobsConfigurationPtr& configuration, const GUID& id, UsedBoardIds& used) {
    try {
        const IobsObjectPtr controller = configuration.GetObject(id);
        if (!controller)
            return;
        const ULONG boardId = controller.GetU32(StoreAttribute::BoardId);
        if (boardId >= 1 && boardId < used.size())
            used[boardId] = true;
    } catch (const CobsException&) {
    }
}

} // namespace

CChangeBoardID::CChangeBoardID(CWnd* pParent) : CDialog(IDD_CHANGE_BOARD_ID, pParent) {}

void CChangeBoardID::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BOARD_ID_LIST, m_boardIds);
}

// Only IDs known to be free are offered: when the controllers cannot all be enumerated, the user is
// told and the dialog ends without an ID.
BOOL CChangeBoardID::OnInitDialog() {
    CDialog::OnInitDialog();
    UsedBoardIds used{};
    if (!FindUsedBoardIds(used)) {
        ::MessageBoxA(nullptr, LoadModuleText(IDS_BOARD_IDS_UNREADABLE).c_str(),
                      LoadModuleText(kCaptionError).c_str(), MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    OfferFreeBoardIds(used);
    return TRUE;
}

// False when the enumeration of the motion controllers fails.
bool CChangeBoardID::FindUsedBoardIds(UsedBoardIds& used) const {
    if (!m_configuration)
        return false;
    try {
        const IobsConfigurationPtr configuration(m_configuration);
        const IobsQueryPtr query = configuration.CreateObjectQuery(StoreClass::MotionController, 1, 0);
        const IobsEnumIDPtr ids = configuration.EnumObjects(query);
        GUID id = GUID_NULL;
        ULONG fetched = 0;
        while (ids.Next(1, &id, &fetched) == S_OK && fetched == 1)
            MarkBoardIdOf(configuration, id, used);
        return true;
    } catch (const CobsException&) {
        return false;
    }
}

void CChangeBoardID::OfferFreeBoardIds(const UsedBoardIds& used) {
    for (ULONG boardId = 1; boardId <= kHighestBoardId; ++boardId)
        if (!used[boardId]) {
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
