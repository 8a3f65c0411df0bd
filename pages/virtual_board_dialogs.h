// The dialogs of the create-new wizard's pages: the virtual controller models (page one), whose finish
// adds the chosen virtual board through the driver, and the input/output range given to the new board
// (page two), whose finish writes it into the driver's resource address arrays.
#pragma once

#include "pages/create_new_selection.h"
#include "utility/bvflickerfree.h"

#include <afxcmn.h>

#include <string>

class CAddMotionDeviceOne;

class CWizardOne : public CDialog {
public:
    // The board type code of a model row; 2989 for a row without a model.
    static ULONG BoardTypeOfRow(int row);

    void SetOwner(CAddMotionDeviceOne* owner) { m_pOwner = owner; }
    BOOL OnInitDialog() override;
    // Reads the dialog's data again.
    BOOL OnSetActive();
    // Adds the virtual board of the selected model; its ID goes into the selection block. The wizard
    // goes on whatever the driver answers.
    BOOL OnWizardFinish();

    int SelectedRow() const { return m_selectedRow; }
    ULONG ItemData() const { return m_itemData; }

    CListBox m_models;
    CStatic m_rule;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    void OnSelectionChange();
    void OnDoubleClick();
    BOOL OnHelpInfo(HELPINFO*);

private:
    int m_selectedRow = 0;
    ULONG m_itemData = 0;
    CbvFlickerFreeWnd m_modelsFlickerFree;
    CAddMotionDeviceOne* m_pOwner = nullptr;
    std::string m_helpFile;

    DECLARE_MESSAGE_MAP()
};

class CWizardTwo : public CDialog {
public:
    // The first candidate, the one tried second, and the step between the others.
    static constexpr USHORT kPreferredBase = 0x3E0;
    static constexpr USHORT kFirstSweptBase = 0x200;
    static constexpr USHORT kRangeSize = 8;
    static constexpr ULONG kNoInterrupt = 2989;

    CWizardTwo();
    BOOL OnInitDialog() override;
    // The rows again.
    BOOL OnSetActive();
    // Writes the chosen range and interrupt into the board's slot of the resource address arrays.
    BOOL OnWizardFinish();
    void SetBoard(ULONG boardId) { m_boardId = boardId; }
    void SetDeviceType(ULONG selectedRow, ULONG itemData);

    CListCtrl m_resources;
    CStatic m_rule;
    CButton m_changeSettings;

protected:
    void OnChangeSettings();
    void OnResourceChanged(NMHDR* header, LRESULT* result);

private:
    // The first input/output base no board uses: 0x3E0, then 0x200 to 0x3F8 in steps of the range size.
    void ChooseRange();
    void AddRows();
    void ShowError(UINT text);

    CStatic m_boardName;
    CStatic m_advice;
    CImageList m_images;
    CbvFlickerFreeWnd m_resourcesFlickerFree;
    CbvFlickerFreeWnd m_headerFlickerFree;
    ULONG m_boardId = 1;
    ULONG m_selectedRow = 0;
    ULONG m_itemData = 0;
    ULONG m_base = kPreferredBase;
    ULONG m_interrupt = kNoInterrupt;
    int m_selectedResourceRow = 0;
    std::string m_helpFile;

    DECLARE_MESSAGE_MAP()
};
