/*
 * Checks dialogs made from resource templates: modeless ones under a top window, and modal ones
 * whose user is played by a scripted responder. A modeless test creates the dialog, inspects its
 * child windows and destroys it. A modal test sets up its answers or its action before DoModal,
 * because that call returns only once the dialog has ended, and an action runs inside it while the
 * window still exists. Results are read afterwards from the dialog object's members, since the
 * window is gone by then.
 */
#include "testing/window_test.h"

#include <afxcmn.h>
#include <standin/controls.h>
#include <standin/mfc.h>

#include <gtest/gtest-spi.h>

namespace {

// The change-board-ID dialog's shape: a combo box filled at initialisation, read on OK.
class CBoardIdDialog : public CDialog {
public:
    CBoardIdDialog() : CDialog(597) {}
    BOOL OnInitDialog() override {
        // The base runs first because its data exchange attaches m_combo to the control; before
        // that, m_combo has no window to add entries to.
        CDialog::OnInitDialog();
        for (const char* id : {"3", "4", "6"})
            m_combo.SetItemData(m_combo.AddString(id), static_cast<DWORD_PTR>(std::atoi(id)));
        // The first exchange ran on an empty combo box with m_selection at -1, so the starting
        // entry has to be selected here.
        m_combo.SetCurSel(0);
        ++initialisations;
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override {
        // The exchange runs again on OK; DDX_Control then leaves m_combo alone because it already
        // has a window.
        DDX_Control(pDX, 1542, m_combo);
        DDX_CBIndex(pDX, 1542, m_selection);
    }
    void OnOK() override {
        // The base reads the selection into m_selection and marks the dialog as ended, but the
        // window lives until DoModal destroys it, so the combo box can still be asked here. Index
        // 2 gives the entry "6" and its value 6; no selection, -1, gives 0.
        CDialog::OnOK();
        m_chosen = m_selection < 0 ? 0 : static_cast<ULONG>(m_combo.GetItemData(m_selection));
    }
    void OnChangeSettings() { ++changeSettingsClicks; }

    CComboBox m_combo;
    int m_selection = -1;
    ULONG m_chosen = 0;
    int initialisations = 0;
    int changeSettingsClicks = 0;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBoardIdDialog, CDialog)
ON_BN_CLICKED(1232, OnChangeSettings)
END_MESSAGE_MAP()

using Dialogs = WindowTest;

TEST_F(Dialogs, AModelessDialogIsBuiltFromItsTemplate) {
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(377, &top));
    EXPECT_EQ(dialog.GetParent(), &top);
    EXPECT_EQ(ClassOf(dialog.m_hWnd), "#32770");
    // Places in dialog units: left, top, width, height.
    const struct {
        int id;
        const char* className;
        const char* text;
        CRect units;
    } controls[] = {{1279, "Static", "", {10, 25, 247, 1}},
                    {1208, WC_LISTVIEWA, "", {10, 31, 247, 86}},
                    {1256, "Edit", "Settings 1", {10, 6, 123, 12}}};
    for (const auto& control : controls) {
        HWND hwnd = GetDlgItem(dialog.m_hWnd, control.id);
        ASSERT_NE(hwnd, nullptr) << control.id;
        EXPECT_EQ(ClassOf(hwnd), control.className);
        EXPECT_EQ(Text(hwnd), control.text);
        // The right and bottom members of units hold a width and a height. They are scaled as such
        // and added to the scaled corner, because scaling the sum, 10 + 123 = 133 for the edit
        // control, could round to another pixel.
        CRect scaled = control.units;
        dialog.MapDialogRect(&scaled);
        const CRect expected(scaled.left, scaled.top, scaled.left + scaled.right, scaled.top + scaled.bottom);
        const CRect placed = WindowRectIn(hwnd, dialog.m_hWnd);
        EXPECT_TRUE(EqualRect(&expected, &placed)) << control.id;
    }
    dialog.DestroyWindow();
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(Dialogs, AListViewsHeaderCountsItsColumns) {
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(377, &top));
    CListCtrl list;
    ASSERT_TRUE(list.SubclassDlgItem(1208, &dialog));
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetItemCount(), 0);
    list.InsertColumn(0, "Device", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "ID Number", LVCFMT_LEFT, 80);
    // The header has no permanent object of its own, so this is the temporary kept for its handle,
    // and a pointer taken before the columns were added stays good.
    EXPECT_EQ(list.GetHeaderCtrl(), header) << "one object for the header";
    EXPECT_EQ(header->GetItemCount(), 2);
    // The wrapper lets go of the list view before the dialog destroys it.
    list.UnsubclassWindow();
    dialog.DestroyWindow();
}

TEST_F(Dialogs, MissingTemplatesAndActiveXControlsWithoutAContainerFail) {
    CDialog missing;
    EXPECT_FALSE(missing.Create(9999, &top));
    AfxSetResourceHandle(nullptr);
    CDialog noResources;
    EXPECT_FALSE(noResources.Create(377, &top));
    // The resource handle belongs to the module state and not to this test, so it is put back
    // before the next template is looked up.
    AfxSetResourceHandle(resources);
    CDialog activeX;
    // The count of enables is shared by the whole process and never goes down, so the refusal can
    // be checked only if nothing has enabled the container before.
    if (standin::ControlContainerEnables() == 0) {
        EXPECT_FALSE(activeX.Create(483, &top)) << "the template holds an ActiveX control";
    }
    AfxEnableControlContainer();
    ASSERT_TRUE(activeX.Create(483, &top));
    EXPECT_EQ(Text(GetDlgItem(activeX.m_hWnd, 1518)), "{ADFBCF6A-FFD3-4433-BC11-5247D23E86EE}");
    activeX.DestroyWindow();
}

TEST_F(Dialogs, AModalDialogRunsUntilTheUsersButtonEndsIt) {
    CBoardIdDialog dialog;
    // The action is called from within DoModal with the dialog on show; the id it returns is then
    // pressed as the user's button.
    responder.DialogAction([](const standin::Prompt& prompt) {
        EXPECT_EQ(prompt.caption, "Change Board ID");
        EXPECT_EQ(prompt.style, 597u);
        EXPECT_TRUE(IsWindowVisible(prompt.window));
        standin::UserSelectItem(GetDlgItem(prompt.window, 1542), 2);
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.initialisations, 1);
    EXPECT_EQ(dialog.m_chosen, 6u) << "the entry the user picked";
    EXPECT_EQ(dialog.m_hWnd, nullptr) << "the window is gone";
}

TEST_F(Dialogs, ButtonsOfTheDialogAreClickedAndCancelEndsIt) {
    CBoardIdDialog dialog;
    // The first answer clicks a button that does not end the dialog, so the modal loop asks again
    // and takes the second. That makes two prompts, and OnOK never runs, which leaves m_chosen at
    // 0.
    responder.DialogAnswer(1232).DialogAnswer(IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.changeSettingsClicks, 1);
    EXPECT_EQ(dialog.m_chosen, 0u);
    EXPECT_EQ(standin::Prompts().size(), 2u);
}

TEST_F(Dialogs, TheOwnerIsDisabledWhileTheDialogRuns) {
    CBoardIdDialog dialog;
    dialog.m_pParentWnd = &top;
    responder.DialogAction([this](const standin::Prompt& prompt) {
        EXPECT_EQ(prompt.owner, top.m_hWnd);
        EXPECT_FALSE(IsWindowEnabled(top.m_hWnd));
        return IDOK;
    });
    dialog.DoModal();
    EXPECT_TRUE(IsWindowEnabled(top.m_hWnd));
}

TEST_F(Dialogs, AnUnexpectedDialogIsCancelledAndFailsTheTest) {
    CBoardIdDialog dialog;
    INT_PTR result = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            standin::ScriptedResponder nobody;
            result = dialog.DoModal();
        },
        "unexpected prompt: dialog \"Change Board ID\"");
    EXPECT_EQ(result, IDCANCEL);
}

// A modal dialog tells the user what its own static controls say; fixed labels (id -1) are left out.
class CMessageDialog : public CDialog {
public:
    CMessageDialog() : CDialog(597) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        CStatic message;
        message.Create("The controller does not respond.", SS_LEFT | WS_VISIBLE, CRect(10, 50, 200, 70), this,
                       1001);
        message.Detach();
        return TRUE;
    }
};

TEST_F(Dialogs, AModalDialogsPromptCarriesWhatItSays) {
    standin::ScriptedResponder user;
    user.DialogAnswer(IDCANCEL);
    CMessageDialog dialog;
    dialog.DoModal();
    const std::vector<standin::Prompt> prompts =
        standin::ScriptedResponder::PromptsOf(standin::PromptKind::Dialog);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "The controller does not respond.");
    const std::string expected = "dialog \"Change Board ID\": The controller does not respond.";
    EXPECT_EQ(standin::Describe(prompts[0]).substr(0, expected.size()), expected);
}

} // namespace
