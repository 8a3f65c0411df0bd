// The user's selections in list boxes and combo boxes, as the controls' test interface makes them, and
// a disabled button, which the user cannot click.
#include <standin/controls.h>

#include "testing/control_parent.h"

namespace {

using namespace control_testing;

TEST_F(Controls, ListBoxesKeepItemsDataAndSelection) {
    HWND list = Control("ListBox", 1227, LBS_NOTIFY);
    for (const char* model : {"Virtual Q624", "Virtual Q614", "Virtual Q658"})
        SendMessageA(list, LB_SETITEMDATA,
                     SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(model)), 1);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 1);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    EXPECT_TRUE(commands.empty()) << "a selection by the program is not notified";
    standin::UserSelectItem(list, 2);
    standin::UserDoubleClickItem(list, 1);
    EXPECT_EQ(commands,
              (std::vector<Notification>{{1227, LBN_SELCHANGE}, {1227, LBN_SELCHANGE}, {1227, LBN_DBLCLK}}));
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    char text[32] = {};
    EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), 12);
    EXPECT_STREQ(text, "Virtual Q614");
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 7, 0), LB_ERR);
}

TEST_F(Controls, SortedComboBoxesShowTheirSelectionAndDropDown) {
    HWND combo = Control("ComboBox", 9009, CBS_DROPDOWNLIST | CBS_SORT);
    for (const char* number : {"3", "1", "2"})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(number));
    char first[4] = {};
    SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(first, "1");
    EXPECT_EQ(SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("2")),
              1);
    EXPECT_EQ(Text(combo), "2");
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("20"));
    EXPECT_EQ(
        SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("20")), 2)
        << "after 2, which is only a prefix";
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, 2, reinterpret_cast<LPARAM>("1")), 0)
        << "on from the top";
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("4")),
              CB_ERR);
    SendMessageA(combo, CB_DELETESTRING, 2, 0);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    standin::UserSelectItem(combo, 2);
    standin::UserCloseDropDown(combo);
    EXPECT_EQ(Text(combo), "3");
    EXPECT_EQ(commands,
              (std::vector<Notification>{{9009, CBN_DROPDOWN}, {9009, CBN_SELCHANGE}, {9009, CBN_CLOSEUP}}));
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Text(combo), "");
}

TEST_F(Controls, ADisabledButtonIsNotClicked) {
    HWND push = Control("Button", 1232, BS_PUSHBUTTON, "Change Settings ...");
    EnableWindow(push, FALSE);
    SendMessageA(push, BM_CLICK, 0, 0);
    EXPECT_TRUE(commands.empty());
}

} // namespace
