// The user's clicks, ticks and double-clicks in a list view, as the controls' test interface makes
// them, and the geometry of its rows and header.
#include <standin/controls.h>

#include "testing/list_view_fixture.h"

namespace {

using namespace list_view_testing;

// Drives a report-mode list view through window messages and simulated user input, then checks
// both the state it reads back and the notifications the parent recorded. The fixture rebuilds the
// list for each test and empties the shared records, so a test counts only its own notifications.
// Two parent hooks, one refusing a change and one acting while it is asked for, probe the moment
// between the question and the change.
TEST_F(ListView, CheckBoxesRaiseChangingAndChanged) {
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
    EXPECT_FALSE(Checked(0));
    LVITEMA check{};
    // State image 1 is an unchecked box and 2 a checked one, so the mask here is 0x2000 and the
    // old state expected below is 0x1000.
    check.state = INDEXTOSTATEIMAGEMASK(2);
    check.stateMask = LVIS_STATEIMAGEMASK;
    SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&check));
    EXPECT_TRUE(Checked(1));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].code, LVN_ITEMCHANGING);
    EXPECT_EQ(changes[1].code, LVN_ITEMCHANGED);
    EXPECT_EQ(changes[1].item, 1);
    EXPECT_EQ(changes[1].oldState, static_cast<UINT>(INDEXTOSTATEIMAGEMASK(1)));
    refuseChanges = true;
    standin::UserCheckListViewItem(list, 0, true);
    EXPECT_FALSE(Checked(0)) << "the parent refused the change";
    refuseChanges = false;
    // The refused attempt is recorded too, so the list is emptied before counting again.
    changes.clear();
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&check));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].item, -1) << "a change of every item is told without an item";
    EXPECT_TRUE(Checked(0));
}

TEST_F(ListView, SingleSelectionAndTheSelectionMark) {
    standin::UserClickListViewItem(list, 0);
    standin::UserClickListViewItem(list, 1);
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0), 1);
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 0, LVIS_SELECTED), 0) << "one selected row";
}

TEST_F(ListView, AChangeKeepsWhatTheParentChangedWhileAsked) {
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES);
    standin::UserCheckListViewItem(list, 0, true);
    standin::UserClickListViewItem(list, 0);
    // Set only after the two set-up calls, since the hook is used up by the first change that is
    // asked for.
    whileChanging = [](HWND hwnd) { standin::UserCheckListViewItem(hwnd, 0, false); };
    standin::UserClickListViewItem(list, 1);
    EXPECT_FALSE(Checked(0)) << "the selection change of row 0 does not bring its check back";
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 0, LVIS_SELECTED), 0);
}

TEST_F(ListView, HitTestsAndCellRectanglesFollowTheColumns) {
    using standin::kListViewHeaderHeight;
    using standin::kListViewRowHeight;
    // The rectangle carries the question in: left holds the wanted part and top the column.
    // Columns of 100, 100 and 96 pixels put column 2 at 200 to 296.
    RECT cell{LVIR_BOUNDS, 2, 0, 0};
    ASSERT_TRUE(SendMessageA(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&cell)));
    EXPECT_EQ(cell.left, 200);
    EXPECT_EQ(cell.right, 296);
    EXPECT_EQ(cell.top, kListViewHeaderHeight + kListViewRowHeight);
    EXPECT_EQ(cell.bottom, kListViewHeaderHeight + 2 * kListViewRowHeight);
    // x 150 lies in column 1 (100 to 200), and y lies three pixels into row 1.
    LVHITTESTINFO hit{{150, kListViewHeaderHeight + kListViewRowHeight + 3}, 0, 0, 0};
    EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.iSubItem, 1);
    LVHITTESTINFO below{{10, kListViewHeaderHeight + 5 * kListViewRowHeight}, 0, 0, 0};
    EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&below)), -1);
    // Reuses the point in row 1, column 1.
    standin::UserDoubleClickListView(list, hit.pt);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().code, NM_DBLCLK);
    EXPECT_EQ(changes.back().item, 1);
    EXPECT_EQ(changes.back().newState, 1u) << "the column";
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0), 1) << "the double-click selected the row";
}

} // namespace
