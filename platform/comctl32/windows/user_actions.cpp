// The Windows bodies of what the user does with the system's list boxes, combo boxes and list views:
// each changes the control through its own messages and sends the owner the notification that the
// user's click or key sends.
#include <windows.h>

#include <commctrl.h>
#include <standin/controls.h>

#include <strings.h>

namespace {

// Window class names do not depend on case, so the comparison ignores it. A failed GetClassNameA
// returns 0 and gives false, so the control is then treated as a list box.
bool IsComboBox(HWND control) {
    char name[32] = {};
    return GetClassNameA(control, name, sizeof name) && strcasecmp(name, "ComboBox") == 0;
}

bool HasStyle(HWND control, DWORD style) {
    return (static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)) & style) != 0;
}

// Packs the message as a control does: identifier in the low word, code in the high word, window
// handle in lParam. SendMessageA returns only after the owner has handled it.
void NotifyCommand(HWND control, UINT code) {
    SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

// Only the state bits named in the mask change; the item's other bits stay as they are.
void SetItemState(HWND listView, int item, UINT state, UINT mask) {
    LVITEMA change{};
    change.state = state;
    change.stateMask = mask;
    SendMessageA(listView, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&change));
}

} // namespace

namespace standin {

// CB_SETCURSEL and LB_SETCURSEL change the selection without notifying the owner, so the
// notification is sent by hand, after the change, and a handler that asks for the selection gets
// the new one. A list box without LBS_NOTIFY stays silent.
void UserSelectItem(HWND control, int index) {
    const bool combo = IsComboBox(control);
    SendMessageA(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (combo)
        NotifyCommand(control, CBN_SELCHANGE);
    else if (HasStyle(control, LBS_NOTIFY))
        NotifyCommand(control, LBN_SELCHANGE);
}

// The owner sees LBN_SELCHANGE first and LBN_DBLCLK second.
void UserDoubleClickItem(HWND listBox, int index) {
    UserSelectItem(listBox, index);
    if (HasStyle(listBox, LBS_NOTIFY))
        NotifyCommand(listBox, LBN_DBLCLK);
}

// The user presses Enter in the open list: it closes on the item picked.
void UserCloseDropDown(HWND comboBox) {
    if (SendMessageA(comboBox, CB_GETDROPPEDSTATE, 0, 0))
        SendMessageA(comboBox, WM_KEYDOWN, VK_RETURN, 0);
}

void UserClickListViewItem(HWND listView, int item) {
    if (item < 0 || item >= static_cast<int>(SendMessageA(listView, LVM_GETITEMCOUNT, 0, 0)))
        return;
    // The search starts at -1, before the first item, and goes on after the item last found until
    // it returns -1. The clicked item is skipped, so it is not deselected and selected again if it
    // was already selected.
    for (int other = -1;
         (other = static_cast<int>(SendMessageA(listView, LVM_GETNEXTITEM, other, LVNI_SELECTED))) >= 0;)
        if (other != item)
            SetItemState(listView, other, 0, LVIS_SELECTED);
    SetItemState(listView, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The selection mark is the item from which a later Shift selection extends.
    SendMessageA(listView, LVM_SETSELECTIONMARK, 0, item);
}

// State image 1 is the empty box and 2 the ticked one; the macro shifts the index into bits 12 to
// 15, so ticked is 0x2000.
void UserCheckListViewItem(HWND listView, int item, bool checked) {
    SetItemState(listView, item, INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), LVIS_STATEIMAGEMASK);
}

void UserDoubleClickListView(HWND listView, POINT point) {
    LVHITTESTINFO hit{};
    hit.pt = point;
    hit.iItem = -1;
    if (SendMessageA(listView, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0)
        hit.iItem = hit.iSubItem = -1;
    // The item is selected before NM_DBLCLK goes out. A double click on empty space leaves the
    // selection alone and is still reported, with item and subitem -1.
    if (hit.iItem >= 0)
        UserClickListViewItem(listView, hit.iItem);
    NMITEMACTIVATE activate{};
    activate.hdr.hwndFrom = listView;
    activate.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(listView));
    activate.hdr.code = NM_DBLCLK;
    activate.iItem = hit.iItem;
    activate.iSubItem = hit.iItem >= 0 ? hit.iSubItem : -1;
    activate.ptAction = point;
    SendMessageA(GetParent(listView), WM_NOTIFY, activate.hdr.idFrom, reinterpret_cast<LPARAM>(&activate));
}

} // namespace standin
