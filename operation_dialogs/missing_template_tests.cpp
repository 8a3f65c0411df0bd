// A template the module asks for and does not carry: finding it fails as the platform fails, and the
// module's dialog ends without having shown anything, so the operation changes nothing.
#include "operation_dialogs/change_board_id.h"
#include "resources/operation_dialog_ids.h"

#include <standin/responder_testing.h>

#include <gtest/gtest.h>

namespace {

TEST(MissingTemplate, TheChangeBoardIdDialogEndsWithoutAnIdAndShowsNothing) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    AfxSetResourceHandle(GetModuleHandleA(nullptr));
    SetLastError(0);
    EXPECT_EQ(FindResourceA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDD_CHANGE_BOARD_ID), RT_DIALOG),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_NE(FindResourceA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDD_ADD_AXIS_SELECT), RT_DIALOG),
              nullptr)
        << "the other templates are there";

    standin::ScriptedResponder nobody;
    CChangeBoardID dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.GetNewBoardID(), 0u) << "no ID to write";
    EXPECT_TRUE(standin::Prompts().empty()) << "nothing shown";
}

} // namespace
