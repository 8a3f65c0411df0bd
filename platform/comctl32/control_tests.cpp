// The user's selections in list boxes and combo boxes, as the controls' test interface makes them, and
// a disabled button, which the user cannot click.
#include <standin/controls.h>

#include "testing/control_parent.h"

namespace {

using namespace control_testing;

TEST_F(Controls, TheUserSelectsAndDoubleClicksListBoxItems) {
    HWND list = Control("ListBox", 1227, LBS_NOTIFY);
    for (const char* model : {"Virtual Q624", "Virtual Q614", "Virtual Q658"})
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(model));
    // LB_SETCURSEL itself sends no notification, and neither does adding the texts, so the three
    // entries checked below come from these two calls: LBN_SELCHANGE for item 2, then
    // LBN_SELCHANGE and LBN_DBLCLK for item 1.
    standin::UserSelectItem(list, 2);
    standin::UserDoubleClickItem(list, 1);
    EXPECT_EQ(commands,
              (std::vector<Notification>{{1227, LBN_SELCHANGE}, {1227, LBN_SELCHANGE}, {1227, LBN_DBLCLK}}));
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(Controls, TheUserSelectsInADroppedDownComboBoxAndClosesIt) {
    HWND combo = Control("ComboBox", 9009, CBS_DROPDOWNLIST | CBS_SORT);
    for (const char* number : {"3", "1", "2"})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(number));
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // CBS_SORT has put the texts in the order 1, 2, 3, so index 2 is "3", although it was added
    // first.
    standin::UserSelectItem(combo, 2);
    standin::UserCloseDropDown(combo);
    EXPECT_EQ(Text(combo), "3");
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(commands,
              (std::vector<Notification>{{9009, CBN_DROPDOWN}, {9009, CBN_SELCHANGE}, {9009, CBN_CLOSEUP}}));
}

TEST_F(Controls, ADisabledButtonIsNotClicked) {
    HWND push = Control("Button", 1232, BS_PUSHBUTTON, "Change Settings ...");
    EnableWindow(push, FALSE);
    // Disabling a window keeps mouse and keyboard input from it, but a sent message still arrives,
    // so the button has to ignore BM_CLICK itself.
    SendMessageA(push, BM_CLICK, 0, 0);
    EXPECT_TRUE(commands.empty());
}

} // namespace
