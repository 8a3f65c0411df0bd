// The controls: buttons, edits, list boxes, combo boxes, tree views and image lists, and the
// notifications they send their parent.
#include <conformance.h>

#include "testing/control_parent.h"

namespace {

using namespace control_testing;

// The parent's notifications gather in commands in the order they arrive, each as the control's id
// and its code.
TEST_F(Controls, ButtonsClickAndCheck) {
    HWND push = Control("Button", 1232, BS_PUSHBUTTON, "Change Settings ...");
    HWND check = Control("Button", 10, BS_AUTOCHECKBOX);
    HWND yes = Control("Button", 1524, BS_AUTORADIOBUTTON);
    HWND no = Control("Button", 1525, BS_AUTORADIOBUTTON);
    SendMessageA(push, BM_CLICK, 0, 0);
    SendMessageA(check, BM_CLICK, 0, 0);
    // The second radio button is clicked first, so that the click on the first has a checked one
    // to clear. Without this order it would end unchecked even if UncheckOtherRadioButtons did
    // nothing.
    SendMessageA(no, BM_CLICK, 0, 0);
    SendMessageA(yes, BM_CLICK, 0, 0);
    // Four clicks give four entries: unchecking 1525 through the click on 1524 only repaints it
    // and tells the parent nothing.
    EXPECT_EQ(commands, (std::vector<Notification>{
                            {1232, BN_CLICKED}, {10, BN_CLICKED}, {1525, BN_CLICKED}, {1524, BN_CLICKED}}));
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(yes, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(no, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "one radio button of the group";
}

TEST_F(Controls, EditsTellOfTheirTextAndFocus) {
    HWND edit = Control("Edit", 9006, ES_AUTOHSCROLL);
    HWND other = Control("Edit", 9007);
    // This sends WM_SETTEXT, and EditProcedure stores the text before it sends EN_UPDATE and then
    // EN_CHANGE.
    SetWindowTextA(edit, "Axis 2");
    EXPECT_EQ(Text(edit), "Axis 2");
    SetFocus(edit);
    // The edit losing the focus is told before the one gaining it, so 9006's EN_KILLFOCUS precedes
    // 9007's EN_SETFOCUS.
    SetFocus(other);
    const std::vector<Notification> expected{
        {9006, EN_UPDATE}, {9006, EN_CHANGE}, {9006, EN_SETFOCUS}, {9006, EN_KILLFOCUS}, {9007, EN_SETFOCUS}};
    EXPECT_EQ(commands, expected);
}

TEST_F(Controls, ListBoxesKeepItemsDataAndSelection) {
    HWND list = Control("ListBox", 1227, LBS_NOTIFY);
    // LB_ADDSTRING returns the new item's index, which goes straight in as the item for
    // LB_SETITEMDATA. The list has no LBS_SORT, so the items stay at 0, 1 and 2 as added.
    for (const char* model : {"Virtual Q624", "Virtual Q614", "Virtual Q658"})
        SendMessageA(list, LB_SETITEMDATA,
                     SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(model)), 1);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 1);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
    // LBS_NOTIFY is set, so the silence checked next is due to the selection coming from a message
    // and not to the style.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    EXPECT_TRUE(commands.empty()) << "a selection by the program is not notified";
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
    char text[32] = {};
    // The result is the length without the terminator, 12 for "Virtual Q614", so the buffer needs
    // at least 13 characters.
    EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), 12);
    EXPECT_STREQ(text, "Virtual Q614");
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 7, 0), LB_ERR);
}

TEST_F(Controls, SortedComboBoxesShowTheirSelectionAndDropDown) {
    HWND combo = Control("ComboBox", 9009, CBS_DROPDOWNLIST | CBS_SORT);
    // CBS_SORT places each string on insertion: 3, 1, 2 become 1, 2, 3 at indexes 0 to 2.
    for (const char* number : {"3", "1", "2"})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(number));
    char first[4] = {};
    SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(first, "1");
    // A start of -1 searches from the first item; the answer is the index of the item now
    // selected.
    EXPECT_EQ(SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("2")),
              1);
    EXPECT_EQ(Text(combo), "2");
    // Sorting is by text, not by number, so "20" lands between "2" and "3": 1, 2, 20, 3.
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("20"));
    EXPECT_EQ(
        SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("20")), 2)
        << "after 2, which is only a prefix";
    // The search begins after index 2, at "3", and wraps round to find "1" at index 0.
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, 2, reinterpret_cast<LPARAM>("1")), 0)
        << "on from the top";
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("4")),
              CB_ERR);
    SendMessageA(combo, CB_DELETESTRING, 2, 0);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    // Closing without a choice sends CBN_SELENDCANCEL before CBN_CLOSEUP. The earlier
    // CB_SELECTSTRING adds no entry, since the program made that selection.
    EXPECT_EQ(commands, (std::vector<Notification>{
                            {9009, CBN_DROPDOWN}, {9009, CBN_SELENDCANCEL}, {9009, CBN_CLOSEUP}}));
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Text(combo), "");
}

TEST_F(Controls, TreeViewsKeepTheirItemsInOrder) {
    HWND tree = Control(WC_TREEVIEWA, 1410, TVS_HASBUTTONS | TVS_HASLINES);
    TVINSERTSTRUCTA insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPSTR>("Home");
    auto home = reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    // The same structure serves again with only the text changed, so "Index" follows "Home" at the
    // root.
    insert.item.pszText = const_cast<LPSTR>("Index");
    SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert));
    insert.hParent = home;
    insert.item.pszText = const_cast<LPSTR>("Axis 1");
    auto axis = reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    // The count takes in every level: two root items and one child.
    EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 3);
    auto next = [&](UINT code, HTREEITEM item) {
        return reinterpret_cast<HTREEITEM>(
            SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    };
    EXPECT_EQ(next(TVGN_ROOT, nullptr), home);
    EXPECT_EQ(next(TVGN_CHILD, home), axis);
    char text[16] = {};
    TVITEMA item{TVIF_TEXT, next(TVGN_NEXT, home), 0, 0, text, sizeof text, 0, 0, 0, 0};
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "Index");
    // Deleting "Home" takes "Axis 1" along, leaving one of three items; the handles home and axis
    // must not be used afterwards.
    SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(home));
    EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 1) << "with its child";
}

TEST(ImageLists, HoldTheIconsAdded) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK, 8, 16);
    ASSERT_NE(list, nullptr);
    HICON icon = LoadIconA(nullptr, IDI_QUESTION);
    EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
    // The same icon added again gets an index of its own; equal images are not merged.
    EXPECT_EQ(ImageList_AddIcon(list, icon), 1);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_FALSE(ImageList_Destroy(list));
}

TEST(ImageLists, ReplaceOnlyTheImagesTheyHold) {
    SKIP_WHERE_WINE_DIFFERS("ImageList_ReplaceIcon replaces an image beyond the list's count");
    HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK, 8, 16);
    HICON icon = LoadIconA(nullptr, IDI_QUESTION);
    ImageList_AddIcon(list, icon);
    // Room for 8 images was asked for but only index 0 is in use, so 5 is refused and the count
    // stays 1. An index of -1 would append instead.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 5, icon), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    ImageList_Destroy(list);
}

} // namespace
