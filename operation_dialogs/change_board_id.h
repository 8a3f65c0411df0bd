// The dialog "Change Board ID": the user picks a new board ID for a motion controller from the IDs 1 to
// 32 that no motion controller of the configuration uses. The dialog changes nothing itself.
#pragma once

#include <afxwin.h>

#include <obs.h>

#include <array>

class CChangeBoardID : public CDialog {
public:
    explicit CChangeBoardID(CWnd* pParent = nullptr);

    // The configuration whose motion controllers hold the IDs in use; not owned.
    void SetConfiguration(IobsConfiguration* configuration) { m_configuration = configuration; }
    // The ID chosen; 0 when the dialog was cancelled or no ID was chosen.
    ULONG GetNewBoardID() const { return m_newBoardId; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    static constexpr ULONG kHighestBoardId = 32;
    using UsedBoardIds = std::array<bool, kHighestBoardId + 1>;

    bool FindUsedBoardIds(UsedBoardIds& used) const;
    void OfferFreeBoardIds(const UsedBoardIds& used);

    CComboBox m_boardIds;
    IobsConfiguration* m_configuration = nullptr;
    ULONG m_newBoardId = 0;
};
