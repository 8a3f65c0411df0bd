// The dialog "Change Board ID": the user picks a new board ID for a motion controller from the IDs 1 to
// 32 that no device of the configuration holds, neither a motion controller nor a device mapped from a
// remote system. The dialog changes nothing itself.
#pragma once

#include <afxwin.h>

#include "store/board_ids_in_use.h"

#include <optional>

class CChangeBoardID : public CDialog {
public:
    explicit CChangeBoardID(CWnd* pParent = nullptr);

    // The configuration whose devices hold the IDs in use; not owned.
    void SetConfiguration(IobsConfiguration* configuration) { m_configuration = configuration; }
    // The ID chosen; 0 when the dialog was cancelled or no ID was chosen.
    ULONG GetNewBoardID() const { return m_newBoardId; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    std::optional<BoardIdsInUse> FindUsedBoardIds() const;
    void OfferFreeBoardIds(const BoardIdsInUse& used);

    CComboBox m_boardIds;
    IobsConfiguration* m_configuration = nullptr;
    ULONG m_newBoardId = 0;
};
