// Test interface of the controls: what the user does with them. Each call changes the control as the
// user's action would and sends the owner the notifications of that action.
#pragma once

#include <commctrl.h>

namespace standin {

// Picks an item of a list box or combo box (LBN_SELCHANGE, CBN_SELCHANGE); -1 picks none.
void UserSelectItem(HWND control, int index);
// Double-clicks an item of a list box (selected first, then LBN_DBLCLK).
void UserDoubleClickItem(HWND listBox, int index);
// Closes the drop-down list of a combo box (CBN_CLOSEUP).
void UserCloseDropDown(HWND comboBox);
// Clicks a row of a list view: it becomes the only selected row and the selection mark.
void UserClickListViewItem(HWND listView, int item);
// Ticks or unticks the check box of a list view row.
void UserCheckListViewItem(HWND listView, int item, bool checked);
// Double-clicks a point of a list view (client coordinates): the row there is clicked first, then
// NM_DBLCLK with the row and column found there (-1 for none).
void UserDoubleClickListView(HWND listView, POINT point);

// The geometry of a list view in report view: the header's height and each row's height, in pixels.
constexpr int kListViewHeaderHeight = 20;
constexpr int kListViewRowHeight = 16;

} // namespace standin
